/*
 * Bundles one picture's document, editor and mouse gesture, and wires the editor's and gesture's
 * signals to the session's in-place text editing. It also keeps where the picture lies in the
 * view, which toPicture and toView use to map points and rects between the two spaces. Each of the
 * three parts is handed the one made before it, so they are created in the order document, editor,
 * gesture.
 */
#include "annotation/lmannotationsession.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmcanvasgesture.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmtext.h"

#include <QSize>

#include <cmath>

LmAnnotationSession::LmAnnotationSession(QObject* parent)
    : QObject(parent),
      doc(new LmAnnotationDocument(this)),
      edits(new LmAnnotationEditor(doc, this)),
      mouse(new LmCanvasGesture(edits, this))
{
    // The editor asks the text edit to end before an edit, the gesture asks for one to begin on a
    // second press on the current text, and a list change abandons it without any step.
    connect(edits, &LmAnnotationEditor::textEditMustEnd, this, &LmAnnotationSession::endTextEdit);
    connect(mouse, &LmCanvasGesture::textEditRequested, this,
            &LmAnnotationSession::beginTextEdit);
    connect(doc, &LmAnnotationDocument::listAboutToChange, this,
            &LmAnnotationSession::abandonTextEdit);
}

LmAnnotationSession::~LmAnnotationSession()
{
    // Cutting the document's connections first keeps abandonTextEdit from running while the
    // session's parts are deleted.
    doc->disconnect(this);
    // The gesture refers to the editor and the document, and the editor to the document, so each
    // is deleted before what it points at.
    delete mouse;
    mouse = nullptr;
    delete edits;
    edits = nullptr;
    delete doc;
    doc = nullptr;
}

// --- Picture ---------------------------------------------------------------------------

void LmAnnotationSession::setPicture(const QSize& size, double screen2img)
{
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    buffer.imgW = size.width();
    buffer.imgH = size.height();
    buffer.setScreen2img(screen2img);
}

void LmAnnotationSession::setPictureGeometry(double scale, const QRectF& displayRect)
{
    pictureScale = scale;
    pictureRect = displayRect;
}

bool LmAnnotationSession::hasPicture() const
{
    // Zero, negative, infinite and NaN scales are all refused, so toPicture only ever divides by a
    // positive finite number.
    return pictureScale > 0.0 && std::isfinite(pictureScale);
}

QPointF LmAnnotationSession::toPicture(const QPointF& p) const
{
    if (!hasPicture())
        return QPointF(0, 0); // no picture yet: nothing to map onto
    // Each coordinate is clamped to the picture's displayed extent before scaling: with the rect
    // at (10,20) sized 200x100 and scale 2, view point (110,300) gives (100,100) and then picture
    // point (50,50). A negative width or height clamps to the edge.
    const double x = qBound(0.0, p.x() - pictureRect.x(), qMax(0.0, pictureRect.width()));
    const double y = qBound(0.0, p.y() - pictureRect.y(), qMax(0.0, pictureRect.height()));
    return QPointF(x / pictureScale, y / pictureScale);
}

QRectF LmAnnotationSession::toView(const QRectF& r) const
{
    // Unlike toPicture this applies no clamping and no scale check.
    return QRectF(pictureRect.x() + r.x() * pictureScale, pictureRect.y() + r.y() * pictureScale,
                  r.width() * pictureScale, r.height() * pictureScale);
}

// --- Text editing ----------------------------------------------------------------------

LmText* LmAnnotationSession::currentText() const
{
    LmShape* cur = doc->curShape();
    // Only a text shape is cast; any other current shape, or none, gives null, so the edit slots
    // then do nothing.
    return cur && cur->shapeType == eShapeText ? static_cast<LmText*>(cur) : nullptr;
}

void LmAnnotationSession::beginTextEdit()
{
    if (LmText* text = currentText()) {
        text->editing = true;
        emit textEditBegun(text);
    }
}

void LmAnnotationSession::endTextEdit()
{
    if (LmText* text = currentText()) {
        text->editing = false;
        emit textEditEnded(text);
    }
}

void LmAnnotationSession::abandonTextEdit()
{
    if (LmText* text = currentText())
        text->editing = false;
    // Emitted even when no text is current, so an open view editor always closes.
    emit textEditAbandoned();
}

// --- Labels ----------------------------------------------------------------------------

void LmAnnotationSession::placeLabels()
{
    // Places the stroke in progress, every listed shape, the band and the region selection.
    if (doc->stroke())
        doc->stroke()->placeLabel();
    for (LmShape* shape : doc->shapes())
        shape->placeLabel();
    doc->border()->placeLabel();
    if (doc->selection())
        doc->selection()->placeLabel();
}
