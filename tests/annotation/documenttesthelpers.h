#ifndef DOCUMENTTESTHELPERS_H
#define DOCUMENTTESTHELPERS_H

#include "annotation/commandsetborder.h"
#include "annotation/commandsetcolor.h"
#include "annotation/commandsetfontfamily.h"
#include "annotation/commandsetfontsize.h"
#include "annotation/commandsetlabeloffset.h"
#include "annotation/commandsetlinestyle.h"
#include "annotation/commandsetlinewidth.h"
#include "annotation/lmannotationdocument.h"
#include "annotation/lmborder.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshapefactory.h"

#include <QUndoStack>
#include <QtTest>

#include <functional>

// A document edited without any widget: each operation pushes the step that the canvas
// operation of the same name pushes, so the steps are checked on the model alone.
struct DocumentEditor
{
    DocumentEditor& target() { return *this; }

    const QList<LmShape*>& shapes() const { return doc.shapes(); }
    LmShape* curShape() const { return doc.curShape(); }
    LmPen* pen() const { return doc.stroke(); }
    LmBorder* border() const { return doc.border(); }
    LmSelection* selection() const { return doc.selection(); }
    QUndoStack* undoStack() const { return doc.undoStack(); }

    void createShape(eShapeType type, ShapeProperty* prop)
    {
        if (LmShape* shape = LmShapeFactory::createShape(type, prop))
            doc.addStep(shape);
    }
    void addShape(LmShape* shape)
    {
        if (shape && !doc.holdsShape(shape))
            doc.addStep(shape);
    }
    void removeShape(LmShape* shape)
    {
        if (shape && shapes().contains(shape))
            doc.removeStep(shape);
    }
    void setCurShape(LmShape* shape) { doc.makeCurrent(shape); }
    void addExifShapes(const QList<LmShape*>& list) { doc.addExifShapes(list); }

    template <class Command, class T, class M>
    void setValue(const T& value, M LmShape::*member)
    {
        if (curShape() && value != T(curShape()->*member))
            doc.push(new Command(&doc, curShape(), value, nullptr));
    }
    void setColor(const QColor& c) { setValue<CommandSetColor>(c, &LmShape::color); }
    void setLineStyle(int s) { setValue<CommandSetLineStyle>(s, &LmShape::lineStyle); }
    void setLineWidth(int w) { setValue<CommandSetLineWidth>(w, &LmShape::lineWidth); }
    void setFontFamily(int f) { setValue<CommandSetFontFamily>(f, &LmShape::fontFamily); }
    void setFontSize(int s) { setValue<CommandSetFontSize>(s, &LmShape::fontSize); }
    void setBorder(int style)
    {
        if (style != border()->borderStyle)
            doc.push(new CommandSetBorder(&doc, border(), style, nullptr));
    }
    void setLabelOffset(const QPointF& offset)
    {
        if (!curShape())
            return;
        curShape()->labelOffsetBackup = curShape()->labelOffset;
        doc.push(new CommandSetLabelOffset(&doc, curShape(), offset, nullptr));
    }

    // As the canvas, undo and redo leave nothing selected.
    void undo()
    {
        if (!undoStack()->canUndo())
            return;
        doc.makeCurrent(nullptr);
        undoStack()->undo();
    }
    void redo()
    {
        if (!undoStack()->canRedo())
            return;
        doc.makeCurrent(nullptr);
        undoStack()->redo();
    }

    void setPening(bool on)
    {
        if (on == penOn)
            return;
        penOn = on;
        if (on) {
            if (!pen())
                doc.setStroke(new LmPen);
            doc.makeCurrent(pen());
            return;
        }
        if (!pen())
            return;
        doc.makeCurrent(nullptr);
        doc.setStroke(nullptr);
    }
    void setSelection(bool on)
    {
        doc.setSelectionShape(on);
        doc.makeCurrent(on ? selection() : nullptr);
    }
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
        doc.addStep(done);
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
                if (curShape() && shapes().contains(curShape()))
                    doc.removeStep(curShape());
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
                setSelection(false);
                doc.addStep(new LmImageRect(image));
            } else if (op == "drag" && penOn) {
                stroke({num(1), num(2)}, {num(3), num(4)});
            } else {
                QFAIL(qPrintable("not a step for the model alone: " + step));
            }
            if (afterStep)
                afterStep();
        }
    }

    LmAnnotationDocument doc;
    bool penOn = false;
};

#endif
