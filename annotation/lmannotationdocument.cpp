/*
 * Holds one picture's annotations and edit history and decides when each shape is freed. A shape
 * lives in the document's slots (list, band, stroke, selection), in an undo step, or in kept,
 * where letGo parks a shape that the named counts show a step still names. clearHistory empties
 * the stack before freeing kept shapes, so an add or remove step's destructor finds the shape
 * still kept and leaves it alone. The underscore setters, called by the undo steps, emit changed
 * after an edit.
 */
#include "annotation/lmannotationdocument.h"

#include "annotation/lmborder.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapelist.h"

#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace {

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

LmAnnotationDocument::LmAnnotationDocument(QObject* parent)
    : QObject(parent), band(new LmBorder), stack(new QUndoStack(this))
{
    qRegisterMetaType<LmShape*>();
}

LmAnnotationDocument::~LmAnnotationDocument()
{
    // Tearing down tells nobody anything.
    const QSignalBlocker quiet(this);
    // Disconnected so the stack's own signals, which the blocker on this object does not cover,
    // reach no one while it is cleared.
    stack->disconnect();
    current = nullptr;
    // The list and selection are let go of before the history is cleared, so shapes a step still
    // names are kept rather than deleted under it, and clearHistory then frees them after the
    // steps.
    _removeAll();
    clearHistory();
    delete stack;
    stack = nullptr;
    delete drawing;
    drawing = nullptr;
    delete band;
    band = nullptr;
}

// --- Ownership -------------------------------------------------------------------------

bool LmAnnotationDocument::namedByHistory(const LmShape* shape) const
{
    return named.value(shape) > 0;
}

void LmAnnotationDocument::stepNames(const LmShape* shape)
{
    ++named[shape];
}

void LmAnnotationDocument::stepForgets(const LmShape* shape)
{
    const auto it = named.find(shape);
    // The count is dropped once it reaches zero, so named holds only shapes some living step
    // names; forgetting an unnamed shape does nothing.
    if (it != named.end() && --it.value() <= 0)
        named.erase(it);
}

bool LmAnnotationDocument::ownsShape(const LmShape* shape) const
{
    return shape == band || shape == drawing || shape == region ||
           list.contains(const_cast<LmShape*>(shape));
}

bool LmAnnotationDocument::fitsPoints(const LmShape* shape, const QList<QPointF>& pts)
{
    if (!shape)
        return false;
    bool fits = false;
    // An image rectangle needs exactly 4 points; every other kind, the selection counted as a
    // rectangle, is judged by LmShapeList::fitsKind with the point count.
    switch (shape->shapeType) {
    case eShapeImageRect:
        fits = pts.size() == 4;
        break;
    case eShapeSelection: // a box, as a rectangle has
        fits = LmShapeList::fitsKind(eShapeRect, pts.size());
        break;
    default:
        fits = LmShapeList::fitsKind(shape->shapeType, pts.size());
        break;
    }
    // An empty list passes all_of, so whether it fits rests on the kind check alone.
    return fits && std::all_of(pts.begin(), pts.end(), finitePoint);
}

bool LmAnnotationDocument::keeps(const LmShape* shape) const
{
    return kept.contains(const_cast<LmShape*>(shape));
}

bool LmAnnotationDocument::holdsShape(const LmShape* shape) const
{
    return ownsShape(shape) || keeps(shape) || namedByHistory(shape);
}

void LmAnnotationDocument::letGo(LmShape* shape)
{
    if (!shape)
        return;
    // Emitted before the shape may be deleted, so listeners can drop their pointers while it is
    // still valid.
    emit shapeReleased(shape);
    // Already in kept: appending it again would make clearHistory delete it twice.
    if (keeps(shape))
        return;
    // A step still names it, so it is parked in kept and freed by clearHistory; otherwise nothing
    // needs it and it is deleted now.
    if (namedByHistory(shape)) {
        kept.append(shape);
        return;
    }
    delete shape;
}

void LmAnnotationDocument::clearHistory()
{
    // Steps delete the shapes they own, except those kept here.
    stack->clear();
    // Copied and emptied before deleting, and a shape that is listed again or is the band, stroke
    // or selection is spared.
    const QList<LmShape*> old = kept;
    kept.clear();
    for (LmShape* shape : old) {
        if (!ownsShape(shape))
            delete shape;
    }
}

void LmAnnotationDocument::undoAll()
{
    while (stack->canUndo())
        stack->undo();
    clearHistory();
}

// --- Current shape and steps -----------------------------------------------------------

void LmAnnotationDocument::makeCurrent(LmShape* shape)
{
    // The same shape again, or one not owned here, leaves everything untouched and emits nothing;
    // null is allowed and deselects.
    if (shape == current || (shape && !ownsShape(shape)))
        return;
    emit currentAboutToChange(shape);
    if (current)
        current->selected = false;
    current = shape;
    emit currentChanged(shape);
    if (shape)
        shape->selected = true;
    emit changed();
}

void LmAnnotationDocument::forgetCurrent()
{
    if (current)
        current->selected = false;
    current = nullptr;
}

// --- Stroke and selection --------------------------------------------------------------

void LmAnnotationDocument::setStroke(LmPen* newStroke)
{
    LmPen* old = drawing;
    if (old == newStroke)
        return;
    // Never left current once gone.
    if (old && old == current)
        makeCurrent(nullptr);
    // The new stroke is installed before the old one is let go of, so shapeReleased never sees the
    // old one as the stroke in progress.
    drawing = newStroke;
    letGo(old);
}

void LmAnnotationDocument::beginStroke()
{
    auto* fresh = new LmPen;
    if (current) {
        fresh->color = current->color;
        fresh->lineStyle = current->lineStyle;
        fresh->lineWidth = current->lineWidth;
    }
    setStroke(fresh);
    // Made current only after setStroke, since makeCurrent refuses a shape ownsShape does not
    // know.
    makeCurrent(fresh);
}

LmPen* LmAnnotationDocument::takeStroke()
{
    LmPen* out = drawing;
    drawing = nullptr;
    return out;
}

void LmAnnotationDocument::setSelectionShape(bool on)
{
    if (on) {
        if (!region)
            region = new LmSelection;
        return;
    }
    LmSelection* old = region;
    if (!old)
        return;
    if (old == current)
        makeCurrent(nullptr);
    // Cleared before letGo so the released selection is no longer owned here when listeners hear
    // shapeReleased.
    region = nullptr;
    letGo(old);
    emit changed();
}

// --- Store -----------------------------------------------------------------------------

QList<LmShape*> LmAnnotationDocument::getExifShapes() const
{
    QList<LmShape*> out;
    out.reserve(list.size() + 1);
    for (LmShape* shape : list) {
        // Image rectangles are left out of the stored shapes; the band is always added last, after
        // the listed shapes in painting order.
        if (shape->shapeType != eShapeImageRect)
            out.append(shape);
    }
    out.append(band);
    return out;
}

void LmAnnotationDocument::addExifShapes(QList<LmShape*> shapes)
{
    LmBorder* newBorder = nullptr;
    QList<LmShape*> incoming;
    for (LmShape* shape : shapes) {
        // A shape in use here, even only by a step, is not the caller's to give.
        if (!shape || incoming.contains(shape) || shape == newBorder || holdsShape(shape))
            continue;
        // Only the first border shape that really is an LmBorder becomes the new band; a later
        // one, or one failing the cast, goes into the list like any other shape.
        if (!newBorder && shape->shapeType == eShapeBorder) {
            newBorder = dynamic_cast<LmBorder*>(shape);
            if (newBorder)
                continue;
        }
        incoming.append(shape);
    }
    if (!newBorder && incoming.isEmpty())
        return;
    emit aboutToReplaceShapes();
    // Nothing replaced stays current (a view has deselected already).
    makeCurrent(nullptr);
    // The new shapes are in place before the history goes, so clearing it frees only
    // shapes that nothing lists any more.
    if (newBorder) {
        LmBorder* old = band;
        band = newBorder;
        letGo(old);
    }
    if (!incoming.isEmpty()) {
        const QList<LmShape*> old = list;
        list = incoming;
        for (LmShape* shape : old)
            letGo(shape);
    }
    clearHistory();
}

// --- Undo-side setters -----------------------------------------------------------------

void LmAnnotationDocument::_addShape(LmShape* shape)
{
    _insertShape(shape, list.size());
}

void LmAnnotationDocument::_insertShape(LmShape* shape, int index)
{
    if (!shape)
        return;
    emit listAboutToChange();
    // An out-of-range index, such as the -1 of a shape that was never listed, puts the shape on
    // top.
    if (index < 0 || index > list.size())
        index = list.size();
    list.insert(index, shape);
    makeCurrent(shape);
    emit changed();
}

void LmAnnotationDocument::_removeShape(LmShape* shape)
{
    if (!shape)
        return;
    emit listAboutToChange();
    list.removeOne(shape);
    // The topmost remaining shape becomes current, or none when the list is empty.
    makeCurrent(list.isEmpty() ? nullptr : list.last());
    emit changed();
}

void LmAnnotationDocument::_removeAll()
{
    if (region) {
        LmSelection* old = region;
        region = nullptr;
        // current is cleared directly instead of through makeCurrent, so no currentChanged is sent
        // for each shape let go of.
        if (current == old)
            current = nullptr;
        letGo(old);
    }
    const QList<LmShape*> old = list;
    list.clear();
    for (LmShape* shape : old) {
        if (current == shape)
            current = nullptr;
        letGo(shape);
    }
    emit changed();
}

void LmAnnotationDocument::_setColor(LmShape* shape, const QColor& color)
{
    if (!shape)
        return;
    shape->color = color;
    emit colorChanged(shape);
    emit changed();
}

void LmAnnotationDocument::_setLineStyle(LmShape* shape, const eLineStyle& style)
{
    if (!shape)
        return;
    shape->lineStyle = style;
    emit changed();
}

void LmAnnotationDocument::_setLineWidth(LmShape* shape, const int& width)
{
    if (!shape)
        return;
    shape->lineWidth = width;
    emit changed();
}

void LmAnnotationDocument::_setFontFamily(LmShape* shape, const eFontType& family)
{
    if (!shape)
        return;
    shape->fontFamily = family;
    emit fontFamilyChanged(shape);
    emit changed();
}

void LmAnnotationDocument::_setFontSize(LmShape* shape, const int& size)
{
    if (!shape)
        return;
    shape->fontSize = size;
    emit fontSizeChanged(shape);
    emit changed();
}

void LmAnnotationDocument::_setText(LmShape* shape, const QString& text)
{
    if (!shape)
        return;
    shape->text = text;
    emit changed();
}

void LmAnnotationDocument::_setBorder(const int& style)
{
    // No shape argument: the band is made in the constructor and only ever replaced by another, so
    // it is there until teardown.
    band->setBorderStyle(eBorderStyle(style));
    emit changed();
}

void LmAnnotationDocument::_setPts(LmShape* shape, const QList<QPointF>& pts)
{
    // The band has no points: any it got would move with every drag over it, unrecorded.
    if (!shape || shape == band || !fitsPoints(shape, pts))
        return;
    shape->setPts(pts);
    emit changed();
}

void LmAnnotationDocument::_setLabelOffset(LmShape* shape, const QPointF& offset)
{
    // Example: an offset of (NaN, 0) is ignored, leaving the label where it was and emitting
    // nothing.
    if (!shape || !finitePoint(offset))
        return;
    shape->labelOffset = offset;
    emit changed();
}
