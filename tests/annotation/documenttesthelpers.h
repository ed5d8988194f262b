#ifndef DOCUMENTTESTHELPERS_H
#define DOCUMENTTESTHELPERS_H

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"

#include <QUndoStack>
#include <QtTest>

#include <functional>

// A document edited without any widget, through the editor the canvas uses; the named
// operations are those of the canvas, so one check runs on either.
struct DocumentEditor
{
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
    void setLabelOffset(const QPointF& offset) { editor.setValue(eValueLabelOffset, offset); }
    void undo() { editor.undo(); }
    void redo() { editor.redo(); }
    void setPening(bool on) { editor.setPening(on); }
    void setSelection(bool on) { editor.setSelection(on); }

    // A free-hand stroke from one point to another, committed as the canvas's release does.
    void stroke(const QPointF& from, const QPointF& to)
    {
        if (pen() && curShape() != pen())
            doc.setStroke(nullptr);
        if (!pen())
            doc.beginStroke();
        LmPen* done = doc.takeStroke();
        done->appendPt(from);
        done->appendPt(to);
        done->selected = true;
        editor.addStep(done);
    }

    // The steps of CanvasWindow::run that need no mouse and no keyboard; drag only while
    // the pen is on, as a stroke. Any other step fails the test.
    static bool canRun(const QString& script)
    {
        static const QStringList plain = {"new", "pen", "sel", "cur", "none", "bs", "undo",
                                          "redo", "color", "style", "width", "family", "size",
                                          "border", "label", "paste"};
        bool drawing = false;
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = step.simplified().split(' ');
            if (t.at(0) == "pen")
                drawing = t.value(1) == "on";
            if (!plain.contains(t.at(0)) && !(t.at(0) == "drag" && drawing))
                return false;
        }
        return true;
    }

    void run(const QString& script, const std::function<void()>& afterStep = {})
    {
        static const QHash<QString, eShapeType> kinds = {
            {"line", eShapeLine},   {"arrow", eShapeArrow}, {"circle", eShapeCircle},
            {"square", eShapeSquare}, {"rect", eShapeRect}, {"star", eShapeStar},
            {"text", eShapeText}};
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = step.simplified().split(' ');
            const QString& op = t.at(0);
            auto num = [&t](int i) { return t.value(i).toDouble(); };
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
            } else if (op == "bs") {
                editor.removeCurrent();
            } else if (op == "undo") {
                undo();
            } else if (op == "redo") {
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
                setLabelOffset({num(1), num(2)});
            } else if (op == "paste") {
                QImage image(t.value(1).toInt(), t.value(2).toInt(), QImage::Format_RGB32);
                image.fill(QColor(20, 120, 220));
                editor.paste(image);
            } else if (op == "drag" && editor.penMode()) {
                stroke({num(1), num(2)}, {num(3), num(4)});
            } else {
                QFAIL(qPrintable("not a step for the model alone: " + step));
            }
            if (afterStep)
                afterStep();
        }
    }

    LmAnnotationDocument doc;
    LmAnnotationEditor editor{&doc};
};

#endif
