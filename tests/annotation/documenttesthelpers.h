/*
 * Drives the canvas's annotation session with no widget at all, so the same runScript checks run
 * against it and against CanvasWindow. The document holds the shapes and the undo stack, the
 * editor makes the changes, and the gesture turns presses, moves and releases into edits. Each
 * mouse step first rounds the picture point to a whole widget pixel and maps it back, then places
 * the labels as a canvas repaint would. The buttons held are kept here from one call to the next.
 */
#ifndef DOCUMENTTESTHELPERS_H
#define DOCUMENTTESTHELPERS_H

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmannotationsession.h"
#include "annotation/lmborder.h"
#include "annotation/lmcanvasgesture.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmtext.h"
#include "scripttesthelpers.h"

#include <QSize>
#include <QUndoStack>
#include <QtTest>

#include <functional>

// The canvas's annotation session alone, without any widget; the named operations are
// those of the canvas, so one check runs on either. The mouse acts on the same picture as
// CanvasWindow's, at the same whole widget pixels.
struct DocumentEditor
{
    static constexpr int kPictureW = 1600;
    static constexpr int kPictureH = 1200;
    static constexpr double kScale = 0.5;

    // Same picture, scale and display rectangle as CanvasWindow, so both round the mouse to the
    // same pixels.
    DocumentEditor()
    {
        session.setPicture(QSize(kPictureW, kPictureH), kScale);
        session.setPictureGeometry(kScale, QRectF(100, 50, kPictureW * kScale, kPictureH * kScale));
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

    // Where the canvas's mouse acts for picture point p: at the whole widget pixel nearest
    // to it, mapped back.
    QPointF onPicture(const QPointF& p) const
    {
        // With p = (101, 33), the widget point is (100, 50) + (50.5, 16.5) = (150.5, 66.5), which
        // toPoint rounds to (151, 67), where a real mouse would be.
        return session.toPicture((session.displayRect().topLeft() + p * session.scale()).toPoint());
    }
    // As the canvas repaints after each event, which places the measurement labels.
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        // The button joins those held before the press, as a Qt press event reports it among its
        // buttons.
        held |= b;
        gesture.press(onPicture(p), b, held);
        session.placeLabels();
    }
    void move(const QPointF& p)
    {
        gesture.move(onPicture(p), held);
        session.placeLabels();
    }
    void release(const QPointF&, Qt::MouseButton b = Qt::LeftButton)
    {
        // The gesture gets the buttons still held after this one lets go; the release point itself
        // is not used.
        held &= ~Qt::MouseButtons(b);
        gesture.release(held);
        session.placeLabels();
    }
    void click(const QPointF& p)
    {
        press(p);
        release(p);
    }
    // The release went to someone else.
    void loseRelease(const QPointF&, Qt::MouseButton b = Qt::LeftButton)
    {
        // Only the button is forgotten: the gesture never hears of the release, as with a pop-up
        // taking the mouse.
        held &= ~Qt::MouseButtons(b);
    }
    void drag(const QPointF& from, const QPointF& to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
    }
    void key(const QKeySequence& seq)
    {
        // Keys count by their place in that list: the first removes the current shape, the second
        // undoes, the third redoes; any other fails the check.
        const QList<QKeySequence>& keys = widgetFreeKeys();
        if (seq == keys.at(0))
            editor.removeCurrent();
        else if (seq == keys.at(1))
            undo();
        else if (seq == keys.at(2))
            redo();
        else
            QFAIL(qPrintable("not a key for the session alone: " + seq.toString()));
    }
    // Typing and copying need a widget, so a script that asks for them fails here.
    void type(const QString&) { QFAIL("no text editor without a widget"); }
    void copy() { QFAIL("no clipboard copy without a widget"); }
    // The image goes straight to the editor, with no clipboard in between.
    void paste(const QImage& image) { editor.paste(image); }
    void placeLabels() { session.placeLabels(); }
    void endTextEdit() { session.endTextEdit(); }

    void run(const QString& script, const std::function<void()>& afterStep = {})
    {
        runScript(*this, script, afterStep);
    }

    LmAnnotationSession session;
    // These references are bound only once session is built, because they are declared after it.
    LmAnnotationDocument& doc = *session.document();
    LmAnnotationEditor& editor = *session.editor();
    LmCanvasGesture& gesture = *session.gesture();
    Qt::MouseButtons held;
};

#endif
