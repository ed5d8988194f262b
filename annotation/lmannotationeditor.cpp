#include "annotation/lmannotationeditor.h"

#include "annotation/commandaddshape.h"
#include "annotation/commandremoveshape.h"
#include "annotation/commandsetborder.h"
#include "annotation/commandsetcolor.h"
#include "annotation/commandsetfontfamily.h"
#include "annotation/commandsetfontsize.h"
#include "annotation/commandsetlabeloffset.h"
#include "annotation/commandsetlinestyle.h"
#include "annotation/commandsetlinewidth.h"
#include "annotation/commandsetpts.h"
#include "annotation/commandsettext.h"
#include "annotation/lmannotationdocument.h"
#include "annotation/lmborder.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "core/lmborderpattern.h"

#include <QColor>
#include <QImage>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace {

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Exactly, where QPointF compares fuzzily.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool samePoints(const QList<QPointF>& a, const QList<QPointF>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), samePoint);
}

// Only a colour that paints otherwise is a change: a number or an empty text given as a
// colour is none, nor the same colour given another way.
bool paintsOtherColour(const QVariant& value, const QColor& now)
{
    const QColor colour = value.value<QColor>();
    return colour.isValid() && colour.rgba() != now.rgba();
}

} // namespace

LmAnnotationEditor::LmAnnotationEditor(LmAnnotationDocument* document, QObject* parent)
    : QObject(parent), doc(document)
{
    connect(doc, &LmAnnotationDocument::aboutToReplaceShapes, this,
            &LmAnnotationEditor::settleForLoad);
}

LmAnnotationEditor::~LmAnnotationEditor() = default;

void LmAnnotationEditor::aboutToEdit(int ending)
{
    // The gesture's own step comes first: the text edit's step, if any, follows it.
    if (ending & EndGesture)
        emit gestureMustEnd();
    if (ending & EndTextEdit)
        emit textEditMustEnd();
}

void LmAnnotationEditor::push(QUndoCommand* command)
{
    doc->undoStack()->push(command);
}

void LmAnnotationEditor::settleForLoad()
{
    aboutToEdit(EndBoth);
    deselect();
}

// --- Selection -------------------------------------------------------------------------

void LmAnnotationEditor::makeCurrent(LmShape* shape)
{
    if (shape && !doc->ownsShape(shape))
        return;
    doc->makeCurrent(shape);
}

void LmAnnotationEditor::deselect()
{
    if (doc->curShape())
        doc->makeCurrent(nullptr);
}

void LmAnnotationEditor::setCurShape(LmShape* shape)
{
    // Not a shape only a step holds (an undone addition, a done removal) or a stranger's:
    // a step may free it, and no step changes it visibly.
    if (shape && !doc->ownsShape(shape))
        return;
    // The same shape again cuts no drag of it.
    aboutToEdit(shape != doc->curShape() ? EndBoth : EndTextEdit);
    makeCurrent(shape);
}

bool LmAnnotationEditor::clearFocus()
{
    aboutToEdit(doc->curShape() ? EndBoth : EndTextEdit);
    if (!doc->curShape())
        return false;
    doc->forgetCurrent();
    return true;
}

// --- Shapes ----------------------------------------------------------------------------

bool LmAnnotationEditor::addStep(LmShape* shape)
{
    // A shape held here in any way would end up with two owners (and may be freed by the
    // drag's end below); the band and the selection are never listed; a kind with the
    // wrong points cannot be painted.
    if (!shape || doc->holdsShape(shape))
        return false;
    // A drag in progress ends with its own step first (the gesture's own calls come after
    // it has let go), or its step would start from a state this one replaced.
    aboutToEdit(EndGesture);
    return listShape(shape);
}

bool LmAnnotationEditor::listShape(LmShape* shape)
{
    if (doc->holdsShape(shape) || shape->shapeType == eShapeBorder
        || shape->shapeType == eShapeSelection || !LmAnnotationDocument::fitsPoints(shape, shape->pts))
        return false;
    push(new CommandAddShape(doc, shape, nullptr));
    return true;
}

void LmAnnotationEditor::createShape(eShapeType type, ShapeProperty* prop)
{
    LmShape* shape = LmShapeFactory::createShape(type, prop);
    if (!shape)
        return;
    aboutToEdit(EndBoth);
    // The factory's band or an empty stroke are no shapes to list.
    if (!listShape(shape))
        delete shape;
}

void LmAnnotationEditor::addShape(LmShape* shape)
{
    if (!shape || doc->holdsShape(shape))
        return;
    aboutToEdit(EndBoth);
    listShape(shape);
}

void LmAnnotationEditor::removeShape(LmShape* shape)
{
    // Only listed shapes: a step would otherwise end up owning a shape that is not ours.
    if (!shape || !doc->shapes().contains(shape))
        return;
    aboutToEdit(EndBoth);
    push(new CommandRemoveShape(doc, shape, nullptr));
}

void LmAnnotationEditor::removeCurrent()
{
    // Not the band, the selection or the stroke in progress.
    if (doc->curShape() && doc->shapes().contains(doc->curShape()))
        removeShape(doc->curShape());
}

void LmAnnotationEditor::paste(const QImage& image)
{
    setSelection(false);
    if (image.isNull())
        return;
    auto* picture = new LmImageRect(image);
    if (!addStep(picture))
        delete picture;
}

// --- Values ----------------------------------------------------------------------------

bool LmAnnotationEditor::stepPts(LmShape* shape, const QList<QPointF>& pts)
{
    if (!shape || !doc->shapes().contains(shape))
        return false;
    // As for an addition; the drag's end frees no listed shape.
    aboutToEdit(EndGesture);
    // Listed shapes only, with points their kind can have, from the points saved at the
    // press to different ones. The shape must stand exactly at the saved points, or the
    // step's undo would show a state the history never had.
    if (!shape || !doc->shapes().contains(shape) || !LmAnnotationDocument::fitsPoints(shape, pts)
        || !LmAnnotationDocument::fitsPoints(shape, shape->savedPts) || pts == shape->savedPts
        || !samePoints(shape->pts, shape->savedPts))
        return false;
    push(new CommandSetPts(doc, shape, pts, nullptr));
    return true;
}

bool LmAnnotationEditor::stepLabelOffset(LmShape* shape, const QPointF& offset)
{
    if (!shape || !doc->shapes().contains(shape))
        return false;
    aboutToEdit(EndGesture);
    if (!shape || !doc->shapes().contains(shape) || !finitePoint(offset)
        || !finitePoint(shape->labelOffsetBackup) || offset == shape->labelOffsetBackup
        || !samePoint(shape->labelOffset, shape->labelOffsetBackup))
        return false;
    push(new CommandSetLabelOffset(doc, shape, offset, nullptr));
    return true;
}

void LmAnnotationEditor::setValue(eShapeValue which, const QVariant& value)
{
    LmShape* cur = doc->curShape();
    switch (which) {
    case eValueBorder:
        // A number that is no pattern would keep the old pattern's brush.
        if (LmBorderPattern::isPattern(value.toInt()) && value.toInt() != doc->border()->borderStyle)
            push(new CommandSetBorder(doc, doc->border(), value.toInt(), nullptr));
        return;
    case eValuePts:
    case eValueLabelOffset:
        // Not the stroke in progress: drawing changes its points outside any step.
        if (!cur || cur == doc->stroke())
            return;
        aboutToEdit(EndGesture);
        cur = doc->curShape();
        if (!cur || cur == doc->stroke())
            return;
        if (cur == doc->selection()) {
            // The marquee is no listed shape: it moves without a step, as when dragged.
            if (which == eValuePts)
                doc->_setPts(cur, value.value<QList<QPointF>>());
            else
                doc->_setLabelOffset(cur, value.toPointF());
            return;
        }
        // The step's old value is what the shape has now, not what some earlier press saved.
        if (which == eValuePts) {
            cur->backupPts();
            stepPts(cur, value.value<QList<QPointF>>());
        } else {
            cur->labelOffsetBackup = cur->labelOffset;
            stepLabelOffset(cur, value.toPointF());
        }
        return;
    default:
        break;
    }
    if (!cur)
        return;
    if (cur == doc->stroke() || cur == doc->selection()) {
        // Nothing listed changes: the value waits for the stroke (whose own step carries
        // it) or styles the marquee, neither of which is a step of its own.
        setUnlisted(cur, which, value);
        return;
    }
    switch (which) {
    case eValueColor:
        if (paintsOtherColour(value, cur->color))
            push(new CommandSetColor(doc, cur, value.value<QColor>(), nullptr));
        break;
    case eValueLineStyle:
        if (value.toInt() != cur->lineStyle)
            push(new CommandSetLineStyle(doc, cur, value.toInt(), nullptr));
        break;
    case eValueLineWidth:
        if (value.toInt() != cur->lineWidth)
            push(new CommandSetLineWidth(doc, cur, value.toInt(), nullptr));
        break;
    case eValueFontFamily:
        if (value.toInt() != cur->fontFamily)
            push(new CommandSetFontFamily(doc, cur, value.toInt(), nullptr));
        break;
    case eValueFontSize:
        if (value.toInt() != cur->fontSize)
            push(new CommandSetFontSize(doc, cur, value.toInt(), nullptr));
        break;
    case eValueText:
        if (value.toString() != cur->text)
            push(new CommandSetText(doc, cur, value.toString(), nullptr));
        break;
    default:
        break;
    }
}

void LmAnnotationEditor::setUnlisted(LmShape* shape, eShapeValue which, const QVariant& value)
{
    switch (which) {
    case eValueColor:
        if (paintsOtherColour(value, shape->color))
            doc->_setColor(shape, value.value<QColor>());
        break;
    case eValueLineStyle:
        if (value.toInt() != shape->lineStyle)
            doc->_setLineStyle(shape, eLineStyle(value.toInt()));
        break;
    case eValueLineWidth:
        if (value.toInt() != shape->lineWidth)
            doc->_setLineWidth(shape, value.toInt());
        break;
    case eValueFontFamily:
        if (value.toInt() != shape->fontFamily)
            doc->_setFontFamily(shape, eFontType(value.toInt()));
        break;
    case eValueFontSize:
        if (value.toInt() != shape->fontSize)
            doc->_setFontSize(shape, value.toInt());
        break;
    case eValueText:
        if (value.toString() != shape->text)
            doc->_setText(shape, value.toString());
        break;
    default:
        break;
    }
}

// --- History and modes -----------------------------------------------------------------

void LmAnnotationEditor::undo()
{
    QUndoStack* stack = doc->undoStack();
    if (!stack->canUndo())
        return;
    aboutToEdit(EndBoth);
    deselect();
    stack->undo();
}

void LmAnnotationEditor::redo()
{
    QUndoStack* stack = doc->undoStack();
    if (!stack->canRedo())
        return;
    // The drag's own step, if any, is a new edit: nothing is left to redo then.
    aboutToEdit(EndGesture);
    if (!stack->canRedo())
        return;
    aboutToEdit(EndTextEdit);
    deselect();
    stack->redo();
}

void LmAnnotationEditor::setPening(bool on)
{
    if (on == penOn)
        return;
    if (on) {
        aboutToEdit(EndBoth);
        penOn = true;
        if (!doc->stroke())
            doc->setStroke(new LmPen);
        makeCurrent(doc->stroke());
        return;
    }
    // A stroke that the gesture's end lists is no longer in progress: no text edit ends.
    aboutToEdit(EndGesture);
    penOn = false;
    if (!doc->stroke())
        return;
    aboutToEdit(EndTextEdit);
    deselect();
    doc->setStroke(nullptr);
}

void LmAnnotationEditor::setSelection(bool on)
{
    aboutToEdit(EndBoth);
    if (on) {
        doc->setSelectionShape(true);
        makeCurrent(doc->selection());
        return;
    }
    deselect();
    doc->setSelectionShape(false);
}

void LmAnnotationEditor::reset(eResetState how)
{
    aboutToEdit(EndBoth);
    deselect();
    if (how == eResetRemoveAll)
        doc->_removeAll();
    else if (how == eResetUndoAll)
        doc->undoAll();
    doc->clearHistory();
}
