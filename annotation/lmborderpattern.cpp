/*
 * Maps stored pattern numbers to Qt brushes and builds the band as a picture rectangle minus an
 * inner rectangle inset by the width.
 */
#include "annotation/lmborderpattern.h"

#include <QPainter>

namespace {

// Indexed by the stored pattern number; the order is part of the saved shape lists.
const Qt::BrushStyle kBrushes[LmBorderPattern::kCount] = {
    Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense2Pattern, Qt::Dense3Pattern,
    Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::BDiagPattern,
    Qt::FDiagPattern,  Qt::DiagCrossPattern};

} // namespace

bool LmBorderPattern::isPattern(int style)
{
    // Accepts exactly 0 to 9, the indexes of kBrushes.
    return style >= 0 && style < kCount;
}

Qt::BrushStyle LmBorderPattern::brushStyle(int style)
{
    // The range check keeps any stored number from indexing past the table.
    return isPattern(style) ? kBrushes[style] : Qt::NoBrush;
}

QPainterPath LmBorderPattern::band(const QSizeF& picture, double width)
{
    QPainterPath outer;
    outer.addRect(QRectF(QPointF(0, 0), picture));
    QPainterPath inner;
    // For a 100x80 picture and width 10 the inner rect is (10,10,80,60), leaving a band 10 wide on
    // each side.
    inner.addRect(QRectF(width, width, picture.width() - 2 * width, picture.height() - 2 * width));
    return outer.subtracted(inner);
}

void LmBorderPattern::paint(QPainter& painter, const QSizeF& picture, double width,
                            const QColor& color, Qt::BrushStyle brush)
{
    // The band is filled, not stroked, so the pattern covers its whole width in the given colour.
    painter.fillPath(band(picture, width), QBrush(color, brush));
}
