#include "annotation/lmarrow.h"

#include "core/maploader.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kHeadLength = 12.0; // screen pixels back along the shaft
constexpr double kHeadRatio = 1.5;   // length over half-width

} // namespace

LmArrow::LmArrow()
{
    shapeType = eShapeArrow;
    title = MapLoader::instance().value("id_mb_arrow").toUpper();
}

void LmArrow::calcExtraPts(const QPointF& head, const QPointF& tail)
{
    const double length = kHeadLength / screen2img();
    const double halfWidth = length / kHeadRatio;
    // Unit vector from the head towards the tail; no slope is formed, so a vertical or
    // nearly vertical shaft needs no special case. A zero-length arrow points down.
    QPointF u(0.0, -1.0);
    const QPointF d = tail - head;
    const double n = std::hypot(d.x(), d.y());
    if (n > 0.0 && std::isfinite(n))
        u = d / n;
    const QPointF side(-u.y(), u.x());
    extraPt1 = head + length * u + halfWidth * side;
    extraPt2 = head + length * u - halfWidth * side;
}

void LmArrow::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 2)
        return;
    painter.drawLine(pts.at(0), pts.at(1));
    calcExtraPts(pts.at(1), pts.at(0));
    painter.drawLine(pts.at(1), extraPt1);
    painter.drawLine(pts.at(1), extraPt2);
}
