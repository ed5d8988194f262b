#include "annotation/lmmeasurewidget.h"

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
#include "annotation/lmborder.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmtext.h"
#include "annotation/lmtexteditpanel.h"
#include "app/globals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <cmath>

namespace {

constexpr int kMaxFontPixels = 4096;  // the text shape's own clamp
// Screen pixels beyond a shape's points that its painting may reach: handle dots and hit
// tolerance, an arrow head's wings, antialiasing.
constexpr double kPaintReach = 6 + 3 + 2 * 12 + 2;

// Buttons that take part in gestures: every one but the right, which opens the menu.
bool gestureButtonsDown(Qt::MouseButtons buttons)
{
    return (buttons & ~Qt::MouseButtons(Qt::RightButton)) != 0;
}

} // namespace

LmMeasureWidget::LmMeasureWidget(QWidget* parent) : QWidget(parent), border(new LmBorder)
{
    qRegisterMetaType<LmShape*>();
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);

    undoStack = new QUndoStack(this);
    connect(undoStack, &QUndoStack::canUndoChanged, this, &LmMeasureWidget::canUndoChanged);
    connect(undoStack, &QUndoStack::canRedoChanged, this, &LmMeasureWidget::canRedoChanged);

    menu = new QMenu(this);
    QAction* copy = new QAction(QStringLiteral("Copy"), this);
    QAction* paste = new QAction(QStringLiteral("Paste"), this);
    connect(copy, &QAction::triggered, this, &LmMeasureWidget::onCopyAction);
    connect(paste, &QAction::triggered, this, &LmMeasureWidget::onPasteAction);
    menu->addAction(copy);
    menu->addAction(paste);
}

LmMeasureWidget::~LmMeasureWidget()
{
    // Nobody listens any more: tearing down must not tell the view anything.
    undoStack->disconnect(this);
    if (editPanel) {
        editPanel->close();
        editPanel = nullptr;
    }
    curShape = nullptr;
    _removeAll();
    // Commands release the shapes only they still name.
    undoStack->clear();
    delete undoStack;
    undoStack = nullptr;
    delete pen;
    pen = nullptr;
    delete border;
    border = nullptr;
}

// --- Ownership -------------------------------------------------------------------------

void LmMeasureWidget::holdShape(LmShape* shape)
{
    if (shape)
        ++commandRefs[shape];
}

void LmMeasureWidget::releaseShape(LmShape* shape)
{
    if (!shape)
        return;
    auto it = commandRefs.find(shape);
    if (it == commandRefs.end())
        return;
    if (--it.value() > 0)
        return;
    commandRefs.erase(it);
    if (!ownsShape(shape))
        delete shape;
}

void LmMeasureWidget::dropShape(LmShape* shape)
{
    if (shape && shape == gestureShape) {
        gestureShape = nullptr;
        ptsBackedUp = false;
    }
    if (!shape || commandRefs.contains(shape))
        return; // the last command naming it frees it
    delete shape;
}

bool LmMeasureWidget::ownsShape(const LmShape* shape) const
{
    return shape == border || shape == pen || shape == selection ||
           shapes.contains(const_cast<LmShape*>(shape));
}

bool LmMeasureWidget::holdsShape(const LmShape* shape) const
{
    return ownsShape(shape) || commandRefs.contains(const_cast<LmShape*>(shape));
}

// --- Selection -------------------------------------------------------------------------

void LmMeasureWidget::makeCurrent(LmShape* shape)
{
    if (shape == curShape)
        return;
    if (pressed && gestureShape && shape != gestureShape) {
        // Reached only from inside a step, where no other step may be pushed: the drag
        // stops here, and its buttons do nothing more.
        clearGesture();
        gestureCut = true;
    }
    if (curShape)
        curShape->selected = false;
    curShape = shape;
    emit shapeSelected(shape);
    if (shape)
        shape->selected = true;
    update();
}

void LmMeasureWidget::deselect()
{
    if (!curShape)
        return;
    makeCurrent(nullptr);
}

void LmMeasureWidget::setCurShape(LmShape* shape)
{
    if (shape != curShape)
        endGesture();
    editText(false);
    makeCurrent(shape);
}

void LmMeasureWidget::clearFocus()
{
    if (curShape)
        endGesture();
    editText(false);
    if (!curShape)
        return;
    curShape->selected = false;
    curShape = nullptr;
    update();
}

// --- Shapes ----------------------------------------------------------------------------

void LmMeasureWidget::push(LmUndoCommand* command)
{
    undoStack->push(command);
}

void LmMeasureWidget::createShape(eShapeType type, ShapeProperty* prop)
{
    LmShape* shape = LmShapeFactory::createShape(type, prop);
    if (!shape)
        return;
    endGesture();
    editText(false);
    push(new CommandAddShape(this, shape, nullptr));
}

void LmMeasureWidget::addShape(LmShape* shape)
{
    if (!shape || holdsShape(shape))
        return;
    endGesture();
    editText(false);
    push(new CommandAddShape(this, shape, nullptr));
}

void LmMeasureWidget::removeShape(LmShape* shape)
{
    // Only listed shapes: a command would otherwise end up owning a shape that is not ours.
    if (!shape || !shapes.contains(shape))
        return;
    endGesture();
    editText(false);
    push(new CommandRemoveShape(this, shape, nullptr));
}

QList<LmShape*> LmMeasureWidget::getExifShapes() const
{
    QList<LmShape*> out;
    out.reserve(shapes.size() + 1);
    for (LmShape* shape : shapes) {
        if (shape->shapeType != eShapeImageRect)
            out.append(shape);
    }
    out.append(border);
    return out;
}

void LmMeasureWidget::addExifShapes(QList<LmShape*> list)
{
    LmBorder* newBorder = nullptr;
    QList<LmShape*> incoming;
    for (LmShape* shape : list) {
        // A shape in use here, even only by a step, is not the caller's to give.
        if (!shape || incoming.contains(shape) || shape == newBorder || holdsShape(shape))
            continue;
        if (!newBorder && shape->shapeType == eShapeBorder) {
            newBorder = dynamic_cast<LmBorder*>(shape);
            if (newBorder)
                continue;
        }
        incoming.append(shape);
    }
    if (!newBorder && incoming.isEmpty())
        return;
    endGesture();
    editText(false);
    deselect();
    // The new shapes are in place before the history goes, so clearing it frees only
    // shapes that nothing lists any more.
    if (newBorder) {
        LmBorder* old = border;
        border = newBorder;
        dropShape(old);
    }
    if (!incoming.isEmpty()) {
        const QList<LmShape*> old = shapes;
        shapes = incoming;
        for (LmShape* shape : old)
            dropShape(shape);
    }
    undoStack->clear();
}

// --- Undo-side setters -----------------------------------------------------------------

void LmMeasureWidget::_addShape(LmShape* shape)
{
    _insertShape(shape, shapes.size());
}

void LmMeasureWidget::_insertShape(LmShape* shape, int index)
{
    if (!shape)
        return;
    // Callers end editing before building a command; never commit from inside one.
    closeEditor();
    if (index < 0 || index > shapes.size())
        index = shapes.size();
    shapes.insert(index, shape);
    makeCurrent(shape);
    update();
}

void LmMeasureWidget::_removeShape(LmShape* shape)
{
    if (!shape)
        return;
    closeEditor();
    shapes.removeOne(shape);
    LmShape* next = shapes.isEmpty() ? nullptr : shapes.last();
    makeCurrent(next);
    update();
}

void LmMeasureWidget::_removeAll()
{
    if (selection) {
        LmSelection* old = selection;
        selection = nullptr;
        if (curShape == old)
            curShape = nullptr;
        dropShape(old);
    }
    const QList<LmShape*> old = shapes;
    shapes.clear();
    for (LmShape* shape : old) {
        if (curShape == shape)
            curShape = nullptr;
        dropShape(shape);
    }
    update();
}

void LmMeasureWidget::_setColor(LmShape* shape, const QColor& color)
{
    if (!shape)
        return;
    if (editPanel && shape == curShape)
        editPanel->setColor(color);
    shape->color = color;
    update();
}

void LmMeasureWidget::_setLineStyle(LmShape* shape, const eLineStyle& style)
{
    if (!shape)
        return;
    shape->lineStyle = style;
    update();
}

void LmMeasureWidget::_setLineWidth(LmShape* shape, const int& width)
{
    if (!shape)
        return;
    shape->lineWidth = width;
    update();
}

void LmMeasureWidget::_setFontFamily(LmShape* shape, const eFontType& family)
{
    if (!shape)
        return;
    if (editPanel && shape == curShape)
        editPanel->setFontFamily(family);
    shape->fontFamily = family;
    update();
}

void LmMeasureWidget::_setFontSize(LmShape* shape, const int& size)
{
    if (!shape)
        return;
    if (editPanel && shape == curShape)
        editPanel->setFontSize(editorPixelSize(shape->fontFamily, size));
    shape->fontSize = size;
    update();
}

void LmMeasureWidget::_setText(LmShape* shape, const QString& text)
{
    if (!shape)
        return;
    shape->text = text;
    update();
}

void LmMeasureWidget::_setBorder(const int& style)
{
    border->setBorderStyle(eBorderStyle(style));
    update();
}

void LmMeasureWidget::_setPts(LmShape* shape, const QList<QPointF>& pts)
{
    if (!shape)
        return;
    shape->setPts(pts);
    update();
}

void LmMeasureWidget::_setLabelOffset(LmShape* shape, const QPointF& offset)
{
    if (!shape)
        return;
    shape->labelOffset = offset;
    update();
}

// --- Property setters ------------------------------------------------------------------

void LmMeasureWidget::setColor(const QColor& color)
{
    if (curShape && color != curShape->color)
        push(new CommandSetColor(this, curShape, color, nullptr));
}

void LmMeasureWidget::setLineStyle(const eLineStyle& style)
{
    if (curShape && style != curShape->lineStyle)
        push(new CommandSetLineStyle(this, curShape, style, nullptr));
}

void LmMeasureWidget::setLineWidth(const int& width)
{
    if (curShape && width != curShape->lineWidth)
        push(new CommandSetLineWidth(this, curShape, width, nullptr));
}

void LmMeasureWidget::setFontFamily(const eFontType& family)
{
    if (curShape && family != curShape->fontFamily)
        push(new CommandSetFontFamily(this, curShape, family, nullptr));
}

void LmMeasureWidget::setFontSize(const int& size)
{
    if (curShape && size != curShape->fontSize)
        push(new CommandSetFontSize(this, curShape, size, nullptr));
}

void LmMeasureWidget::setText(const QString& text)
{
    closeEditor();
    if (curShape && text != curShape->text)
        push(new CommandSetText(this, curShape, text, nullptr));
}

void LmMeasureWidget::setBorder(const int& style)
{
    if (style != border->borderStyle)
        push(new CommandSetBorder(this, border, style, nullptr));
}

void LmMeasureWidget::setPts(const QList<QPointF>& pts)
{
    if (!curShape)
        return;
    endGesture();
    if (!curShape)
        return;
    // The step's old points are the shape's points now, not those of some earlier press.
    curShape->backupPts();
    push(new CommandSetPts(this, curShape, pts, nullptr));
}

void LmMeasureWidget::setLabelOffset(const QPointF& offset)
{
    if (!curShape)
        return;
    endGesture();
    if (!curShape)
        return;
    curShape->labelOffsetBackup = curShape->labelOffset;
    push(new CommandSetLabelOffset(this, curShape, offset, nullptr));
}

// --- Modes -----------------------------------------------------------------------------

void LmMeasureWidget::undo()
{
    if (!undoStack->canUndo())
        return;
    endGesture();
    editText(false);
    deselect();
    undoStack->undo();
}

void LmMeasureWidget::redo()
{
    if (!undoStack->canRedo())
        return;
    // The drag's own step, if any, is a new edit: nothing is left to redo then.
    endGesture();
    if (!undoStack->canRedo())
        return;
    editText(false);
    deselect();
    undoStack->redo();
}

void LmMeasureWidget::setPening(const bool& on)
{
    if (on == penMode)
        return;
    endGesture();
    penMode = on;
    if (on) {
        editText(false);
        if (!pen)
            pen = new LmPen;
        makeCurrent(pen);
        return;
    }
    if (!pen)
        return;
    editText(false);
    deselect();
    LmPen* old = pen;
    pen = nullptr;
    dropShape(old);
}

void LmMeasureWidget::setSelection(const bool& on)
{
    endGesture();
    editText(false);
    if (on) {
        if (!selection)
            selection = new LmSelection;
        makeCurrent(selection);
        return;
    }
    deselect();
    if (selection) {
        LmSelection* old = selection;
        selection = nullptr;
        dropShape(old);
        update();
    }
}

void LmMeasureWidget::reset(const eResetState& how)
{
    endGesture();
    editText(false);
    deselect();
    if (how == eResetRemoveAll) {
        _removeAll();
    } else if (how == eResetUndoAll) {
        while (undoStack->canUndo())
            undoStack->undo();
    }
    undoStack->clear();
    update();
}

// --- Text editing ----------------------------------------------------------------------

int LmMeasureWidget::editorPixelSize(int family, int size) const
{
    Q_UNUSED(family)
    // The text shape paints in picture pixels with size / screen2img, scaled by the
    // registry's window factor; the canvas then draws that at its own scale.
    const double s2i = LmMeasureBuffer::instance().screen2img;
    const int px = qBound(1, LmShape::toInt(size / s2i), kMaxFontPixels);
    const int painted = qMax(1, int(double(float(px) * g_windowRatio) + 0.5));
    const double s = hasPicture() ? scale : 1.0;
    return qMax(1, LmShape::toInt(painted * s + 0.5));
}

void LmMeasureWidget::editText(const bool& on)
{
    if (!curShape || curShape->shapeType != eShapeText)
        return;
    LmText* text = static_cast<LmText*>(curShape);
    if (!on) {
        text->editing = false;
        update();
        if (editPanel)
            setText(editPanel->toPlainText());
        return;
    }
    if (editPanel)
        return;
    text->editing = true;
    editPanel = new LmTextEditPanel(text->text, this);
    editPanel->setColor(text->color);
    editPanel->setFont(LmTextEditPanel::shapeFont(text->fontFamily,
                                                  editorPixelSize(text->fontFamily,
                                                                  text->fontSize)));
    // On the area the shape paints its text in, so the text stays put when the edit ends.
    const QRectF r = text->textArea();
    const double s = hasPicture() ? scale : 0.0;
    const QRectF placed(r.x() * s + displayRect.x(), r.y() * s + displayRect.y(),
                        qMax(0.0, r.width() * s), qMax(0.0, r.height() * s));
    const QRect box = placed.toRect();
    editPanel->setFixedSize(box.size());
    editPanel->move(box.topLeft());
    editPanel->show();
    editPanel->setFocus(Qt::OtherFocusReason);
    update();
}

void LmMeasureWidget::closeEditor()
{
    if (!editPanel)
        return;
    LmTextEditPanel* panel = editPanel;
    editPanel = nullptr;
    panel->close();
    if (curShape && curShape->shapeType == eShapeText)
        static_cast<LmText*>(curShape)->editing = false;
    if (hasFocus() || !focusWidget())
        setFocus(Qt::OtherFocusReason);
}

// --- Mapping ---------------------------------------------------------------------------

bool LmMeasureWidget::hasPicture() const
{
    return scale > 0.0 && std::isfinite(scale);
}

void LmMeasureWidget::screenMapToImage(QPointF& pt)
{
    if (!hasPicture()) {
        pt = QPointF(0, 0); // no picture yet: nothing to map onto
        return;
    }
    const double x = qBound(0.0, pt.x() - displayRect.x(), qMax(0.0, displayRect.width()));
    const double y = qBound(0.0, pt.y() - displayRect.y(), qMax(0.0, displayRect.height()));
    pt = QPointF(x / scale, y / scale);
}

QPointF LmMeasureWidget::adjustedOffset(const QPointF& d, const QRectF& r)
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

// --- Repainting ------------------------------------------------------------------------

QRectF LmMeasureWidget::paintedRect(LmShape* shape) const
{
    // A label is placed while painting; such shapes repaint the whole canvas.
    if (!shape || (shape->showLabel && shape->selected) || shape == border)
        return QRectF();
    const QRectF box = shape->boundingRect();
    if (box.isNull() && shape->pts.isEmpty())
        return QRectF();
    const double s2i = LmMeasureBuffer::instance().screen2img;
    const double reach = qMax(0, shape->lineWidth) + kPaintReach / s2i;
    return box.normalized().adjusted(-reach, -reach, reach, reach);
}

void LmMeasureWidget::updateShape(const QRectF& before, LmShape* shape)
{
    const QRectF after = paintedRect(shape);
    if (before.isNull() || after.isNull() || !hasPicture()) {
        update();
        return;
    }
    updatePictureRect(before.united(after));
}

void LmMeasureWidget::updatePictureRect(const QRectF& r)
{
    const QRectF shown(displayRect.x() + r.x() * scale, displayRect.y() + r.y() * scale,
                       r.width() * scale, r.height() * scale);
    update(shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// --- Events ----------------------------------------------------------------------------

void LmMeasureWidget::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (!hasPicture())
        return;
    QPainter painter(this);
    painter.setClipRect(displayRect, Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(displayRect.topLeft());
    painter.scale(scale, scale);
    // Shapes wholly outside the part being repainted are left out.
    const QRectF dirty = event->rect();
    const QRectF area((dirty.x() - displayRect.x()) / scale, (dirty.y() - displayRect.y()) / scale,
                      dirty.width() / scale, dirty.height() / scale);
    const bool whole = dirty.contains(displayRect);
    if (pen)
        pen->paintShape(painter);
    for (LmShape* shape : qAsConst(shapes)) {
        if (!whole) {
            const QRectF reach = paintedRect(shape);
            if (!reach.isNull() && !reach.intersects(area))
                continue;
        }
        shape->paintShape(painter);
    }
    border->paintShape(painter);
    if (selection)
        selection->paintShape(painter);
}

void LmMeasureWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    QPointF pt = event->pos();
    screenMapToImage(pt);

    // A second button, the menu's included, ends the drag of the first as its release
    // would; so does a press after a release the canvas never got.
    const bool othersDown =
        gestureButtonsDown(event->buttons() & ~Qt::MouseButtons(event->button()));
    if (pressed)
        endGesture();
    if (!othersDown)
        gestureCut = false;

    if (event->button() == Qt::RightButton) {
        const QList<QAction*> actions = menu->actions();
        actions.at(0)->setEnabled(selection != nullptr);
        actions.at(1)->setEnabled(!QApplication::clipboard()->image().isNull());
        menu->exec(QCursor::pos());
        return;
    }
    if (othersDown)
        return; // the first button's gesture is over; this one starts none

    lastPt = pt;
    clearGesture();
    pressed = true;
    // Each gesture judges its own undo step.
    changed = false;
    labelChanged = false;

    if (penMode) {
        if (pen && curShape != pen) {
            // An undo deselected the stroke waiting for this press: draw into a new one,
            // as when none waits.
            LmPen* old = pen;
            pen = nullptr;
            dropShape(old);
        }
        if (!pen) {
            LmPen* stroke = new LmPen;
            if (curShape) {
                stroke->color = curShape->color;
                stroke->lineStyle = curShape->lineStyle;
                stroke->lineWidth = curShape->lineWidth;
            }
            editText(false);
            pen = stroke;
            makeCurrent(pen);
        }
        pen->selected = false;
        pen->appendPt(pt);
        update();
        return;
    }

    if (curShape) {
        const int index = curShape->isResized(pt);
        if (index != -1) {
            handle = index;
            curShape->backupPts();
            gestureShape = curShape;
            ptsBackedUp = true;
            editText(false);
            return;
        }
        if (curShape->isLabelMoved(pt)) {
            labelMoving = true;
            curShape->labelOffsetBackup = curShape->labelOffset;
            gestureShape = curShape;
            editText(false);
            return;
        }
    }

    if (selection) {
        if (selection->isMoved(pt)) {
            // An undo step may have made a listed shape current; the drag must move the
            // selection, never that shape without an undo step.
            editText(false);
            makeCurrent(selection);
            moving = true;
            gestureShape = selection;
        }
        return;
    }

    if (border->isMoved(pt)) {
        editText(false);
        makeCurrent(border);
        moving = true;
        gestureShape = border;
        return;
    }

    LmShape* hit = nullptr;
    for (int i = shapes.size() - 1; i >= 0; --i) {
        if (shapes.at(i)->isMoved(pt)) {
            hit = shapes.at(i);
            break;
        }
    }
    if (!hit)
        return;

    if (hit->shapeType == eShapeText && hit == curShape) {
        LmText* text = static_cast<LmText*>(hit);
        if (!text->editing && text->canEdit(pt)) {
            moving = true;
            gestureShape = hit;
            editText(true);
            return;
        }
    }
    editText(false);
    makeCurrent(hit);
    moving = true;
    gestureShape = hit;
    hit->backupPts();
    ptsBackedUp = true;
}

void LmMeasureWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!gestureButtonsDown(event->buttons())) {
        // The release went elsewhere (a pop-up's grab, the editor): this move is the
        // first sign of it.
        if (pressed)
            finishGesture();
        gestureCut = false;
    }
    if (gestureShape && gestureShape != curShape)
        endGesture();
    if (!curShape)
        return;
    QPointF pt = event->pos();
    screenMapToImage(pt);
    changed = handle != -1 || moving;
    labelChanged = labelMoving;

    if (penMode) {
        if (pen && pressed) {
            // Only the new piece of the stroke needs drawing.
            const QPointF from = pen->pts.isEmpty() ? pt : pen->pts.last();
            pen->appendPt(pt);
            if (!hasPicture()) {
                update();
                return;
            }
            const double s2i = LmMeasureBuffer::instance().screen2img;
            const double reach = qMax(0, pen->lineWidth) + kPaintReach / s2i;
            updatePictureRect(QRectF(from, pt).normalized().adjusted(-reach, -reach, reach, reach));
        }
        return;
    }

    const QRectF before = handle != -1 || labelMoving || moving ? paintedRect(curShape) : QRectF();
    if (handle != -1) {
        curShape->resize(handle, pt);
    } else if (labelMoving) {
        curShape->moveLabel(adjustedOffset(pt - lastPt, curShape->labelRect));
    } else if (moving) {
        curShape->move(adjustedOffset(pt - lastPt, curShape->boundingRect()));
    } else {
        lastPt = pt;
        return;
    }
    if (!labelMoving && curShape->showLabel)
        curShape->moveLabel(adjustedOffset(QPointF(0, 0), curShape->labelRect));
    updateShape(before, curShape);
    lastPt = pt;
}

void LmMeasureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (gestureCut) {
        // The gesture of this press was ended already.
        if (!gestureButtonsDown(event->buttons()))
            gestureCut = false;
        return;
    }
    if (!selection && !pen && handle == -1 && !moving && !labelMoving) {
        editText(false);
        deselect();
    }
    finishGesture();
}

void LmMeasureWidget::clearGesture()
{
    pressed = false;
    handle = -1;
    moving = false;
    labelMoving = false;
    ptsBackedUp = false;
    gestureShape = nullptr;
}

void LmMeasureWidget::endGesture()
{
    if (!pressed)
        return;
    finishGesture();
    gestureCut = true;
}

void LmMeasureWidget::finishGesture()
{
    LmShape* owner = gestureShape;
    const bool backedUp = ptsBackedUp;
    clearGesture();

    if (pen) {
        LmPen* stroke = pen;
        if (stroke->pts.size() > 1) {
            pen = nullptr;
            stroke->selected = true;
            editText(false);
            push(new CommandAddShape(this, stroke, nullptr));
            update();
        } else {
            if (curShape == stroke)
                deselect();
            pen = nullptr;
            dropShape(stroke);
        }
    }

    // Only a gesture that really changed something is an undo step. One that came back
    // (QPointF compares fuzzily) may have summed its moves to a hair off: the saved
    // values go back exactly, so the history's states stay what they were.
    if (owner && owner != selection) {
        if (labelChanged) {
            if (owner->labelOffset != owner->labelOffsetBackup)
                push(new CommandSetLabelOffset(this, owner, owner->labelOffset, nullptr));
            else
                owner->labelOffset = owner->labelOffsetBackup;
        }
        if (changed && backedUp) {
            if (owner->pts != owner->savedPts)
                push(new CommandSetPts(this, owner, owner->pts, nullptr));
            else
                owner->setPts(owner->savedPts);
        }
    }
    changed = false;
    labelChanged = false;
}

void LmMeasureWidget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const bool ctrlOnly = event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_C && ctrlOnly) {
        onCopyAction();
    } else if (event->key() == Qt::Key_V && ctrlOnly) {
        onPasteAction();
    } else if (event->key() == Qt::Key_Backspace) {
        if (curShape && shapes.contains(curShape)) {
            endGesture();
            editText(false);
            push(new CommandRemoveShape(this, curShape, nullptr));
        }
    }
}

void LmMeasureWidget::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

// --- Clipboard -------------------------------------------------------------------------

void LmMeasureWidget::onCopyAction()
{
    if (selection)
        emit roiSelected(selection->boundingRect().toRect());
}

void LmMeasureWidget::onPasteAction()
{
    setSelection(false);
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    push(new CommandAddShape(this, new LmImageRect(image), nullptr));
}
