/*
 * Implements a circle kept as a centre point and one rim point, with the radius always derived
 * from their distance. That radius drives the hit tests, the box it paints in, the label anchor at
 * the top of the rim and the diameter, perimeter and area label. Every method returns a neutral
 * result while fewer than two points are set.
 */
#include "annotation/lmcircle.h"

#include <QPainter>

#include <cmath>

LmCircle::LmCircle() : LmShape(eShapeCircle, QStringLiteral("CIRCLE"))
{
    // Starts with radius defaultSize / 2 about centre, with the rim handle to the right of it.
    pts = {centre, QPointF(centre.x() + defaultSize / 2, centre.y())};
}

double LmCircle::radius() const
{
    return calcDistance(pts.at(0), pts.at(1));
}

int LmCircle::isResized(const QPointF& p)
{
    if (pts.size() < 2)
        return -1;
    // Only the rim point is a handle, so a hit near it returns 1, and any other point returns -1.
    return calcDistance(p, pts.at(1)) < handleRadius() + tolerance() ? 1 : -1;
}

bool LmCircle::isMoved(const QPointF& p)
{
    if (pts.size() < 2)
        return false;
    return calcDistance(p, pts.at(0)) < radius() + tolerance();
}

void LmCircle::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 2)
        return;
    painter.drawEllipse(boundingRect());
}

QRectF LmCircle::boundingRect()
{
    if (pts.size() < 2)
        return LmShape::boundingRect();
    const double r = radius();
    const QPointF& c = pts.at(0);
    return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
}

QPointF LmCircle::labelRoot()
{
    if (pts.size() < 2)
        return QPointF(0, 0);
    return QPointF(pts.at(0).x(), pts.at(0).y() - radius());
}

QStringList LmCircle::labelStringList()
{
    if (pts.size() < 2)
        return QStringList();
    const double r = radius();
    return {getLabelString(eLabelDiameter, 2 * r), getLabelString(eLabelPerimeter, 2 * M_PI * r),
            getLabelString(eLabelArea, M_PI * r * r)};
}
