#ifndef LMMEASUREWIDGET_H
#define LMMEASUREWIDGET_H

#include "annotation/lmcanvasgesture.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapetypes.h"
#include "core/lmfont.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

class LmAnnotationDocument;
class LmAnnotationEditor;
class LmAnnotationSession;
class LmBorder;
class LmPen;
class LmSelection;
class LmText;
class LmTextEditPanel;
class QMenu;
class QUndoStack;
struct ShapeProperty;

// The drawing layer laid over a picture: the view of one picture's annotation session
// (LmAnnotationSession), whose document holds the annotations in picture pixels. It
// paints them, hands the mouse and keys to the session's gesture and editor, and lays the
// in-place text editor over the text being edited. It makes no undo step itself: every
// edit goes to the session's editor, the one maker of steps.
//
// Ownership: the canvas owns the session (which owns the document, the editor and the
// gesture), its menu and the text editor. The document owns the listed shapes, the frame
// band, the stroke in progress and the region selection; a step that took a shape off the
// list owns it (see LmAnnotationDocument).
class LmMeasureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LmMeasureWidget(QWidget* parent = nullptr);
    ~LmMeasureWidget() override;

    void createShape(eShapeType type, ShapeProperty* prop);
    void addShape(LmShape* shape);
    void removeShape(LmShape* shape);
    void setCurShape(LmShape* shape);
    // Ends text editing and deselects without telling anyone.
    void clearFocus();
    QList<LmShape*> getExifShapes() const;
    // Takes ownership of shapes.
    void addExifShapes(QList<LmShape*> shapes);

    // Property setters, forwarded to the editor: a step only when the value changes.
    void setColor(const QColor& color);
    void setLineStyle(const eLineStyle& style);
    void setLineWidth(const int& width);
    void setFontFamily(const eFontType& family);
    void setFontSize(const int& size);
    void setText(const QString& text);
    void setBorder(const int& style);
    void setPts(const QList<QPointF>& pts);
    void setLabelOffset(const QPointF& offset);

    void undo();
    void redo();
    void setPening(const bool& on);
    void setSelection(const bool& on);
    void reset(const eResetState& how);
    void editText(const bool& on);

    // The document's undo-side setters, forwarded; the commands call the document's own.
    void _addShape(LmShape* shape);
    // Puts shape back at index of the list (on top when index is out of range).
    void _insertShape(LmShape* shape, int index);
    void _removeShape(LmShape* shape);
    void _removeAll();
    void _setColor(LmShape* shape, const QColor& color);
    void _setLineStyle(LmShape* shape, const eLineStyle& style);
    void _setLineWidth(LmShape* shape, const int& width);
    void _setFontFamily(LmShape* shape, const eFontType& family);
    void _setFontSize(LmShape* shape, const int& size);
    void _setText(LmShape* shape, const QString& text);
    void _setBorder(const int& style);
    void _setPts(LmShape* shape, const QList<QPointF>& pts);
    void _setLabelOffset(LmShape* shape, const QPointF& offset);

    void screenMapToImage(QPointF& pt);
    QPointF adjustedOffset(const QPointF& d, const QRectF& r);

    // Pixel size of the editor's font for a text of family and size, so that the editor
    // shows the text exactly as large as the shape paints it at this canvas's scale.
    int editorPixelSize(int family, int size) const;

    LmAnnotationSession* session() const { return annotations; }
    LmAnnotationDocument* document() const { return doc; }
    LmAnnotationEditor* annotationEditor() const { return edits; }
    LmCanvasGesture* canvasGesture() const { return gesture; }
    // The mouse gesture in progress.
    bool pressed() const { return gesture->pressed(); }
    int handle() const { return gesture->handle(); }
    bool moving() const { return gesture->moving(); }
    bool labelMoving() const { return gesture->labelMoving(); }
    bool changed() const { return gesture->changed(); }
    bool labelChanged() const { return gesture->labelChanged(); }
    QPointF lastPt() const { return gesture->lastPt(); }
    const QList<LmShape*>& shapes() const;
    LmShape* curShape() const;
    LmPen* pen() const;
    LmBorder* border() const;
    LmSelection* selection() const;
    QUndoStack* undoStack() const;
    LmTextEditPanel* editPanel() const { return editor; }
    QMenu* menu() const { return contextMenu; }
    bool penMode() const;
    double scale() const;
    const QRectF& displayRect() const;
    // Where the picture lies in the canvas (widget pixels) and at what scale (widget
    // pixels per picture pixel); the picture widget sets it after each fit.
    void setPictureGeometry(double scale, const QRectF& displayRect);

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void shapeSelected(LmShape* shape);
    void roiSelected(const QRect& rect);

public slots:
    void onCopyAction();
    void onPasteAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The editor opens over text, which the session now edits.
    void openEditor(LmText* text);
    // The session's edit of text ends: what the editor holds becomes the text's.
    void commitEditor();
    // Closes the editor without committing what it holds.
    void closeEditor();
    bool hasPicture() const;
    QPointF mapped(QMouseEvent* event);
    // Asks for the repaint a gesture event asks for.
    void repaintFor(const LmCanvasGesture::Asks& asks);
    // Asks for the repaint of picture rect r, in picture pixels.
    void updatePictureRect(const QRectF& r);

    LmAnnotationSession* annotations = nullptr;
    // The session's, kept at hand.
    LmAnnotationDocument* doc = nullptr;
    LmAnnotationEditor* edits = nullptr;
    LmCanvasGesture* gesture = nullptr;
    LmTextEditPanel* editor = nullptr;
    QMenu* contextMenu = nullptr;
};

#endif
