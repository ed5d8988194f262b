/*
 * Draws and measures an axis-aligned square held as four corner points. The constructor centres a
 * default-sized square. Hit testing, painting and the bounding box use the diagonal corners 0 and
 * 2. The label reports width, perimeter and area from the top edge. Every method first checks
 * hasCorners, so a shape with too few points draws and reports nothing.
 */
#include "annotation/lmsquare.h"

#include <QPainter>

#include <cmath>

LmSquare::LmSquare() : LmShape(eShapeSquare, QStringLiteral("SQUARE"))
{
    // Corners sit half the default side from the centre, in the header's order.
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
    // Any press inside the box spanned by the diagonal corners picks the square.
    return boxHit(pts.at(0), pts.at(2), p);
}

void LmSquare::resize(int index, const QPointF& v)
{
    if (!hasCorners() || index < 0 || index >= kPointCount)
        return;
    // The side is the smaller of the mouse's two distances from the opposite corner.
    dragCorner(pts, index, v, 1.0);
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
    // normalized keeps the size positive whatever order the corners are in.
    return QRectF(pts.at(0), pts.at(2)).normalized();
}

QPointF LmSquare::labelRoot()
{
    if (!hasCorners())
        return QPointF(0, 0);
    // The label hangs from the middle of the top edge.
    return (pts.at(0) + pts.at(1)) / 2;
}

QStringList LmSquare::labelStringList()
{
    if (!hasCorners())
        return QStringList();
    // Side from the top edge: w = 10 gives perimeter 40 and area 100.
    const double w = std::fabs(pts.at(0).x() - pts.at(1).x());
    return {getLabelString(eLabelWidth, w), getLabelString(eLabelPerimeter, 4 * w),
            getLabelString(eLabelArea, w * w)};
}
