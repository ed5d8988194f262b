#include "annotation/lmmeasurewidget.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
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

LmMeasureWidget::LmMeasureWidget(QWidget* parent)
    : QWidget(parent), doc(new LmAnnotationDocument(this)), edits(new LmAnnotationEditor(doc, this))
{
    edits->setGestureEnd([this] { endGesture(); });
    edits->setTextEditEnd([this] { editText(false); });
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);

    connect(doc->undoStack(), &QUndoStack::canUndoChanged, this, &LmMeasureWidget::canUndoChanged);
    connect(doc->undoStack(), &QUndoStack::canRedoChanged, this, &LmMeasureWidget::canRedoChanged);
    connect(doc, &LmAnnotationDocument::currentAboutToChange, this,
            &LmMeasureWidget::currentAboutToChange);
    connect(doc, &LmAnnotationDocument::currentChanged, this, &LmMeasureWidget::shapeSelected);
    connect(doc, &LmAnnotationDocument::listAboutToChange, this, &LmMeasureWidget::closeEditor);
    connect(doc, &LmAnnotationDocument::shapeReleased, this, &LmMeasureWidget::shapeReleased);
    connect(doc, &LmAnnotationDocument::changed, this, QOverload<>::of(&QWidget::update));
    // An open editor shows the colour and font the shape now has.
    connect(doc, &LmAnnotationDocument::colorChanged, this, [this](LmShape* shape) {
        if (editor && shape == curShape())
            editor->setColor(shape->color);
    });
    connect(doc, &LmAnnotationDocument::fontFamilyChanged, this, [this](LmShape* shape) {
        if (editor && shape == curShape())
            editor->setFontFamily(shape->fontFamily);
    });
    connect(doc, &LmAnnotationDocument::fontSizeChanged, this, [this](LmShape* shape) {
        if (editor && shape == curShape())
            editor->setFontSize(editorPixelSize(shape->fontFamily, shape->fontSize));
    });

    contextMenu = new QMenu(this);
    QAction* copy = new QAction(QStringLiteral("Copy"), this);
    QAction* paste = new QAction(QStringLiteral("Paste"), this);
    connect(copy, &QAction::triggered, this, &LmMeasureWidget::onCopyAction);
    connect(paste, &QAction::triggered, this, &LmMeasureWidget::onPasteAction);
    contextMenu->addAction(copy);
    contextMenu->addAction(paste);
}

LmMeasureWidget::~LmMeasureWidget()
{
    // Nobody listens any more: tearing down must not tell the view anything.
    doc->undoStack()->disconnect(this);
    doc->disconnect(this);
    if (editor) {
        editor->close();
        editor = nullptr;
    }
    delete edits;
    edits = nullptr;
    delete doc;
    doc = nullptr;
}

// --- Document --------------------------------------------------------------------------

const QList<LmShape*>& LmMeasureWidget::shapes() const { return doc->shapes(); }
LmShape* LmMeasureWidget::curShape() const { return doc->curShape(); }
LmPen* LmMeasureWidget::pen() const { return doc->stroke(); }
LmBorder* LmMeasureWidget::border() const { return doc->border(); }
LmSelection* LmMeasureWidget::selection() const { return doc->selection(); }
QUndoStack* LmMeasureWidget::undoStack() const { return doc->undoStack(); }

void LmMeasureWidget::setPictureGeometry(double scale, const QRectF& displayRect)
{
    pictureScale = scale;
    pictureRect = displayRect;
}

void LmMeasureWidget::currentAboutToChange(LmShape* next)
{
    if (pressed && gestureShape && next != gestureShape) {
        // Reached only from inside a step, where no other step may be pushed: the drag
        // stops here, and its buttons do nothing more.
        clearGesture();
        gestureCut = true;
    }
}

void LmMeasureWidget::shapeReleased(LmShape* shape)
{
    if (shape == gestureShape) {
        gestureShape = nullptr;
        ptsBackedUp = false;
    }
}

// --- Edits -----------------------------------------------------------------------------

void LmMeasureWidget::setCurShape(LmShape* shape) { edits->setCurShape(shape); }

void LmMeasureWidget::clearFocus()
{
    if (edits->clearFocus())
        update();
}

void LmMeasureWidget::createShape(eShapeType type, ShapeProperty* prop)
{
    edits->createShape(type, prop);
}
void LmMeasureWidget::addShape(LmShape* shape) { edits->addShape(shape); }
void LmMeasureWidget::removeShape(LmShape* shape) { edits->removeShape(shape); }
QList<LmShape*> LmMeasureWidget::getExifShapes() const { return doc->getExifShapes(); }
void LmMeasureWidget::addExifShapes(QList<LmShape*> list) { doc->addExifShapes(list); }

// --- Undo-side setters -----------------------------------------------------------------

void LmMeasureWidget::_addShape(LmShape* shape) { doc->_addShape(shape); }
void LmMeasureWidget::_insertShape(LmShape* shape, int index) { doc->_insertShape(shape, index); }
void LmMeasureWidget::_removeShape(LmShape* shape) { doc->_removeShape(shape); }
void LmMeasureWidget::_removeAll() { doc->_removeAll(); }
void LmMeasureWidget::_setColor(LmShape* shape, const QColor& color)
{
    doc->_setColor(shape, color);
}
void LmMeasureWidget::_setLineStyle(LmShape* shape, const eLineStyle& style)
{
    doc->_setLineStyle(shape, style);
}
void LmMeasureWidget::_setLineWidth(LmShape* shape, const int& width)
{
    doc->_setLineWidth(shape, width);
}
void LmMeasureWidget::_setFontFamily(LmShape* shape, const eFontType& family)
{
    doc->_setFontFamily(shape, family);
}
void LmMeasureWidget::_setFontSize(LmShape* shape, const int& size)
{
    doc->_setFontSize(shape, size);
}
void LmMeasureWidget::_setText(LmShape* shape, const QString& text) { doc->_setText(shape, text); }
void LmMeasureWidget::_setBorder(const int& style) { doc->_setBorder(style); }
void LmMeasureWidget::_setPts(LmShape* shape, const QList<QPointF>& pts)
{
    doc->_setPts(shape, pts);
}
void LmMeasureWidget::_setLabelOffset(LmShape* shape, const QPointF& offset)
{
    doc->_setLabelOffset(shape, offset);
}

// --- Property setters ------------------------------------------------------------------

void LmMeasureWidget::setColor(const QColor& color) { edits->setValue(eValueColor, color); }
void LmMeasureWidget::setLineStyle(const eLineStyle& style)
{
    edits->setValue(eValueLineStyle, int(style));
}
void LmMeasureWidget::setLineWidth(const int& width) { edits->setValue(eValueLineWidth, width); }
void LmMeasureWidget::setFontFamily(const eFontType& family)
{
    edits->setValue(eValueFontFamily, int(family));
}
void LmMeasureWidget::setFontSize(const int& size) { edits->setValue(eValueFontSize, size); }

void LmMeasureWidget::setText(const QString& text)
{
    closeEditor();
    edits->setValue(eValueText, text);
}

void LmMeasureWidget::setBorder(const int& style) { edits->setValue(eValueBorder, style); }
void LmMeasureWidget::setPts(const QList<QPointF>& pts)
{
    edits->setValue(eValuePts, QVariant::fromValue(pts));
}
void LmMeasureWidget::setLabelOffset(const QPointF& offset)
{
    edits->setValue(eValueLabelOffset, offset);
}

// --- Modes -----------------------------------------------------------------------------

void LmMeasureWidget::undo() { edits->undo(); }
void LmMeasureWidget::redo() { edits->redo(); }
void LmMeasureWidget::setPening(const bool& on) { edits->setPening(on); }
void LmMeasureWidget::setSelection(const bool& on) { edits->setSelection(on); }
bool LmMeasureWidget::penMode() const { return edits->penMode(); }

void LmMeasureWidget::reset(const eResetState& how)
{
    edits->reset(how);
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
    const double s = hasPicture() ? pictureScale : 1.0;
    return qMax(1, LmShape::toInt(painted * s + 0.5));
}

void LmMeasureWidget::editText(const bool& on)
{
    if (!curShape() || curShape()->shapeType != eShapeText)
        return;
    LmText* text = static_cast<LmText*>(curShape());
    if (!on) {
        text->editing = false;
        update();
        if (editor)
            setText(editor->toPlainText());
        return;
    }
    if (editor)
        return;
    text->editing = true;
    editor = new LmTextEditPanel(text->text, this);
    editor->setColor(text->color);
    editor->setFont(LmTextEditPanel::shapeFont(text->fontFamily,
                                                  editorPixelSize(text->fontFamily,
                                                                  text->fontSize)));
    // On the area the shape paints its text in, so the text stays put when the edit ends.
    const QRectF r = text->textArea();
    const double s = hasPicture() ? pictureScale : 0.0;
    const QRectF placed(r.x() * s + pictureRect.x(), r.y() * s + pictureRect.y(),
                        qMax(0.0, r.width() * s), qMax(0.0, r.height() * s));
    const QRect box = placed.toRect();
    editor->setFixedSize(box.size());
    editor->move(box.topLeft());
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    update();
}

void LmMeasureWidget::closeEditor()
{
    if (!editor)
        return;
    LmTextEditPanel* panel = editor;
    editor = nullptr;
    panel->close();
    if (curShape() && curShape()->shapeType == eShapeText)
        static_cast<LmText*>(curShape())->editing = false;
    if (hasFocus() || !focusWidget())
        setFocus(Qt::OtherFocusReason);
}

// --- Mapping ---------------------------------------------------------------------------

bool LmMeasureWidget::hasPicture() const
{
    return pictureScale > 0.0 && std::isfinite(pictureScale);
}

void LmMeasureWidget::screenMapToImage(QPointF& pt)
{
    if (!hasPicture()) {
        pt = QPointF(0, 0); // no picture yet: nothing to map onto
        return;
    }
    const double x = qBound(0.0, pt.x() - pictureRect.x(), qMax(0.0, pictureRect.width()));
    const double y = qBound(0.0, pt.y() - pictureRect.y(), qMax(0.0, pictureRect.height()));
    pt = QPointF(x / pictureScale, y / pictureScale);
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
    // A label is placed while painting; such shapes() repaint the whole canvas.
    if (!shape || (shape->showLabel && shape->selected) || shape == border())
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
    const QRectF shown(pictureRect.x() + r.x() * pictureScale,
                       pictureRect.y() + r.y() * pictureScale,
                       r.width() * pictureScale, r.height() * pictureScale);
    update(shown.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// --- Events ----------------------------------------------------------------------------

void LmMeasureWidget::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (!hasPicture())
        return;
    QPainter painter(this);
    painter.setClipRect(pictureRect, Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(pictureRect.topLeft());
    painter.scale(pictureScale, pictureScale);
    // Shapes wholly outside the part being repainted are left out.
    const QRectF dirty = event->rect();
    const QRectF area((dirty.x() - pictureRect.x()) / pictureScale,
                      (dirty.y() - pictureRect.y()) / pictureScale,
                      dirty.width() / pictureScale, dirty.height() / pictureScale);
    const bool whole = dirty.contains(pictureRect);
    if (pen())
        pen()->paintShape(painter);
    for (LmShape* shape : qAsConst(shapes())) {
        if (!whole) {
            const QRectF reach = paintedRect(shape);
            if (!reach.isNull() && !reach.intersects(area))
                continue;
        }
        shape->paintShape(painter);
    }
    border()->paintShape(painter);
    if (selection())
        selection()->paintShape(painter);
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
        const QList<QAction*> actions = contextMenu->actions();
        actions.at(0)->setEnabled(selection() != nullptr);
        actions.at(1)->setEnabled(!QApplication::clipboard()->image().isNull());
        contextMenu->exec(QCursor::pos());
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

    if (edits->penMode()) {
        if (pen() && curShape() != pen()) {
            // An undo deselected the stroke waiting for this press: draw into a new one,
            // as when none waits.
            doc->setStroke(nullptr);
        }
        if (!pen()) {
            editText(false);
            doc->beginStroke();
        }
        pen()->selected = false;
        pen()->appendPt(pt);
        update();
        return;
    }

    if (curShape()) {
        const int index = curShape()->isResized(pt);
        if (index != -1) {
            handle = index;
            curShape()->backupPts();
            gestureShape = curShape();
            ptsBackedUp = true;
            editText(false);
            return;
        }
        if (curShape()->isLabelMoved(pt)) {
            labelMoving = true;
            curShape()->labelOffsetBackup = curShape()->labelOffset;
            gestureShape = curShape();
            editText(false);
            return;
        }
    }

    if (selection()) {
        if (selection()->isMoved(pt)) {
            // An undo step may have made a listed shape current; the drag must move the
            // selection(), never that shape without an undo step.
            editText(false);
            edits->makeCurrent(selection());
            moving = true;
            gestureShape = selection();
        }
        return;
    }

    if (border()->isMoved(pt)) {
        editText(false);
        edits->makeCurrent(border());
        moving = true;
        gestureShape = border();
        return;
    }

    LmShape* hit = nullptr;
    for (int i = shapes().size() - 1; i >= 0; --i) {
        if (shapes().at(i)->isMoved(pt)) {
            hit = shapes().at(i);
            break;
        }
    }
    if (!hit)
        return;

    if (hit->shapeType == eShapeText && hit == curShape()) {
        LmText* text = static_cast<LmText*>(hit);
        if (!text->editing && text->canEdit(pt)) {
            moving = true;
            gestureShape = hit;
            editText(true);
            return;
        }
    }
    editText(false);
    edits->makeCurrent(hit);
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
    if (gestureShape && gestureShape != curShape())
        endGesture();
    if (!curShape())
        return;
    QPointF pt = event->pos();
    screenMapToImage(pt);
    changed = handle != -1 || moving;
    labelChanged = labelMoving;

    if (edits->penMode()) {
        if (pen() && pressed) {
            // Only the new piece of the stroke needs drawing.
            const QPointF from = pen()->pts.isEmpty() ? pt : pen()->pts.last();
            pen()->appendPt(pt);
            if (!hasPicture()) {
                update();
                return;
            }
            const double s2i = LmMeasureBuffer::instance().screen2img;
            const double reach = qMax(0, pen()->lineWidth) + kPaintReach / s2i;
            updatePictureRect(QRectF(from, pt).normalized().adjusted(-reach, -reach, reach, reach));
        }
        return;
    }

    const QRectF before =
        handle != -1 || labelMoving || moving ? paintedRect(curShape()) : QRectF();
    if (handle != -1) {
        curShape()->resize(handle, pt);
    } else if (labelMoving) {
        curShape()->moveLabel(adjustedOffset(pt - lastPt, curShape()->labelRect));
    } else if (moving) {
        curShape()->move(adjustedOffset(pt - lastPt, curShape()->boundingRect()));
    } else {
        lastPt = pt;
        return;
    }
    if (!labelMoving && curShape()->showLabel)
        curShape()->moveLabel(adjustedOffset(QPointF(0, 0), curShape()->labelRect));
    updateShape(before, curShape());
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
    if (!selection() && !pen() && handle == -1 && !moving && !labelMoving) {
        editText(false);
        edits->deselect();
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

    if (pen()) {
        LmPen* stroke = pen();
        if (stroke->pts.size() > 1) {
            doc->takeStroke();
            stroke->selected = true;
            editText(false);
            edits->addStep(stroke);
            update();
        } else {
            if (curShape() == stroke)
                edits->deselect();
            doc->setStroke(nullptr);
        }
    }

    // Only a gesture that really changed something is an undo step. One that came back
    // (QPointF compares fuzzily) may have summed its moves to a hair off: the saved
    // values go back exactly, so the history's states stay what they were.
    if (owner && owner != selection()) {
        if (labelChanged) {
            if (owner->labelOffset != owner->labelOffsetBackup)
                edits->stepLabelOffset(owner, owner->labelOffset);
            else
                owner->labelOffset = owner->labelOffsetBackup;
        }
        if (changed && backedUp) {
            if (owner->pts != owner->savedPts)
                edits->stepPts(owner, owner->pts);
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
        edits->removeCurrent();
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
    if (selection())
        emit roiSelected(selection()->boundingRect().toRect());
}

void LmMeasureWidget::onPasteAction()
{
    edits->paste(QApplication::clipboard()->image());
}
