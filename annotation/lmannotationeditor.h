#ifndef LMANNOTATIONEDITOR_H
#define LMANNOTATIONEDITOR_H

#include "annotation/lmshapetypes.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>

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
// one place that makes undo steps. Before an edit that changes the list, the selection or
// the history it says so at one point, always in this order: gestureMustEnd (the mouse
// gesture in progress ends as its release would), then textEditMustEnd (the text edit
// ends, which may step the edited text first). Any number of listeners may hear each.
class LmAnnotationEditor : public QObject
{
    Q_OBJECT

public:
    // What must end before an edit.
    enum Ending : int {
        EndGesture = 0x1,
        EndTextEdit = 0x2,
        EndBoth = EndGesture | EndTextEdit,
    };

    explicit LmAnnotationEditor(LmAnnotationDocument* document, QObject* parent = nullptr);
    ~LmAnnotationEditor() override;

    LmAnnotationDocument* document() const { return doc; }
    // The text edit ends now, as before an edit (for a gesture taking hold of a shape).
    void endTextEdit() { aboutToEdit(EndTextEdit); }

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

    // Steps for a gesture that is ending already, so the text edit is left alone. Each
    // refuses, giving false, what no gesture gives: then nothing changes.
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

signals:
    void gestureMustEnd();
    void textEditMustEnd();

private:
    // The one point where the editor announces an edit: the gesture first, then the text.
    void aboutToEdit(int ending);
    void push(QUndoCommand* command);
    // addStep once the gesture has ended.
    bool listShape(LmShape* shape);
    // A value of the stroke in progress or the region selection, set without a step.
    void setUnlisted(LmShape* shape, eShapeValue which, const QVariant& value);
    // The document is about to load stored shapes.
    void settleForLoad();

    LmAnnotationDocument* doc;
    bool penOn = false;
};

#endif
