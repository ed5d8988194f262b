/*
 * Canvas that draws and edits annotations over a picture. It owns an annotation session and takes
 * three things from it: the document (shapes, undo stack, pen, border, selection), the editor that
 * turns property and shape changes into edits, and the gesture handler that turns mouse input into
 * edits and repaint requests. Most public methods forward to one of these, and the underscored
 * setters go straight to the document. The widget itself paints, maps events to picture
 * coordinates, shows a copy and paste menu, and opens a text panel when the session begins a text
 * edit, committing it when the session ends one.
 */
#include "annotation/lmmeasurewidget.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmannotationsession.h"
#include "annotation/lmborder.h"
#include "annotation/lmcanvasgesture.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmtext.h"
#include "annotation/lmtexteditpanel.h"
#include "core/globals.h"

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

// editorPixelSize clamps to this bound so the panel's font stays within the same limit as the
// painted text.
constexpr int kMaxFontPixels = 4096;  // the text shape's own clamp

} // namespace

// doc, edits and gesture are read from annotations in the initialiser list. This relies on
// annotations being declared before them in the class, since members initialise in declaration
// order.
LmMeasureWidget::LmMeasureWidget(QWidget* parent)
    : QWidget(parent),
      annotations(new LmAnnotationSession(this)),
      doc(annotations->document()),
      edits(annotations->editor()),
      gesture(annotations->gesture())
{
    // Mouse tracking passes button-less moves to the gesture handler as well as drags.
    setAttribute(Qt::WA_MouseTracking);
    // Strong focus lets the canvas take keyboard focus, which the copy, paste and Backspace keys
    // in keyPressEvent need.
    setFocusPolicy(Qt::StrongFocus);

    connect(doc->undoStack(), &QUndoStack::canUndoChanged, this, &LmMeasureWidget::canUndoChanged);
    connect(doc->undoStack(), &QUndoStack::canRedoChanged, this, &LmMeasureWidget::canRedoChanged);
    connect(doc, &LmAnnotationDocument::currentChanged, this, &LmMeasureWidget::shapeSelected);
    connect(annotations, &LmAnnotationSession::textEditBegun, this, &LmMeasureWidget::openEditor);
    connect(annotations, &LmAnnotationSession::textEditEnded, this, &LmMeasureWidget::commitEditor);
    connect(annotations, &LmAnnotationSession::textEditAbandoned, this,
            &LmMeasureWidget::closeEditor);
    // QOverload selects the argument-less update(), which repaints the whole widget on any
    // document change.
    connect(doc, &LmAnnotationDocument::changed, this, QOverload<>::of(&QWidget::update));
    // An open editor shows the colour and font the shape now has.
    connect(doc, &LmAnnotationDocument::colorChanged, this, [this](LmShape* shape) {
        // Only the shape under edit touches the panel; changes to other shapes leave it alone.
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

    // mousePressEvent enables or disables the actions by position, so Copy must stay first and
    // Paste second.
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
    annotations->disconnect(this);
    // The panel is closed only after all connections are cut, so closing it cannot reach a slot of
    // this widget.
    if (editor) {
        editor->close();
        editor = nullptr;
    }
    // These pointers came from the session, so they are cleared before it is deleted.
    gesture = nullptr;
    edits = nullptr;
    doc = nullptr;
    // Deleting a child QObject takes it out of this widget's children, so the QWidget destructor
    // does not delete it again.
    delete annotations;
    annotations = nullptr;
}

// --- Document --------------------------------------------------------------------------

const QList<LmShape*>& LmMeasureWidget::shapes() const { return doc->shapes(); }
LmShape* LmMeasureWidget::curShape() const { return doc->curShape(); }
LmPen* LmMeasureWidget::pen() const { return doc->stroke(); }
LmBorder* LmMeasureWidget::border() const { return doc->border(); }
LmSelection* LmMeasureWidget::selection() const { return doc->selection(); }
QUndoStack* LmMeasureWidget::undoStack() const { return doc->undoStack(); }

double LmMeasureWidget::scale() const { return annotations->scale(); }
const QRectF& LmMeasureWidget::displayRect() const { return annotations->displayRect(); }

void LmMeasureWidget::setPictureGeometry(double scale, const QRectF& displayRect)
{
    annotations->setPictureGeometry(scale, displayRect);
}

// --- Edits -----------------------------------------------------------------------------

void LmMeasureWidget::setCurShape(LmShape* shape) { edits->setCurShape(shape); }

void LmMeasureWidget::clearFocus()
{
    // The editor reports whether clearing changed anything, and a repaint follows only then.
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
    // commitEditor reads the panel's text into the argument before this runs, so closing the panel
    // here does not lose it; the text then goes in as an editor value.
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
    // Without a picture the view scale counts as 1.
    const double s = hasPicture() ? scale() : 1.0;
    return qMax(1, LmShape::toInt(painted * s + 0.5));
}

void LmMeasureWidget::editText(const bool& on)
{
    // The session answers with textEditBegun or textEditEnded, which the constructor wires to
    // openEditor and commitEditor.
    if (on)
        annotations->beginTextEdit();
    else
        annotations->endTextEdit();
}

void LmMeasureWidget::commitEditor()
{
    // The canvas repaints whether or not a panel is open; the panel's text goes in only when one
    // is.
    update();
    if (editor)
        setText(editor->toPlainText());
}

void LmMeasureWidget::openEditor(LmText* text)
{
    // Only one panel exists at a time; a second begin leaves the open one as it is.
    if (editor)
        return;
    editor = new LmTextEditPanel(text->text, this);
    editor->setColor(text->color);
    editor->setFont(LmTextEditPanel::shapeFont(text->fontFamily,
                                                  editorPixelSize(text->fontFamily,
                                                                  text->fontSize)));
    // On the area the shape paints its text in, so the text stays put when the edit ends.
    const QRectF r = text->textArea();
    // Picture to widget mapping: scale, then offset by the display rectangle. For example, a text
    // area at (100, 50) sized 200 by 40, at scale 0.5 with the display at (10, 20), becomes (60,
    // 45) sized 100 by 20. Without a picture s is 0 and the box shrinks to nothing at the display
    // corner.
    const double s = hasPicture() ? scale() : 0.0;
    const QRectF placed(r.x() * s + displayRect().x(), r.y() * s + displayRect().y(),
                        qMax(0.0, r.width() * s), qMax(0.0, r.height() * s));
    const QRect box = placed.toRect();
    editor->setFixedSize(box.size());
    editor->move(box.topLeft());
    editor->show();
    // The focus moves to the panel so that typed keys edit the text instead of reaching
    // keyPressEvent.
    editor->setFocus(Qt::OtherFocusReason);
    update();
}

void LmMeasureWidget::closeEditor()
{
    if (!editor)
        return;
    LmTextEditPanel* panel = editor;
    // editor is cleared before close(), so anything that reaches closeEditor or commitEditor while
    // the panel closes finds no panel.
    editor = nullptr;
    panel->close();
    // This clears the editing flag only when the current shape is a text shape.
    if (curShape() && curShape()->shapeType == eShapeText)
        static_cast<LmText*>(curShape())->editing = false;
    // The canvas takes the focus back when it already has it or when none of its children hold it,
    // so its key handling works again; focus held by another child stays there.
    if (hasFocus() || !focusWidget())
        setFocus(Qt::OtherFocusReason);
}

// --- Mapping ---------------------------------------------------------------------------

bool LmMeasureWidget::hasPicture() const { return annotations->hasPicture(); }

void LmMeasureWidget::screenMapToImage(QPointF& pt) { pt = annotations->toPicture(pt); }

QPointF LmMeasureWidget::adjustedOffset(const QPointF& d, const QRectF& r)
{
    return LmCanvasGesture::adjustedOffset(d, r);
}

// --- Repainting ------------------------------------------------------------------------

void LmMeasureWidget::repaintFor(const LmCanvasGesture::Asks& asks)
{
    // The whole widget repaints when asked to, or when there is a rectangle but no picture to map
    // it through; otherwise only the mapped rectangle repaints.
    if (asks.repaintAll || (!asks.repaint.isNull() && !hasPicture()))
        update();
    else if (!asks.repaint.isNull())
        updatePictureRect(asks.repaint);
}

void LmMeasureWidget::updatePictureRect(const QRectF& r)
{
    // The rectangle grows by one pixel on each side, so antialiased edges that spill past the
    // rounded rectangle are repainted too.
    update(annotations->toView(r).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// --- Events ----------------------------------------------------------------------------

void LmMeasureWidget::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (!hasPicture())
        return;
    const double pictureScale = scale();
    const QRectF& pictureRect = displayRect();
    QPainter painter(this);
    painter.setClipRect(pictureRect, Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Translating, then scaling, lets shapes paint in picture coordinates: the point (x, y) lands
    // at the display corner plus the scale times (x, y).
    painter.translate(pictureRect.topLeft());
    painter.scale(pictureScale, pictureScale);
    // Shapes wholly outside the part being repainted are left out.
    const QRectF dirty = event->rect();
    // The dirty rectangle goes back into picture coordinates. For example, with dirty x 110,
    // display x 10 and scale 0.5, area x is 200.
    const QRectF area((dirty.x() - pictureRect.x()) / pictureScale,
                      (dirty.y() - pictureRect.y()) / pictureScale,
                      dirty.width() / pictureScale, dirty.height() / pictureScale);
    // When the dirty part covers the whole picture, the per-shape reach test is skipped.
    const bool whole = dirty.contains(pictureRect);
    if (pen())
        pen()->paintShape(painter);
    for (LmShape* shape : qAsConst(shapes())) {
        if (!whole) {
            const QRectF reach = LmCanvasGesture::paintedRect(shape, border());
            // A null reach gives no extent to test, so that shape is always painted.
            if (!reach.isNull() && !reach.intersects(area))
                continue;
        }
        shape->paintShape(painter);
    }
    // Paint order sets stacking: pen stroke, then shapes, then border, then selection on top.
    border()->paintShape(painter);
    if (selection())
        selection()->paintShape(painter);
}

QPointF LmMeasureWidget::mapped(QMouseEvent* event)
{
    QPointF pt = event->pos();
    screenMapToImage(pt);
    return pt;
}

void LmMeasureWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The gesture handler gets the button that changed as well as all the buttons held.
    const LmCanvasGesture::Asks asks = gesture->press(mapped(event), event->button(),
                                                      event->buttons());
    if (asks.menu) {
        const QList<QAction*> actions = contextMenu->actions();
        // Copy is enabled only when there is a selection and Paste only when the clipboard holds
        // an image. exec blocks until the menu closes, and no repaint follows.
        actions.at(0)->setEnabled(selection() != nullptr);
        actions.at(1)->setEnabled(!QApplication::clipboard()->image().isNull());
        contextMenu->exec(QCursor::pos());
        return;
    }
    repaintFor(asks);
}

void LmMeasureWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    repaintFor(gesture->move(mapped(event), event->buttons()));
}

void LmMeasureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release passes only the buttons still held, not a position.
    repaintFor(gesture->release(event->buttons()));
}

void LmMeasureWidget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // The modifiers must be exactly Control, so Ctrl+Shift+C is ignored, while Backspace removes
    // the current shape whatever modifiers are held.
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
    // Restores the arrow in case a gesture changed the cursor while hovering.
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
