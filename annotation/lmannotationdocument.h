#ifndef LMANNOTATIONDOCUMENT_H
#define LMANNOTATIONDOCUMENT_H

#include "annotation/lmshapetypes.h"
#include "core/lmfont.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

class LmBorder;
class LmPen;
class LmSelection;
class LmShape;
class QUndoStack;

// The annotations of one picture, without any widget: the listed shapes in painting
// order, the current shape, the frame band, the stroke in progress, the region
// selection and the edit history. The undo commands change it through the setters
// whose names begin with an underscore; a view hears of every change by signals.
//
// Ownership: the document owns the listed shapes, the frame band, the stroke in
// progress and the region selection. A shape taken off the list by a step belongs to
// that step: to a done CommandRemoveShape and to an undone CommandAddShape, which delete
// it with themselves. Value steps own nothing. A shape the document lets go of outside
// a step (a stroke or selection ended, shapes replaced or all removed) while a step
// still names it is kept by the document until the history is cleared.
class LmAnnotationDocument : public QObject
{
    Q_OBJECT

public:
    explicit LmAnnotationDocument(QObject* parent = nullptr);
    ~LmAnnotationDocument() override;

    const QList<LmShape*>& shapes() const { return list; }
    LmShape* curShape() const { return current; }
    LmPen* stroke() const { return drawing; }
    LmBorder* border() const { return band; }
    LmSelection* selection() const { return region; }
    QUndoStack* undoStack() const { return stack; }

    // Deselects the old current shape, makes shape current and marks it. A shape not
    // owned here is refused: it may be freed by a step at any time.
    void makeCurrent(LmShape* shape);
    // Deselects the current shape without telling anyone.
    void forgetCurrent();
    // Undoes every step, then forgets the history.
    void undoAll();
    // Forgets the history, and with it the shapes only the history named.
    void clearHistory();

    // The stroke in progress: a new one (the old one let go of, deselected first when
    // current), or none.
    void setStroke(LmPen* newStroke);
    // A new stroke in progress, in the current shape's colour, line style and width (the
    // defaults without one), made current.
    void beginStroke();
    // The stroke in progress, now the caller's; no stroke is in progress afterwards.
    LmPen* takeStroke();
    // Region selection on (made if missing) or off (let go of, deselected first when
    // current).
    void setSelectionShape(bool on);

    // Owned here: listed, the band, the stroke or the selection.
    bool ownsShape(const LmShape* shape) const;
    // Whether pts are points shape's kind can have, all of them finite. The band has none.
    static bool fitsPoints(const LmShape* shape, const QList<QPointF>& pts);
    // Owned here, kept here, or named by a step.
    bool holdsShape(const LmShape* shape) const;
    // Kept here for the steps that name it.
    bool keeps(const LmShape* shape) const;
    // Each step tells the document of the shape it names, for as long as it lives.
    void stepNames(const LmShape* shape);
    void stepForgets(const LmShape* shape);

    QList<LmShape*> getExifShapes() const;
    // Takes ownership of the shapes it accepts; refuses shapes already held here.
    void addExifShapes(QList<LmShape*> shapes);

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
    // Points its kind cannot have, or any for the band, are refused.
    void _setPts(LmShape* shape, const QList<QPointF>& pts);
    // A point off the plane (not finite) is refused.
    void _setLabelOffset(LmShape* shape, const QPointF& offset);

signals:
    // The current shape is about to become next.
    void currentAboutToChange(LmShape* next);
    // The old shape is deselected and shape is current, not yet marked.
    void currentChanged(LmShape* shape);
    // The list is about to gain or lose a shape.
    void listAboutToChange();
    // Shapes from a store are about to replace the listed shapes or the band.
    void aboutToReplaceShapes();
    // What a text editor over shape shows has changed.
    void colorChanged(LmShape* shape);
    void fontFamilyChanged(LmShape* shape);
    void fontSizeChanged(LmShape* shape);
    // Something painted has changed.
    void changed();
    // The document lets go of shape: no longer listed, the stroke or the selection.
    void shapeReleased(LmShape* shape);

private:
    // A step on the stack names shape.
    bool namedByHistory(const LmShape* shape) const;
    // The document no longer needs shape: deleted now, or kept for the steps naming it.
    void letGo(LmShape* shape);

    QList<LmShape*> list;
    LmShape* current = nullptr;
    LmPen* drawing = nullptr; // the stroke in progress
    LmBorder* band = nullptr;
    LmSelection* region = nullptr;
    QUndoStack* stack = nullptr;
    QList<LmShape*> kept;
    QHash<const LmShape*, int> named; // how many living steps name each shape
};

#endif
