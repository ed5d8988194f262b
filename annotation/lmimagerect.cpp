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
    const QPointF o = pts.at((index + 2) % 4);
    const double dx = std::fabs(v.x() - o.x());
    const double dy = std::fabs(v.y() - o.y());
    const double a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0;
    QPointF corner;
    // dy / dx <= a, written without the division so no horizontal movement is no problem.
    if (dy <= a * dx)
        corner = QPointF(o.x() < v.x() ? o.x() + dy / a : o.x() - dy / a, v.y());
    else
        corner = QPointF(v.x(), o.y() < v.y() ? o.y() + a * dx : o.y() - a * dx);
    pts[index] = corner;
    const int before = (index + 3) % 4;
    const int after = (index + 1) % 4;
    if (index == 0 || index == 2) {
        pts[before].setX(corner.x());
        pts[after].setY(corner.y());
    } else {
        pts[before].setY(corner.y());
        pts[after].setX(corner.x());
    }
}

void LmImageRect::paintShapeContent(QPainter& painter)
{
    if (image.isNull() || pts.isEmpty())
        return;
    painter.drawImage(boundingRect(), image, QRectF(0, 0, image.width(), image.height()));
}
