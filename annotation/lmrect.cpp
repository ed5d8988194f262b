/*
 * Holds a rectangle as eight points, all rebuilt by setBox from four edges, so dragging any handle
 * changes only edges and the edge middles always stay centred. The box may turn inside out, which
 * painting normalises and the labels undo with absolute sizes.
 */
#include "annotation/lmrect.h"

#include <QPainter>

#include <cmath>

LmRect::LmRect() : LmShape(eShapeRect, QStringLiteral("RECTANGLE"))
{
    const double s = defaultSize;
    // The box is twice defaultSize wide and defaultSize tall, centred on the picture.
    setBox(centre.x() - s, centre.y() - s / 2, centre.x() + s, centre.y() + s / 2);
}

void LmRect::setBox(double left, double top, double right, double bottom)
{
    const double midX = (left + right) / 2;
    const double midY = (top + bottom) / 2;
    pts = {QPointF(left, top),    QPointF(right, top),  QPointF(right, bottom),
           QPointF(left, bottom), QPointF(left, midY),  QPointF(midX, top),
           QPointF(right, midY),  QPointF(midX, bottom)};
}

QRectF LmRect::cornerRect() const
{
    return QRectF(pts.at(0), pts.at(2)).normalized();
}

bool LmRect::isMoved(const QPointF& p)
{
    if (!hasBox())
        return false;
    return boxHit(pts.at(0), pts.at(2), p);
}

void LmRect::resize(int index, const QPointF& v)
{
    if (!hasBox() || index < 0 || index >= kPointCount)
        return;
    // Only corners 0 and 2 are read, because together they hold all four edges.
    double left = pts.at(0).x();
    double top = pts.at(0).y();
    double right = pts.at(2).x();
    double bottom = pts.at(2).y();
    switch (index) {
    case 0: left = v.x(); top = v.y(); break;
    case 1: right = v.x(); top = v.y(); break;
    case 2: right = v.x(); bottom = v.y(); break;
    case 3: left = v.x(); bottom = v.y(); break;
    case 4: left = v.x(); break;
    case 5: top = v.y(); break;
    case 6: right = v.x(); break;
    case 7: bottom = v.y(); break;
    }
    setBox(left, top, right, bottom);
}

void LmRect::paintShapeContent(QPainter& painter)
{
    if (!hasBox())
        return;
    painter.drawRect(cornerRect());
}

QPointF LmRect::labelRoot()
{
    if (!hasBox())
        return QPointF(0, 0);
    return pts.at(5);
}

QStringList LmRect::labelStringList()
{
    if (!hasBox())
        return QStringList();
    // Sizes are measured between the middle handles with fabs, so a flipped box still reports
    // positive sizes; e.g. 200 by 100 gives perimeter 600 and area 20000.
    const double w = std::fabs(pts.at(4).x() - pts.at(6).x());
    const double h = std::fabs(pts.at(5).y() - pts.at(7).y());
    return {getLabelString(eLabelWidth, w), getLabelString(eLabelHeight, h),
            getLabelString(eLabelPerimeter, 2 * (w + h)), getLabelString(eLabelArea, w * h)};
}
