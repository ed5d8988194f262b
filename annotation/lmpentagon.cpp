/*
 * Keeps a regular pentagon as five vertices rebuilt from a centre and circumradius. Resizing
 * recovers the centre from the vertices, projects the mouse onto the line from the centre to the
 * dragged vertex, and rebuilds all five vertices about that same centre.
 */
#include "annotation/lmpentagon.h"

#include "annotation/lmmeasurebuffer.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const double kSin72 = std::sin(qDegreesToRadians(72.0));
const double kCos36 = std::cos(qDegreesToRadians(36.0));

} // namespace

LmPentagon::LmPentagon() : LmShape(eShapePentagon, QStringLiteral("PENTAGON"))
{
    pts = vertices(centre, defaultSize / 2);
}

QList<QPointF> LmPentagon::vertices(const QPointF& c, double r)
{
    QList<QPointF> result;
    for (int k = 0; k < kPointCount; ++k) {
        const double a = qDegreesToRadians(72.0 * k);
        result.append(QPointF(c.x() - r * std::sin(a), c.y() - r * std::cos(a)));
    }
    return result;
}

bool LmPentagon::isMoved(const QPointF& p)
{
    if (pts.size() < kPointCount)
        return false;
    return closedOutline(pts).contains(p);
}

void LmPentagon::paintShapeContent(QPainter& painter)
{
    if (pts.size() < kPointCount)
        return;
    painter.drawPath(closedOutline(pts));
}

void LmPentagon::resize(int index, const QPointF& v)
{
    if (pts.size() < kPointCount || index < 0 || index >= kPointCount)
        return;
    // Vertex 0 lies r above the centre and vertex 2 lies r·cos36 below it, so their height gap is
    // r(1+cos36); e.g. r 50 about (100,100) puts them at y 50 and about 140.45.
    const double r = (pts.at(2).y() - pts.at(0).y()) / (1 + kCos36);
    const QPointF m(pts.at(0).x(), pts.at(0).y() + r);
    const QPointF f = calcFootPt(v, m, pts.at(index));

    bool outward = false;
    switch (index) {
    case 0: outward = f.y() < m.y(); break;
    case 1: outward = f.x() < m.x() && f.y() < m.y(); break;
    case 2: outward = f.x() < m.x() && f.y() > m.y(); break;
    case 3: outward = f.x() > m.x() && f.y() > m.y(); break;
    case 4: outward = f.x() > m.x() && f.y() < m.y(); break;
    }
    if (!outward)
        return;

    const double radius = calcDistance(f, m);
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    // The new pentagon must fit the picture: the top vertex, the widest vertices at r·sin72 either
    // side, and the lower vertices at r·cos36 below. Otherwise the drag is ignored.
    if (m.y() - radius < 0 || m.x() - radius * kSin72 < 0 ||
        m.y() + radius * kCos36 > buffer.imgH || m.x() + radius * kSin72 > buffer.imgW)
        return;
    pts = vertices(m, radius);
}
