#ifndef CANVASTESTHELPERS_H
#define CANVASTESTHELPERS_H

// Mouse events go through the window system's path, as real ones do: moves included,
// with the buttons held.
#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif

#include "annotation/lmannotationsession.h"
#include "annotation/lmborder.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmtexteditpanel.h"
#include "scripttesthelpers.h"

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
        canvas.session()->setPicture(QSize(kPictureW, kPictureH), kScale);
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
    // The picture point the mouse acts on at picture point p.
    QPointF onPicture(const QPointF& p) const { return canvas.session()->toPicture(at(p)); }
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

    // The steps of runScript.
    void run(const QString& script, const std::function<void()>& afterStep = {})
    {
        runScript(*this, script, afterStep);
    }
    void key(const QKeySequence& seq)
    {
        key(Qt::Key(seq[0] & ~Qt::KeyboardModifierMask),
            Qt::KeyboardModifiers(seq[0] & Qt::KeyboardModifierMask));
    }
    void type(const QString& text)
    {
        QVERIFY2(canvas.editPanel(), "no text editor to type into");
        QTest::keyClicks(canvas.editPanel(), text);
    }
    void paste(const QImage& image)
    {
        QApplication::clipboard()->setImage(image);
        key(Qt::Key_V, Qt::ControlModifier);
    }
    void copy() { key(Qt::Key_C, Qt::ControlModifier); }
    void placeLabels() { canvas.grab(); } // painting places the labels
    void endTextEdit() { canvas.editText(false); }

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
