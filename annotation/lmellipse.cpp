/*
 * Draws the ellipse inscribed in the rectangle shape's box; everything else comes from the
 * rectangle.
 */
#include "annotation/lmellipse.h"

#include <QPainter>

LmEllipse::LmEllipse()
{
    shapeType = eShapeEllipse;
    title = QStringLiteral("ELLIPSE");
}

void LmEllipse::paintShapeContent(QPainter& painter)
{
    if (!hasBox())
        return;
    painter.drawEllipse(cornerRect());
}
