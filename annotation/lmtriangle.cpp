#include "annotation/lmtriangle.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// Below this share of |e1|^2 |e2|^2 the edges are taken as parallel: the triangle has
// collapsed onto a line (or a point) and has no inside to hit.
constexpr double kDegenerate = 1e-9;

} // namespace

LmTriangle::LmTriangle() : LmShape(eShapeTriangle, QStringLiteral("TRIANGLE"))
{
    const double h = defaultSize / 2;
    const double cx = centre.x();
    const double cy = centre.y();
    pts = {QPointF(cx, cy - h), QPointF(cx - h, cy + h), QPointF(cx + h, cy + h)};
}

bool LmTriangle::isMoved(const QPointF& p)
{
    if (pts.size() < 3)
        return false;
    const QPointF& p0 = pts.at(0);
    const QPointF& p1 = pts.at(1);
    const QPointF& p2 = pts.at(2);
    const QPointF e2 = p2 - p0;
    const QPointF e1 = p1 - p0;
    const QPointF w = p - p0;
    const double d00 = dotProduct(e2, e2);
    const double d01 = dotProduct(e2, e1);
    const double d11 = dotProduct(e1, e1);
    const double d02 = dotProduct(w, e2);
    const double d12 = dotProduct(w, e1);
    const double denom = d11 * d00 - d01 * d01;
    if (!(denom > kDegenerate * d00 * d11)) {
        // A collapsed triangle still paints as a line; keep it selectable by that line,
        // or it could never be picked again once deselected.
        return pointOnLine(p0, p1, p) || pointOnLine(p1, p2, p) || pointOnLine(p2, p0, p);
    }
    const double u = (d11 * d02 - d01 * d12) / denom;
    const float v = float((d00 * d12 - d01 * d02) / denom);
    return u >= 0 && u <= 1 && v >= 0 && v <= 1 && u + v <= 1;
}

void LmTriangle::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 3)
        return;
    const QPolygonF polygon({pts.at(0), pts.at(1), pts.at(2)});
    painter.drawPolygon(polygon, Qt::OddEvenFill);
}

QPointF LmTriangle::labelRoot()
{
    return pts.isEmpty() ? QPointF(0, 0) : pts.at(0);
}

QStringList LmTriangle::labelStringList()
{
    if (pts.size() < 3)
        return QStringList();
    return {getLabelString(eLabelPerimeter, calcPerimetr(pts.at(0), pts.at(1), pts.at(2))),
            getLabelString(eLabelArea, calcArea(pts.at(0), pts.at(1), pts.at(2)))};
}

double LmTriangle::dotProduct(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double LmTriangle::calcPerimetr(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return calcDistance(a, b) + calcDistance(a, c) + calcDistance(b, c);
}

double LmTriangle::calcArea(const QPointF& a, const QPointF& b, const QPointF& c)
{
    const QPointF ab = b - a;
    const QPointF ac = c - a;
    return std::fabs(ab.x() * ac.y() - ab.y() * ac.x()) / 2;
}
