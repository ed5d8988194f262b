#include "annotation/lmcanvasgesture.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmtext.h"

namespace {

// Screen pixels beyond a shape's points that its painting may reach: handle dots and hit
// tolerance, an arrow head's wings, antialiasing.
constexpr double kPaintReach = 6 + 3 + 2 * 12 + 2;

// Buttons that take part in gestures: every one but the right, which opens the menu.
bool gestureButtonsDown(Qt::MouseButtons buttons)
{
    return (buttons & ~Qt::MouseButtons(Qt::RightButton)) != 0;
}

} // namespace

LmCanvasGesture::LmCanvasGesture(LmAnnotationEditor* editor, QObject* parent)
    : QObject(parent), edits(editor), doc(editor->document())
{
    connect(edits, &LmAnnotationEditor::gestureMustEnd, this, &LmCanvasGesture::end);
    connect(doc, &LmAnnotationDocument::currentAboutToChange, this,
            &LmCanvasGesture::currentAboutToChange);
    connect(doc, &LmAnnotationDocument::shapeReleased, this, &LmCanvasGesture::shapeReleased);
}

LmCanvasGesture::~LmCanvasGesture() = default;

void LmCanvasGesture::currentAboutToChange(LmShape* next)
{
    if (down && owner && next != owner) {
        // Reached only from inside a step, where no other step may be pushed: the drag
        // stops here, and its buttons do nothing more.
        clear();
        cut = true;
    }
}

void LmCanvasGesture::shapeReleased(LmShape* shape)
{
    if (shape == owner) {
        owner = nullptr;
        backedUp = false;
    }
}

// --- Geometry --------------------------------------------------------------------------

QPointF LmCanvasGesture::adjustedOffset(const QPointF& d, const QRectF& r)
{
    if (r.width() == 0 && r.height() == 0)
        return d;
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    const double w = buffer.imgW;
    const double h = buffer.imgH;
    double dx = d.x();
    if (r.x() + dx < 0)
        dx = -r.x();
    else if (r.x() + r.width() + dx > w)
        dx = w - (r.x() + r.width());
    double dy = d.y();
    if (r.y() + dy < 0)
        dy = -r.y();
    else if (r.y() + r.height() + dy > h)
        dy = h - (r.y() + r.height());
    return QPointF(dx, dy);
}

QRectF LmCanvasGesture::paintedRect(LmShape* shape, const LmShape* band)
{
    // A label is placed while painting; such shapes repaint the whole canvas.
    if (!shape || (shape->showLabel && shape->selected) || shape == band)
        return QRectF();
    const QRectF box = shape->boundingRect();
    if (box.isNull() && shape->pts.isEmpty())
        return QRectF();
    const double s2i = LmMeasureBuffer::instance().screen2img;
    const double reach = qMax(0, shape->lineWidth) + kPaintReach / s2i;
    return box.normalized().adjusted(-reach, -reach, reach, reach);
}

QRectF LmCanvasGesture::painted(LmShape* shape) const
{
    return paintedRect(shape, doc->border());
}

// --- Events ----------------------------------------------------------------------------

LmCanvasGesture::Asks LmCanvasGesture::press(const QPointF& pt, Qt::MouseButton button,
                                             Qt::MouseButtons buttons)
{
    Asks asks;
    // A second button, the menu's included, ends the drag of the first as its release
    // would; so does a press after a release the canvas never got.
    const bool othersDown = gestureButtonsDown(buttons & ~Qt::MouseButtons(button));
    if (down)
        end();
    if (!othersDown)
        cut = false;

    if (button == Qt::RightButton) {
        asks.menu = true;
        return asks;
    }
    if (othersDown)
        return asks; // the first button's gesture is over; this one starts none

    last = pt;
    clear();
    down = true;
    // Each gesture judges its own undo step.
    shapeChanged = false;
    labelWasChanged = false;

    if (edits->penMode()) {
        if (doc->stroke() && doc->curShape() != doc->stroke()) {
            // An undo deselected the stroke waiting for this press: draw into a new one,
            // as when none waits.
            doc->setStroke(nullptr);
        }
        if (!doc->stroke()) {
            edits->endTextEdit();
            doc->beginStroke();
        }
        doc->stroke()->selected = false;
        doc->stroke()->appendPt(pt);
        asks.repaintAll = true;
        return asks;
    }

    LmShape* cur = doc->curShape();
    if (cur) {
        const int index = cur->isResized(pt);
        if (index != -1) {
            heldHandle = index;
            backUp(cur);
            edits->endTextEdit();
            return asks;
        }
        if (cur->isLabelMoved(pt)) {
            draggingLabel = true;
            cur->labelOffsetBackup = cur->labelOffset;
            owner = cur;
            edits->endTextEdit();
            return asks;
        }
    }

    if (LmSelection* region = doc->selection()) {
        if (region->isMoved(pt)) {
            // An undo step may have made a listed shape current; the drag must move the
            // selection, never that shape without an undo step.
            edits->endTextEdit();
            edits->makeCurrent(region);
            dragging = true;
            owner = region;
        }
        return asks;
    }

    LmBorder* band = doc->border();
    if (band->isMoved(pt)) {
        edits->endTextEdit();
        edits->makeCurrent(band);
        dragging = true;
        owner = band;
        return asks;
    }

    LmShape* hit = nullptr;
    const QList<LmShape*>& list = doc->shapes();
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i)->isMoved(pt)) {
            hit = list.at(i);
            break;
        }
    }
    if (!hit)
        return asks;

    if (hit->shapeType == eShapeText && hit == doc->curShape()) {
        LmText* text = static_cast<LmText*>(hit);
        if (!text->editing && text->canEdit(pt)) {
            // The box stays put while edited; should the editor close before the
            // release, the drag moves it as one step.
            dragging = true;
            backUp(hit);
            emit textEditRequested();
            return asks;
        }
    }
    edits->endTextEdit();
    edits->makeCurrent(hit);
    dragging = true;
    backUp(hit);
    return asks;
}

void LmCanvasGesture::backUp(LmShape* shape)
{
    owner = shape;
    shape->backupPts();
    // Moving the points may pull the measurement label back into the picture.
    shape->labelOffsetBackup = shape->labelOffset;
    backedUp = true;
}

LmCanvasGesture::Asks LmCanvasGesture::move(const QPointF& pt, Qt::MouseButtons buttons)
{
    Asks asks;
    if (!gestureButtonsDown(buttons)) {
        // The release went elsewhere (a pop-up's grab, the editor): this move is the
        // first sign of it.
        if (down)
            finish();
        cut = false;
    }
    if (owner && owner != doc->curShape())
        end();
    LmShape* cur = doc->curShape();
    if (!cur)
        return asks;
    shapeChanged = heldHandle != -1 || dragging;
    labelWasChanged = draggingLabel;

    if (edits->penMode()) {
        LmPen* stroke = doc->stroke();
        if (stroke && down) {
            // Only the new piece of the stroke needs drawing.
            const QPointF from = stroke->pts.isEmpty() ? pt : stroke->pts.last();
            stroke->appendPt(pt);
            const double s2i = LmMeasureBuffer::instance().screen2img;
            const double reach = qMax(0, stroke->lineWidth) + kPaintReach / s2i;
            asks.repaint = QRectF(from, pt).normalized().adjusted(-reach, -reach, reach, reach);
        }
        return asks;
    }

    const QRectF before = heldHandle != -1 || draggingLabel || dragging ? painted(cur) : QRectF();
    if (heldHandle != -1) {
        cur->resize(heldHandle, pt);
    } else if (draggingLabel) {
        cur->moveLabel(adjustedOffset(pt - last, cur->labelRect));
    } else if (dragging && cur != doc->border()) {
        cur->move(adjustedOffset(pt - last, cur->boundingRect()));
    } else if (dragging) {
        // The band lies along the edges: nothing of it moves without a step.
        last = pt;
        return asks;
    } else {
        last = pt;
        return asks;
    }
    if (!draggingLabel && cur->showLabel)
        cur->moveLabel(adjustedOffset(QPointF(0, 0), cur->labelRect));
    const QRectF after = painted(cur);
    if (before.isNull() || after.isNull())
        asks.repaintAll = true;
    else
        asks.repaint = before.united(after);
    last = pt;
    return asks;
}

LmCanvasGesture::Asks LmCanvasGesture::release(Qt::MouseButtons buttons)
{
    Asks asks;
    if (cut) {
        // The gesture of this press was ended already.
        if (!gestureButtonsDown(buttons))
            cut = false;
        return asks;
    }
    if (!doc->selection() && !doc->stroke() && heldHandle == -1 && !dragging && !draggingLabel) {
        edits->endTextEdit();
        edits->deselect();
    }
    finish(); // what it changes repaints through the document
    return asks;
}

void LmCanvasGesture::clear()
{
    down = false;
    heldHandle = -1;
    dragging = false;
    draggingLabel = false;
    backedUp = false;
    owner = nullptr;
}

void LmCanvasGesture::end()
{
    if (!down)
        return;
    finish();
    cut = true;
}

void LmCanvasGesture::finish()
{
    LmShape* held = owner;
    const bool saved = backedUp;
    clear();

    if (LmPen* stroke = doc->stroke()) {
        if (stroke->pts.size() > 1) {
            doc->takeStroke();
            stroke->selected = true;
            edits->endTextEdit();
            edits->addStep(stroke);
        } else {
            if (doc->curShape() == stroke)
                edits->deselect();
            doc->setStroke(nullptr);
        }
    }

    // Only a gesture that really changed something is an undo step. One that came back
    // (QPointF compares fuzzily) may have summed its moves to a hair off: the saved
    // values go back exactly, so the history's states stay what they were.
    // A step starts where the press found the shape: what the drag did is put back first
    // and then done again by the step.
    if (held && held != doc->selection()) {
        if (labelWasChanged) {
            const QPointF moved = held->labelOffset;
            held->labelOffset = held->labelOffsetBackup;
            if (moved != held->labelOffsetBackup)
                edits->stepLabelOffset(held, moved);
        }
        if (shapeChanged && saved) {
            const QList<QPointF> moved = held->pts;
            held->setPts(held->savedPts);
            if (moved != held->savedPts)
                edits->stepPts(held, moved);
            // A label pulled back in is a step of its own, after the points'.
            const QPointF pulled = held->labelOffset;
            held->labelOffset = held->labelOffsetBackup;
            if (pulled != held->labelOffsetBackup)
                edits->stepLabelOffset(held, pulled);
        }
    }
    shapeChanged = false;
    labelWasChanged = false;
}
