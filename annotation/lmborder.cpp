#include "annotation/lmborder.h"

#include "annotation/lmmeasurebuffer.h"
#include "app/maploader.h"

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
    static const Qt::BrushStyle brushes[] = {
        Qt::NoBrush,        Qt::SolidPattern,   Qt::Dense2Pattern, Qt::Dense3Pattern,
        Qt::Dense4Pattern,  Qt::Dense5Pattern,  Qt::Dense6Pattern, Qt::BDiagPattern,
        Qt::FDiagPattern,   Qt::DiagCrossPattern};
    borderStyle = style;
    if (style >= eBorderNone && style <= eBorderDiagCross)
        brushStyle = brushes[style];
}

double LmBorder::bandWidth() const
{
    return lineWidth / screen2img();
}

QPainterPath LmBorder::band() const
{
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    const double b = bandWidth();
    QPainterPath outer;
    outer.addRect(QRectF(0, 0, buffer.imgW, buffer.imgH));
    QPainterPath inner;
    inner.addRect(QRectF(b, b, buffer.imgW - 2 * b, buffer.imgH - 2 * b));
    return outer.subtracted(inner);
}

int LmBorder::isResized(const QPointF&)
{
    return -1;
}

bool LmBorder::isMoved(const QPointF& p)
{
    return band().contains(p);
}

void LmBorder::paintShapeContent(QPainter& painter)
{
    if (borderStyle == eBorderNone)
        return;
    painter.fillPath(band(), QBrush(color, brushStyle));
}
