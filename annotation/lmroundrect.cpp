/*
 * Paints a rectangle with rounded corners whose radius is the pen width plus ten screen pixels,
 * converted to picture pixels at paint time.
 */
#include "annotation/lmroundrect.h"

#include <QPainter>

namespace {

constexpr double kCornerExtra = 10.0; // screen pixels beyond the line width

} // namespace

LmRoundRect::LmRoundRect()
{
    shapeType = eShapeRoundRect;
    title = QStringLiteral("ROUNDRECT");
}

void LmRoundRect::paintShapeContent(QPainter& painter)
{
    if (!hasBox())
        return;
    const int radius = toInt((painter.pen().width() + kCornerExtra) / screen2img());
    painter.drawRoundedRect(boundingRect(), radius, radius, Qt::AbsoluteSize);
}
