#ifndef LMANNOTATIONSESSION_H
#define LMANNOTATIONSESSION_H

#include <QObject>
#include <QPointF>
#include <QRectF>

class LmAnnotationDocument;
class LmAnnotationEditor;
class LmCanvasGesture;
class LmText;
class QSize;

// One picture's annotation session without any widget: its document, the editor that
// turns edits into undo steps, the mouse gesture, where the picture lies in the view and
// at what scale, and whether the current text is edited in place. A view lays its text
// editor over the session's signals and paints; the tests drive the same object.
//
// The order before an edit is the editor's (the gesture ends first, then the text edit);
// the session only ends its text edit when told to.
//
// Ownership: the session owns the document, the editor and the gesture, and deletes them
// in the reverse order of their making, so none outlives what it points at.
class LmAnnotationSession : public QObject
{
    Q_OBJECT

public:
    explicit LmAnnotationSession(QObject* parent = nullptr);
    ~LmAnnotationSession() override;

    LmAnnotationDocument* document() const { return doc; }
    LmAnnotationEditor* editor() const { return edits; }
    LmCanvasGesture* gesture() const { return mouse; }

    // The picture annotated, in its pixels, and its screen-to-picture scale, written to
    // the process-wide record the shapes read their sizes from.
    void setPicture(const QSize& size, double screen2img);
    // Where the picture lies in the view (view pixels) and at what scale (view pixels per
    // picture pixel).
    void setPictureGeometry(double scale, const QRectF& displayRect);
    double scale() const { return pictureScale; }
    const QRectF& displayRect() const { return pictureRect; }
    // A usable scale is set.
    bool hasPicture() const;
    // The picture point under view point p, clamped to the picture; the origin without a
    // picture.
    QPointF toPicture(const QPointF& p) const;
    // Picture rect r in view pixels.
    QRectF toView(const QRectF& r) const;

    // The current text shape is edited in place, or is no longer (a view steps what its
    // editor holds when it hears textEditEnded). Nothing happens for any other shape.
    void beginTextEdit();
    void endTextEdit();

    // Places the shown measurement labels as painting does; hit tests on a label read
    // where it was placed last.
    void placeLabels();

signals:
    void textEditBegun(LmText* text);
    void textEditEnded(LmText* text);
    // The list is about to change: an open editor closes without stepping.
    void textEditAbandoned();

private:
    LmText* currentText() const;
    void abandonTextEdit();

    LmAnnotationDocument* doc;
    LmAnnotationEditor* edits;
    LmCanvasGesture* mouse;
    double pictureScale = 1.0; // view pixels per picture pixel
    QRectF pictureRect;        // where the picture lies in the view
};

#endif
