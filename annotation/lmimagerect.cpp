/*
 * Implements a pasted picture held as four corner points, centred on centre at the picture's own
 * pixel size. It is hit inside its box and resized with its height-to-width ratio kept.
 */
#include "annotation/lmimagerect.h"

#include <QPainter>

#include <cmath>

LmImageRect::LmImageRect(const QImage& picture) : LmShape(eShapeImageRect, QString())
{
    hasColor = false;
    hasLineStyle = false;
    hasLineWidth = false;
    setImage(picture);
}

void LmImageRect::setImage(const QImage& picture)
{
    image = picture;
    if (picture.isNull())
        return;
    const double w = picture.width();
    const double h = picture.height();
    // For a 200 by 100 picture, aspect is 0.5 and the box spans from centre - (100, 50) to centre
    // + (100, 50).
    aspect = h / w;
    const double cx = centre.x();
    const double cy = centre.y();
    pts = {QPointF(cx - w / 2, cy - h / 2), QPointF(cx + w / 2, cy - h / 2),
           QPointF(cx + w / 2, cy + h / 2), QPointF(cx - w / 2, cy + h / 2)};
}

bool LmImageRect::isMoved(const QPointF& p)
{
    if (pts.size() != 4)
        return false;
    return boxHit(pts.at(0), pts.at(2), p);
}

void LmImageRect::resize(int index, const QPointF& v)
{
    if (pts.size() < 4 || index < 0 || index > 3)
        return;
    // A ratio that is not positive and finite falls back to 1 while a corner is dragged.
    dragCorner(pts, index, v, aspect > 0 && std::isfinite(aspect) ? aspect : 1.0);
}

void LmImageRect::paintShapeContent(QPainter& painter)
{
    if (image.isNull() || pts.isEmpty())
        return;
    painter.drawImage(boundingRect(), image, QRectF(0, 0, image.width(), image.height()));
}
