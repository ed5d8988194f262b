#include "annotation/lmpen.h"

#include "core/maploader.h"

#include <QPainter>

#include <cmath>

LmPen::LmPen() : LmShape(eShapePen, MapLoader::instance().value("id_mb_pen").toUpper())
{
}

void LmPen::appendPt(const QPointF& p)
{
    pts.append(p);
}

QRectF LmPen::boundingRect()
{
    return LmShape::boundingRect();
}

QList<QPointF> LmPen::corners()
{
    const QRectF b = boundingRect();
    return {b.topLeft(), QPointF(b.x() + b.width(), b.y()),
            QPointF(b.x() + b.width(), b.y() + b.height()), QPointF(b.x(), b.y() + b.height())};
}

int LmPen::isResized(const QPointF& p)
{
    if (pts.isEmpty())
        return -1;
    const QList<QPointF> c = corners();
    const double reach = handleRadius() + tolerance();
    for (int index : {0, 1, 3, 2}) {
        if (calcDistance(c.at(index), p) < reach)
            return index;
    }
    return -1;
}

bool LmPen::isMoved(const QPointF& p)
{
    if (pts.isEmpty())
        return false;
    const QRectF b = boundingRect();
    const double t = tolerance();
    return QRectF(b.x() - t, b.y() - t, b.width() + 2 * t, b.height() + 2 * t).contains(p);
}

void LmPen::resize(int index, const QPointF& v)
{
    if (pts.isEmpty() || index < 0 || index > 3)
        return;
    const QRectF b = boundingRect();
    const double left = b.x();
    const double top = b.y();
    const double right = b.x() + b.width();
    const double bottom = b.y() + b.height();
    const double w = b.width();
    const double h = b.height();

    QPointF anchor;
    bool xSide = false;
    bool ySide = false;
    switch (index) {
    case 0: anchor = QPointF(right, bottom); xSide = v.x() < right; ySide = v.y() < bottom; break;
    case 1: anchor = QPointF(left, bottom); xSide = v.x() > left; ySide = v.y() < bottom; break;
    case 2: anchor = QPointF(left, top); xSide = v.x() > left; ySide = v.y() > top; break;
    case 3: anchor = QPointF(right, top); xSide = v.x() < right; ySide = v.y() > top; break;
    }
    // An axis along which the stroke has no extent cannot be scaled: it keeps its
    // coordinates and does not take part in the side check, so a straight horizontal or
    // vertical stroke still scales along its length.
    const bool scaleX = w > 0;
    const bool scaleY = h > 0;
    if ((scaleX && !xSide) || (scaleY && !ySide) || (!scaleX && !scaleY))
        return;
    // Each sample's share of the box (0 to 1) times the new size: dividing first keeps a
    // box of any thinness from overflowing.
    const double sx = std::fabs(v.x() - anchor.x());
    const double sy = std::fabs(v.y() - anchor.y());
    for (QPointF& q : pts) {
        const double x = scaleX ? anchor.x() + (q.x() - anchor.x()) / w * sx : q.x();
        const double y = scaleY ? anchor.y() + (q.y() - anchor.y()) / h * sy : q.y();
        q = QPointF(x, y);
    }
}

void LmPen::paintShapeContent(QPainter& painter)
{
    if (pts.isEmpty())
        return;
    // Each segment is a subpath of its own: no joins between samples, and a dash pattern
    // restarts at every sample.
    QPainterPath stroke;
    stroke.moveTo(pts.first());
    for (int i = 1; i < pts.size(); ++i) {
        stroke.lineTo(pts.at(i));
        stroke.moveTo(pts.at(i));
    }
    path = stroke;
    painter.drawPath(path);
}

void LmPen::paintShapeMark(QPainter& painter)
{
    if (pts.isEmpty())
        return;
    const QList<QPointF> c = corners();
    paintHandles(painter, {c.at(0), c.at(1), c.at(3), c.at(2)});
}
