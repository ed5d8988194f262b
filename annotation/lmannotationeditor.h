#ifndef LMANNOTATIONEDITOR_H
#define LMANNOTATIONEDITOR_H

#include "annotation/lmshapetypes.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>

#include <functional>

class LmAnnotationDocument;
class LmShape;
class QImage;
class QUndoCommand;
struct ShapeProperty;

// The values of a shape that one edit sets; each change is one undo step.
enum eShapeValue : int {
    eValueColor = 0,      // QColor, of the current shape
    eValueLineStyle = 1,  // int (eLineStyle)
    eValueLineWidth = 2,  // int
    eValueFontFamily = 3, // int (eFontType)
    eValueFontSize = 4,   // int
    eValueText = 5,       // QString
    eValueBorder = 6,     // int (eBorderStyle), of the frame band
    eValuePts = 7,        // QList<QPointF>
    eValueLabelOffset = 8, // QPointF
};

// Turns the edits of one annotation document into undo steps, without any widget: the
// one place besides the commands themselves that makes commands. A view hands it two
// hooks, run in this order before an edit that changes the list, the selection or the
// history: its mouse gesture in progress ends as its release would, then its text edit
// ends (which may step the edited text first).
class LmAnnotationEditor : public QObject
{
    Q_OBJECT

public:
    explicit LmAnnotationEditor(LmAnnotationDocument* document, QObject* parent = nullptr);
    ~LmAnnotationEditor() override;

    LmAnnotationDocument* document() const { return doc; }
    void setGestureEnd(std::function<void()> hook) { gestureEnd = std::move(hook); }
    void setTextEditEnd(std::function<void()> hook) { textEditEnd = std::move(hook); }

    void createShape(eShapeType type, ShapeProperty* prop);
    // A shape of the caller's, taken over; shapes in use here are refused.
    void addShape(LmShape* shape);
    // Listed shapes only.
    void removeShape(LmShape* shape);
    // Backspace: the current shape off the list, when it is listed.
    void removeCurrent();
    // Shapes not owned by the document are refused; null deselects.
    void setCurShape(LmShape* shape);
    // Deselects without telling anyone; true when a shape was current.
    bool clearFocus();
    // Steps the value when it differs from the target's (points and label offset always,
    // from what the shape has now, but never for the stroke in progress). On the stroke
    // in progress or the region selection a value is set without a step.
    void setValue(eShapeValue which, const QVariant& value);
    void undo();
    void redo();
    void setPening(bool on);
    bool penMode() const { return penOn; }
    void setSelection(bool on);
    void reset(eResetState how);
    // Ends region selection; a picture that is not null becomes a new listed shape.
    void paste(const QImage& image);

    // Steps for a gesture that is ending already, so without the hooks. Each refuses,
    // giving false, what no gesture gives: then nothing changes.
    // Lists shape, made current; it becomes the step's. Refused: null, a shape held here
    // in any way, the band or a selection, points its kind cannot have.
    bool addStep(LmShape* shape);
    // shape's points become pts; the step's old points are those saved at the press,
    // where the shape must stand (a gesture puts them back first). Listed shapes only,
    // with points of their kind, changing something.
    bool stepPts(LmShape* shape, const QList<QPointF>& pts);
    // shape's label offset becomes offset; the old one is that saved at the press, where
    // the label must stand.
    bool stepLabelOffset(LmShape* shape, const QPointF& offset);
    // Shapes not owned by the document are refused.
    void makeCurrent(LmShape* shape);
    // If a shape is current: deselect it, telling the view.
    void deselect();

private:
    void endGesture();
    void endTextEdit();
    void push(QUndoCommand* command);
    // A value of the stroke in progress or the region selection, set without a step.
    void setUnlisted(LmShape* shape, eShapeValue which, const QVariant& value);
    // The document is about to load stored shapes.
    void settleForLoad();

    LmAnnotationDocument* doc;
    std::function<void()> gestureEnd;
    std::function<void()> textEditEnd;
    bool penOn = false;
};

#endif
