#ifndef LMCANVASGESTURE_H
#define LMCANVASGESTURE_H

#include <QObject>
#include <QPointF>
#include <QRectF>

class LmAnnotationDocument;
class LmAnnotationEditor;
class LmShape;

// The mouse on the canvas, without any widget: press, move and release in picture pixels
// with the buttons held, picking, moving and resizing shapes, dragging a label, drawing a
// stroke. It takes the backups a step needs at the press and commits the step through
// the editor at the release; the editor ends the gesture before any step of its own.
// The text edit it opens and ends is the session's: it asks for one by a signal and ends
// it through the editor.
class LmCanvasGesture : public QObject
{
    Q_OBJECT

public:
    // What an event asks of the view.
    struct Asks
    {
        bool menu = false;       // the context menu, at the cursor
        bool repaintAll = false; // repaint the whole canvas
        QRectF repaint;          // else this part, picture pixels (null: nothing)
    };

    explicit LmCanvasGesture(LmAnnotationEditor* editor, QObject* parent = nullptr);
    ~LmCanvasGesture() override;

    Asks press(const QPointF& pt, Qt::MouseButton button, Qt::MouseButtons buttons);
    Asks move(const QPointF& pt, Qt::MouseButtons buttons);
    Asks release(Qt::MouseButtons buttons);
    // The drag in progress ends here as its release would, with its own step; the
    // buttons still held then do nothing until all are up.
    void end();

    bool pressed() const { return down; }
    int handle() const { return heldHandle; }
    bool moving() const { return dragging; }
    bool labelMoving() const { return draggingLabel; }
    bool changed() const { return shapeChanged; }
    bool labelChanged() const { return labelWasChanged; }
    QPointF lastPt() const { return last; }

    // The move d corrected so that a shape whose box is r stays inside the picture.
    static QPointF adjustedOffset(const QPointF& d, const QRectF& r);
    // What painting shape can touch, in picture pixels; null when that is not known
    // closely enough to repaint only there (the band, a shown label).
    static QRectF paintedRect(LmShape* shape, const LmShape* band);

signals:
    // The current text shape was pressed where its text lies: edit it in place.
    void textEditRequested();

private:
    // A change of the current shape cuts a drag of another shape.
    void currentAboutToChange(LmShape* next);
    // Forgets the hold on a shape the document lets go of.
    void shapeReleased(LmShape* shape);
    // What a release does for the gesture in progress: its step for the shape the press
    // took hold of, or that shape's points put back exactly.
    void finish();
    // No button held, nothing dragged.
    void clear();
    // The press takes hold of shape, saving its points and label offset for the step.
    void backUp(LmShape* shape);
    QRectF painted(LmShape* shape) const;

    LmAnnotationEditor* edits;
    LmAnnotationDocument* doc;

    bool down = false;            // a button other than the right one is down
    int heldHandle = -1;          // the current shape's handle being dragged, -1 for none
    bool dragging = false;        // the press took hold of something the mouse now drags
    bool draggingLabel = false;   // the press hit the current shape's measurement label
    bool shapeChanged = false;    // the last move dragged a handle or the shape
    bool labelWasChanged = false; // the last move dragged the label
    QPointF last;                 // the last mouse position

    // The shape the gesture in progress drags: the one current after its press.
    LmShape* owner = nullptr;
    // The press of this gesture saved owner's points and label offset for an undo step.
    bool backedUp = false;
    // A gesture was ended before its release: the buttons still down do nothing.
    bool cut = false;
};

#endif
