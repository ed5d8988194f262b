#ifndef DOCUMENTTESTHELPERS_H
#define DOCUMENTTESTHELPERS_H

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmcanvasgesture.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmtext.h"

#include <QImage>
#include <QPainter>
#include <QUndoStack>
#include <QtTest>

#include <functional>

// A document edited without any widget, through the editor and the gesture the canvas
// uses; the named operations are those of the canvas, so one check runs on either. The
// mouse acts on the same picture as CanvasWindow's, at the same whole widget pixels.
struct DocumentEditor
{
    static constexpr int kPictureW = 1600;
    static constexpr int kPictureH = 1200;
    static constexpr double kScale = 0.5;

    DocumentEditor()
    {
        LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
        buffer.imgW = kPictureW;
        buffer.imgH = kPictureH;
        buffer.setScreen2img(kScale);
        // What the canvas's text editor does to the shape; without a widget nothing is
        // typed, so closing it steps nothing.
        gesture.setTextEditHooks([this] { textEdit(true); }, [this] { textEdit(false); });
        editor.setTextEditEnd([this] { textEdit(false); });
        QObject::connect(&doc, &LmAnnotationDocument::listAboutToChange, &doc,
                         [this] { textEdit(false); });
    }

    DocumentEditor& target() { return *this; }

    const QList<LmShape*>& shapes() const { return doc.shapes(); }
    LmShape* curShape() const { return doc.curShape(); }
    LmPen* pen() const { return doc.stroke(); }
    LmBorder* border() const { return doc.border(); }
    LmSelection* selection() const { return doc.selection(); }
    QUndoStack* undoStack() const { return doc.undoStack(); }

    void createShape(eShapeType type, ShapeProperty* prop) { editor.createShape(type, prop); }
    void addShape(LmShape* shape) { editor.addShape(shape); }
    void removeShape(LmShape* shape) { editor.removeShape(shape); }
    void setCurShape(LmShape* shape) { editor.setCurShape(shape); }
    void addExifShapes(const QList<LmShape*>& list) { doc.addExifShapes(list); }
    void setColor(const QColor& c) { editor.setValue(eValueColor, c); }
    void setLineStyle(int s) { editor.setValue(eValueLineStyle, s); }
    void setLineWidth(int w) { editor.setValue(eValueLineWidth, w); }
    void setFontFamily(int f) { editor.setValue(eValueFontFamily, f); }
    void setFontSize(int s) { editor.setValue(eValueFontSize, s); }
    void setBorder(int style) { editor.setValue(eValueBorder, style); }
    void setPts(const QList<QPointF>& pts) { editor.setValue(eValuePts, QVariant::fromValue(pts)); }
    void setLabelOffset(const QPointF& offset) { editor.setValue(eValueLabelOffset, offset); }
    void undo() { editor.undo(); }
    void redo() { editor.redo(); }
    void setPening(bool on) { editor.setPening(on); }
    void setSelection(bool on) { editor.setSelection(on); }

    void textEdit(bool on)
    {
        LmShape* s = curShape();
        if (s && s->shapeType == eShapeText)
            static_cast<LmText*>(s)->editing = on;
    }

    // Where the canvas's mouse acts for picture point p: at the whole widget pixel nearest
    // to it, mapped back.
    static QPointF onPicture(const QPointF& p)
    {
        const QPoint at = (QPointF(100, 50) + p * kScale).toPoint();
        const double x = qBound(0.0, at.x() - 100.0, kPictureW * kScale);
        const double y = qBound(0.0, at.y() - 50.0, kPictureH * kScale);
        return QPointF(x / kScale, y / kScale);
    }
    // As the canvas repaints after each event: painting places the measurement labels.
    void paint()
    {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        if (pen())
            pen()->paintShape(painter);
        for (LmShape* shape : shapes())
            shape->paintShape(painter);
        border()->paintShape(painter);
        if (selection())
            selection()->paintShape(painter);
    }
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        held |= b;
        gesture.press(onPicture(p), b, held);
        paint();
    }
    void move(const QPointF& p)
    {
        gesture.move(onPicture(p), held);
        paint();
    }
    void release(const QPointF&, Qt::MouseButton b = Qt::LeftButton)
    {
        held &= ~Qt::MouseButtons(b);
        gesture.release(held);
        paint();
    }
    // The release went to someone else.
    void loseRelease(Qt::MouseButton b = Qt::LeftButton) { held &= ~Qt::MouseButtons(b); }
    void drag(const QPointF& from, const QPointF& to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
    }

    // The steps of CanvasWindow::run that need no widget: all but typing into the text
    // editor, copying, and keys other than Backspace, undo and redo.
    static bool canRun(const QString& script)
    {
        static const QStringList widgetOnly = {"type", "copy"};
        static const QStringList keys = {"Backspace", "Ctrl+Z", "Ctrl+Shift+Z"};
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = step.simplified().split(' ');
            if (widgetOnly.contains(t.at(0)) || (t.at(0) == "key" && !keys.contains(t.value(1))))
                return false;
        }
        return true;
    }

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
            const QPointF at(num(1), num(2));
            const Qt::MouseButton button = t.value(3) == "middle" ? Qt::MiddleButton
                                           : t.value(3) == "right" ? Qt::RightButton
                                                                   : Qt::LeftButton;
            if (op == "new") {
                QVERIFY2(kinds.contains(t.value(1)), qPrintable(step));
                createShape(kinds.value(t.value(1)), nullptr);
            } else if (op == "pen") {
                setPening(t.value(1) == "on");
            } else if (op == "sel") {
                setSelection(t.value(1) == "on");
            } else if (op == "cur") {
                setCurShape(shapes().at(t.value(1).toInt()));
            } else if (op == "none") {
                setCurShape(nullptr);
            } else if (op == "click") {
                press(at);
                release(at);
            } else if (op == "press") {
                press(at, button);
            } else if (op == "move") {
                move(at);
            } else if (op == "release") {
                release(at, button);
            } else if (op == "lose") {
                loseRelease(button);
            } else if (op == "drag") {
                drag(at, {num(3), num(4)});
            } else if (op == "bs" || (op == "key" && t.value(1) == "Backspace")) {
                editor.removeCurrent();
            } else if (op == "undo" || (op == "key" && t.value(1) == "Ctrl+Z")) {
                undo();
            } else if (op == "redo" || (op == "key" && t.value(1) == "Ctrl+Shift+Z")) {
                redo();
            } else if (op == "color") {
                setColor(QColor(t.value(1)));
            } else if (op == "style") {
                setLineStyle(t.value(1).toInt());
            } else if (op == "width") {
                setLineWidth(t.value(1).toInt());
            } else if (op == "family") {
                setFontFamily(t.value(1).toInt());
            } else if (op == "size") {
                setFontSize(t.value(1).toInt());
            } else if (op == "border") {
                setBorder(t.value(1).toInt());
            } else if (op == "label") {
                setLabelOffset(at);
            } else if (op == "paste") {
                QImage image(t.value(1).toInt(), t.value(2).toInt(), QImage::Format_RGB32);
                image.fill(QColor(20, 120, 220));
                editor.paste(image);
            } else if (op == "show") {
                QVERIFY2(curShape(), qPrintable(step));
                curShape()->showLabel = true;
                paint();
            } else if (op == "edit" && t.value(1) == "off") {
                textEdit(false);
            } else {
                QFAIL(qPrintable("not a step for the model alone: " + step));
            }
            if (afterStep)
                afterStep();
        }
    }

    LmAnnotationDocument doc;
    LmAnnotationEditor editor{&doc};
    LmCanvasGesture gesture{&editor};
    Qt::MouseButtons held;
};

#endif
