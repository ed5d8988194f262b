#ifndef LMMEASUREWIDGET_H
#define LMMEASUREWIDGET_H

#include "annotation/lmshape.h"
#include "annotation/lmshapetypes.h"
#include "app/lmfont.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

class LmBorder;
class LmPen;
class LmSelection;
class LmTextEditPanel;
class LmUndoCommand;
class QMenu;
class QUndoStack;
struct ShapeProperty;

enum eResetState : int {
    eResetUndoAll = 1,
    eResetRemoveAll = 2,
};

// The drawing layer laid over a picture: holds the annotation shapes of one picture in
// picture pixels, paints them, lets the mouse select, move and resize them, and turns
// every edit into a command on its own undo stack.
//
// Ownership: the canvas owns the listed shapes, the frame band, the stroke in progress
// and the region selection. A shape that leaves the canvas while an undo command still
// names it stays alive until the last such command is destroyed.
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

    // Property setters: each pushes a command only when the value changes.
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

    // Undo-side setters, called by the commands and the canvas itself.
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

    double scale = 1.0;   // widget pixels per picture pixel
    QRectF displayRect;   // where the picture lies in the canvas, widget pixels
    QList<LmShape*> shapes;
    LmShape* curShape = nullptr;
    LmPen* pen = nullptr;
    LmBorder* border = nullptr;
    LmSelection* selection = nullptr;
    LmTextEditPanel* editPanel = nullptr;
    bool penMode = false;
    QUndoStack* undoStack = nullptr;
    QMenu* menu = nullptr;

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
    friend class LmUndoCommand;

    // Commands name shapes through these, so a shape the canvas lets go of lives on
    // while a command can still touch it.
    void holdShape(LmShape* shape);
    void releaseShape(LmShape* shape);
    // The canvas no longer needs shape: deleted now, or by the last command naming it.
    void dropShape(LmShape* shape);
    bool ownsShape(const LmShape* shape) const;

    // Deselects the old current shape, makes shape current, tells the view, marks it.
    void makeCurrent(LmShape* shape);
    // If a shape is current: deselect it, tell the view, repaint.
    void deselect();
    // Closes the editor without committing what it holds.
    void closeEditor();
    void push(LmUndoCommand* command);
    // A shape the canvas lists or uses, or that a command names.
    bool holdsShape(const LmShape* shape) const;

    // The drag in progress ends here as its release would, with its own step; the
    // buttons still held then do nothing until all are up.
    void endGesture();
    // What a release does for the gesture in progress: its step for the shape the press
    // took hold of, or that shape's points put back exactly.
    void finishGesture();
    // No button held, nothing dragged.
    void clearGesture();
    bool hasPicture() const;
    // What painting shape can touch, in picture pixels; null when that is not known
    // closely enough to repaint only there.
    QRectF paintedRect(LmShape* shape) const;
    // Asks for the repaint of the part of the canvas that showed the picture rect before
    // and the shape now; the whole canvas when either is not known.
    void updateShape(const QRectF& before, LmShape* shape);
    void updatePictureRect(const QRectF& r);

    // The mouse gesture in progress; only the event handlers read it.
    bool pressed = false;     // a button other than the right one is down
    int handle = -1;          // the current shape's handle being dragged, -1 for none
    bool moving = false;      // the press took hold of something the mouse now drags
    bool labelMoving = false; // the press hit the current shape's measurement label
    bool changed = false;     // the last move dragged a handle or the shape
    bool labelChanged = false; // the last move dragged the label
    QPointF lastPt;           // the last mouse position, picture pixels

    QHash<LmShape*, int> commandRefs;
    // The shape the gesture in progress drags: the one current after its press.
    LmShape* gestureShape = nullptr;
    // The press of this gesture saved gestureShape's points for an undo step.
    bool ptsBackedUp = false;
    // A gesture was ended before its release: the buttons still down do nothing.
    bool gestureCut = false;
};

Q_DECLARE_METATYPE(LmShape*)

#endif
