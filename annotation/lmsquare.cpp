#include "annotation/lmsquare.h"

#include <QPainter>

#include <cmath>

LmSquare::LmSquare() : LmShape(eShapeSquare, QStringLiteral("SQUARE"))
{
    const double h = defaultSize / 2;
    const double cx = centre.x();
    const double cy = centre.y();
    pts = {QPointF(cx - h, cy - h), QPointF(cx + h, cy - h), QPointF(cx + h, cy + h),
           QPointF(cx - h, cy + h)};
}

bool LmSquare::isMoved(const QPointF& p)
{
    if (!hasCorners())
        return false;
    return boxHit(pts.at(0), pts.at(2), p);
}

void LmSquare::placeCorner(int index, const QPointF& corner)
{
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

void LmSquare::resize(int index, const QPointF& v)
{
    if (!hasCorners() || index < 0 || index >= kPointCount)
        return;
    // The opposite corner stays; the side is the smaller of the two distances.
    const QPointF o = pts.at((index + 2) % 4);
    const double dx = std::fabs(v.x() - o.x());
    const double dy = std::fabs(v.y() - o.y());
    QPointF corner;
    if (dy <= dx)
        corner = QPointF(o.x() < v.x() ? o.x() + dy : o.x() - dy, v.y());
    else
        corner = QPointF(v.x(), o.y() < v.y() ? o.y() + dx : o.y() - dx);
    placeCorner(index, corner);
}

void LmSquare::paintShapeContent(QPainter& painter)
{
    if (!hasCorners())
        return;
    painter.drawRect(boundingRect());
}

QRectF LmSquare::boundingRect()
{
    if (!hasCorners())
        return LmShape::boundingRect();
    return QRectF(pts.at(0), pts.at(2)).normalized();
}

QPointF LmSquare::labelRoot()
{
    if (!hasCorners())
        return QPointF(0, 0);
    return (pts.at(0) + pts.at(1)) / 2;
}

QStringList LmSquare::labelStringList()
{
    if (!hasCorners())
        return QStringList();
    const double w = std::fabs(pts.at(0).x() - pts.at(1).x());
    return {getLabelString(eLabelWidth, w), getLabelString(eLabelPerimeter, 4 * w),
            getLabelString(eLabelArea, w * w)};
}
