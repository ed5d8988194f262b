/*
 * Implements the frame band along the picture's edges. Its width and its brush come from lineWidth
 * and the stored pattern number, and its shape, hit test and painting all come from
 * LmBorderPattern.
 */
#include "annotation/lmborder.h"

#include "annotation/lmmeasurebuffer.h"
#include "core/lmborderpattern.h"
#include "core/maploader.h"

#include <QPainter>

namespace {

constexpr int kBandWidth = 6; // screen pixels

} // namespace

LmBorder::LmBorder() : LmShape(eShapeBorder, MapLoader::instance().value("id_mb_border").toUpper())
{
    hasLineStyle = false;
    lineWidth = kBandWidth;
}

void LmBorder::setBorderStyle(const eBorderStyle& style)
{
    // The number is always stored, but a number outside the pattern range keeps the previous
    // brush.
    borderStyle = style;
    if (LmBorderPattern::isPattern(style))
        brushStyle = LmBorderPattern::brushStyle(style);
}

double LmBorder::bandWidth() const
{
    // Converts screen pixels to picture pixels: lineWidth 6 at screen2img 0.5 gives a band 12
    // picture pixels wide.
    return lineWidth / screen2img();
}

QPainterPath LmBorder::band() const
{
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    return LmBorderPattern::band(QSizeF(buffer.imgW, buffer.imgH), bandWidth());
}

int LmBorder::isResized(const QPointF&)
{
    // The band has no handles, so a press never resizes it.
    return -1;
}

bool LmBorder::isMoved(const QPointF& p)
{
    // A press counts as a hit only inside the band itself, never in the picture area it encloses.
    return band().contains(p);
}

void LmBorder::paintShapeContent(QPainter& painter)
{
    if (borderStyle == eBorderNone)
        return;
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    LmBorderPattern::paint(painter, QSizeF(buffer.imgW, buffer.imgH), bandWidth(), color, brushStyle);
}
