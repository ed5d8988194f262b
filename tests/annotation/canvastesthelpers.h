#ifndef CANVASTESTHELPERS_H
#define CANVASTESTHELPERS_H

// Mouse events go through the window system's path, as real ones do: moves included,
// with the buttons held.
#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmtexteditpanel.h"

#include <QClipboard>
#include <QKeySequence>
#include <QShortcut>
#include <QtTest>

#include <functional>

// A canvas in a window of its own over a 1600 x 1200 picture drawn at half size at
// (100, 50): picture point p lies at widget point (100, 50) + p / 2.
struct CanvasWindow
{
    static constexpr int kPictureW = 1600;
    static constexpr int kPictureH = 1200;
    static constexpr double kScale = 0.5;

    CanvasWindow()
    {
        LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
        buffer.imgW = kPictureW;
        buffer.imgH = kPictureH;
        buffer.setScreen2img(kScale);
        canvas.setPictureGeometry(kScale, QRectF(100, 50, kPictureW * kScale, kPictureH * kScale));
        canvas.resize(1000, 700);
        // The tool bar's undo and redo are window shortcuts: they fire while a button
        // is held on the canvas.
        QObject::connect(&undoKey, &QShortcut::activated, &canvas, &LmMeasureWidget::undo);
        QObject::connect(&redoKey, &QShortcut::activated, &canvas, &LmMeasureWidget::redo);
        canvas.show();
        exposed = QTest::qWaitForWindowExposed(&canvas);
    }

    // What the history checks edit.
    LmMeasureWidget& target() { return canvas; }

    QPoint at(const QPointF& p) const
    {
        return (canvas.displayRect().topLeft() + p * canvas.scale()).toPoint();
    }
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(&canvas, b, Qt::NoModifier, at(p));
    }
    // The release goes to a pop-up that took the mouse: the canvas never gets it.
    void loseRelease(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        QWidget popup;
        popup.resize(20, 20);
        popup.show();
        popup.grabMouse();
        QTest::mouseRelease(&canvas, b, Qt::NoModifier, at(p));
        popup.releaseMouse();
    }
    void move(const QPointF& p) { QTest::mouseMove(&canvas, at(p)); }
    void release(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(&canvas, b, Qt::NoModifier, at(p));
    }
    void click(const QPointF& p)
    {
        press(p);
        release(p);
    }
    // Press, a few moves on the way, release.
    void drag(const QPointF& from, const QPointF& to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(&canvas, k, mods);
    }

    // Runs a script of steps separated by ';', positions in picture pixels, calling
    // afterStep after each step:
    //   new KIND | pen on/off | sel on/off | cur INDEX | none | click X Y | press X Y |
    //   move X Y | release X Y | lose X Y | drag X1 Y1 X2 Y2 | bs | undo | redo |
    //   color NAME | style N | width N | family N | size N | border N | label X Y |
    //   type TEXT | paste W H | copy | key SEQUENCE (a real key, e.g. Ctrl+Shift+Z) |
    //   show (the current shape shows its measurement label) | edit off
    // press, release and lose take the left button, or the one named after X Y.
    void run(const QString& script, const std::function<void()>& afterStep = {})
    {
        static const QHash<QString, eShapeType> kinds = {
            {"line", eShapeLine},       {"arrow", eShapeArrow},   {"circle", eShapeCircle},
            {"square", eShapeSquare},   {"rect", eShapeRect},     {"triangle", eShapeTriangle},
            {"pentagon", eShapePentagon}, {"star", eShapeStar},   {"ellipse", eShapeEllipse},
            {"roundrect", eShapeRoundRect}, {"text", eShapeText}, {"stamp", eShapeStamp}};
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = step.simplified().split(' ');
            const QString& op = t.at(0);
            auto num = [&t](int i) { return t.value(i).toDouble(); };
            const Qt::MouseButton button = t.value(3) == "middle" ? Qt::MiddleButton
                                           : t.value(3) == "right" ? Qt::RightButton
                                                                   : Qt::LeftButton;
            if (op == "new") {
                QVERIFY2(kinds.contains(t.value(1)), qPrintable(step));
                canvas.createShape(kinds.value(t.value(1)), nullptr);
            } else if (op == "pen") {
                canvas.setPening(t.value(1) == "on");
            } else if (op == "sel") {
                canvas.setSelection(t.value(1) == "on");
            } else if (op == "cur") {
                canvas.setCurShape(canvas.shapes().at(t.value(1).toInt()));
            } else if (op == "none") {
                canvas.setCurShape(nullptr);
            } else if (op == "click") {
                click({num(1), num(2)});
            } else if (op == "press") {
                press({num(1), num(2)}, button);
            } else if (op == "move") {
                move({num(1), num(2)});
            } else if (op == "release") {
                release({num(1), num(2)}, button);
            } else if (op == "lose") {
                loseRelease({num(1), num(2)}, button);
            } else if (op == "drag") {
                drag({num(1), num(2)}, {num(3), num(4)});
            } else if (op == "bs") {
                key(Qt::Key_Backspace);
            } else if (op == "undo") {
                canvas.undo();
            } else if (op == "redo") {
                canvas.redo();
            } else if (op == "color") {
                canvas.setColor(QColor(t.value(1)));
            } else if (op == "style") {
                canvas.setLineStyle(eLineStyle(t.value(1).toInt()));
            } else if (op == "width") {
                canvas.setLineWidth(t.value(1).toInt());
            } else if (op == "family") {
                canvas.setFontFamily(eFontType(t.value(1).toInt()));
            } else if (op == "size") {
                canvas.setFontSize(t.value(1).toInt());
            } else if (op == "border") {
                canvas.setBorder(t.value(1).toInt());
            } else if (op == "label") {
                canvas.setLabelOffset({num(1), num(2)});
            } else if (op == "type") {
                QVERIFY2(canvas.editPanel(), qPrintable(step));
                QTest::keyClicks(canvas.editPanel(), t.mid(1).join(' '));
            } else if (op == "paste") {
                QImage image(t.value(1).toInt(), t.value(2).toInt(), QImage::Format_RGB32);
                image.fill(QColor(20, 120, 220));
                QApplication::clipboard()->setImage(image);
                key(Qt::Key_V, Qt::ControlModifier);
            } else if (op == "show") {
                QVERIFY2(canvas.curShape(), qPrintable(step));
                canvas.curShape()->showLabel = true;
                canvas.grab(); // painting places the label
            } else if (op == "edit" && t.value(1) == "off") {
                canvas.editText(false);
            } else if (op == "copy") {
                key(Qt::Key_C, Qt::ControlModifier);
            } else if (op == "key") {
                const QKeySequence seq = QKeySequence::fromString(t.value(1));
                QVERIFY2(seq.count() == 1, qPrintable(step));
                key(Qt::Key(seq[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(seq[0] & Qt::KeyboardModifierMask));
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
            if (afterStep)
                afterStep();
        }
    }

    // Where the current shape is: its list index, or what else it is.
    QString current() const
    {
        const LmShape* s = canvas.curShape();
        if (!s)
            return QStringLiteral("none");
        if (s == static_cast<const LmShape*>(canvas.border()))
            return QStringLiteral("border");
        if (s == static_cast<const LmShape*>(canvas.pen()))
            return QStringLiteral("pen");
        if (s == static_cast<const LmShape*>(canvas.selection()))
            return QStringLiteral("selection");
        const int i = canvas.shapes().indexOf(const_cast<LmShape*>(s));
        return i < 0 ? QStringLiteral("stray") : QString::number(i);
    }

    LmMeasureWidget canvas;
    QShortcut undoKey{QKeySequence(QStringLiteral("Ctrl+Z")), &canvas};
    QShortcut redoKey{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &canvas};
    bool exposed = false;
};

#endif
