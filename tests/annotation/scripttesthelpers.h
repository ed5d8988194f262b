#ifndef SCRIPTTESTHELPERS_H
#define SCRIPTTESTHELPERS_H

#include "annotation/lmshape.h"
#include "annotation/lmshapetypes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QtTest>

#include <functional>

// Steps an annotation session takes without a widget: all but typing into the text
// editor, copying, and keys other than these.
inline const QList<QKeySequence>& widgetFreeKeys()
{
    static const QList<QKeySequence> keys = {QKeySequence(Qt::Key_Backspace),
                                             QKeySequence(Qt::CTRL + Qt::Key_Z),
                                             QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)};
    return keys;
}

inline bool widgetFreeScript(const QString& script)
{
    for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList t = step.simplified().split(' ');
        const bool freeKey = widgetFreeKeys().contains(QKeySequence::fromString(t.value(1)));
        if (t.at(0) == "type" || t.at(0) == "copy" || (t.at(0) == "key" && !freeKey))
            return false;
    }
    return true;
}

// Runs a script of steps separated by ';', positions in picture pixels, on a canvas in a
// window or on a session alone (the driver), calling afterStep after each step:
//   new KIND | pen on/off | sel on/off | cur INDEX | none | click X Y | press X Y |
//   move X Y | release X Y | lose X Y | drag X1 Y1 X2 Y2 | bs | undo | redo |
//   color NAME | style N | width N | family N | size N | border N | label X Y |
//   type TEXT | paste W H | copy | key SEQUENCE (a real key, e.g. Ctrl+Shift+Z) |
//   show (the current shape shows its measurement label) | edit off
// press, release and lose take the left button, or the one named after X Y.
template <class Driver>
void runScript(Driver& driver, const QString& script, const std::function<void()>& afterStep)
{
    static const QHash<QString, eShapeType> kinds = {
        {"line", eShapeLine},       {"arrow", eShapeArrow},   {"circle", eShapeCircle},
        {"square", eShapeSquare},   {"rect", eShapeRect},     {"triangle", eShapeTriangle},
        {"pentagon", eShapePentagon}, {"star", eShapeStar},   {"ellipse", eShapeEllipse},
        {"roundrect", eShapeRoundRect}, {"text", eShapeText}, {"stamp", eShapeStamp}};
    auto& target = driver.target();
    for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList t = step.simplified().split(' ');
        const QString& op = t.at(0);
        auto num = [&t](int i) { return t.value(i).toDouble(); };
        const QPointF at(num(1), num(2));
        const Qt::MouseButton button = t.value(3) == "middle" ? Qt::MiddleButton
                                       : t.value(3) == "right" ? Qt::RightButton
                                                               : Qt::LeftButton;
        if (op == "new") {
            QVERIFY2(kinds.contains(t.value(1)), qPrintable(step));
            target.createShape(kinds.value(t.value(1)), nullptr);
        } else if (op == "pen") {
            target.setPening(t.value(1) == "on");
        } else if (op == "sel") {
            target.setSelection(t.value(1) == "on");
        } else if (op == "cur") {
            target.setCurShape(target.shapes().at(t.value(1).toInt()));
        } else if (op == "none") {
            target.setCurShape(nullptr);
        } else if (op == "click") {
            driver.click(at);
        } else if (op == "press") {
            driver.press(at, button);
        } else if (op == "move") {
            driver.move(at);
        } else if (op == "release") {
            driver.release(at, button);
        } else if (op == "lose") {
            driver.loseRelease(at, button);
        } else if (op == "drag") {
            driver.drag(at, {num(3), num(4)});
        } else if (op == "bs") {
            driver.key(QKeySequence(Qt::Key_Backspace));
        } else if (op == "undo") {
            target.undo();
        } else if (op == "redo") {
            target.redo();
        } else if (op == "color") {
            target.setColor(QColor(t.value(1)));
        } else if (op == "style") {
            target.setLineStyle(eLineStyle(t.value(1).toInt()));
        } else if (op == "width") {
            target.setLineWidth(t.value(1).toInt());
        } else if (op == "family") {
            target.setFontFamily(eFontType(t.value(1).toInt()));
        } else if (op == "size") {
            target.setFontSize(t.value(1).toInt());
        } else if (op == "border") {
            target.setBorder(t.value(1).toInt());
        } else if (op == "label") {
            target.setLabelOffset(at);
        } else if (op == "type") {
            driver.type(t.mid(1).join(' '));
        } else if (op == "paste") {
            QImage image(t.value(1).toInt(), t.value(2).toInt(), QImage::Format_RGB32);
            image.fill(QColor(20, 120, 220));
            driver.paste(image);
        } else if (op == "show") {
            QVERIFY2(target.curShape(), qPrintable(step));
            target.curShape()->showLabel = true;
            driver.placeLabels();
        } else if (op == "edit" && t.value(1) == "off") {
            driver.endTextEdit();
        } else if (op == "copy") {
            driver.copy();
        } else if (op == "key") {
            const QKeySequence seq = QKeySequence::fromString(t.value(1));
            QVERIFY2(seq.count() == 1, qPrintable(step));
            driver.key(seq);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        if (afterStep)
            afterStep();
    }
}

#endif
