/*
 * Builds a regular six-pointed star as twelve points around a centre and rebuilds all of them on
 * every resize. starPoints makes the outline from a centre and a tip radius. Only the six tips act
 * as handles, and isResized maps a tip back to its point index. resize accepts a drag only when it
 * points outward along the dragged tip and the new star stays inside the picture size held by
 * LmMeasureBuffer.
 */
#include "annotation/lmstar.h"

#include "annotation/lmmeasurebuffer.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The tips at 60 and 120 degrees reach r * sin 60 sideways, the farthest any tip goes
// horizontally.
const double kSin60 = std::sin(qDegreesToRadians(60.0));

// Exact at the quarter turns, so the tips at 0 and 180 degrees share their x exactly.
double sinDeg(int degrees)
{
    // Brings any angle into 0..359 first, so -90 becomes 270.
    switch (((degrees % 360) + 360) % 360) {
    case 0:
    case 180: return 0.0;
    case 90: return 1.0;
    case 270: return -1.0;
    default: return std::sin(qDegreesToRadians(double(degrees)));
    }
}

double cosDeg(int degrees)
{
    // Taken through sinDeg, so the cosine is exact at the quarter turns too.
    return sinDeg(degrees + 90);
}

} // namespace

LmStar::LmStar() : LmShape(eShapeStar, QStringLiteral("STAR"))
{
    pts = starPoints(centre, defaultSize / 2);
}

QList<QPointF> LmStar::starPoints(const QPointF& c, double r)
{
    QList<QPointF> result;
    for (int k = 0; k < kPointCount; ++k) {
        // Even points are tips at r, odd points inner corners at r / 2.
        const double rho = k % 2 == 0 ? r : r / 2;
        // For example, k = 0 gives (c.x, c.y - r) at the top, and k = 3 gives (c.x - r / 2, c.y)
        // on the left, hence counter-clockwise.
        result.append(QPointF(c.x() - rho * sinDeg(30 * k), c.y() - rho * cosDeg(30 * k)));
    }
    return result;
}

QList<QPointF> LmStar::tips() const
{
    QList<QPointF> result;
    for (int k = 0; k < pts.size(); k += 2)
        result.append(pts.at(k));
    return result;
}

int LmStar::isResized(const QPointF& p)
{
    if (pts.size() < kPointCount)
        return -1;
    const int tip = handleAt(tips(), p);
    // The tip number is doubled into a point index, so tip 3 is point 6.
    return tip < 0 ? -1 : 2 * tip;
}

bool LmStar::isMoved(const QPointF& p)
{
    if (pts.size() < kPointCount)
        return false;
    return closedOutline(pts).contains(p);
}

void LmStar::paintShapeContent(QPainter& painter)
{
    if (pts.size() < kPointCount)
        return;
    painter.drawPath(closedOutline(pts));
}

void LmStar::paintShapeMark(QPainter& painter)
{
    paintHandles(painter, tips());
}

void LmStar::resize(int index, const QPointF& v)
{
    if (pts.size() < kPointCount || index < 0 || index >= kPointCount || index % 2 != 0)
        return;
    // Centre from the top tip's x and halfway between the top tip 0 and the bottom tip 6.
    const QPointF m(pts.at(0).x(), (pts.at(0).y() + pts.at(6).y()) / 2);
    const QPointF f = calcFootPt(v, m, pts.at(index));

    bool outward = false;
    switch (index) {
    // The drag must fall on the dragged tip's side of the centre; otherwise the star would turn
    // over.
    case 0: outward = f.y() < m.y(); break;
    case 2: outward = f.x() < m.x() && f.y() < m.y(); break;
    case 4: outward = f.x() < m.x() && f.y() > m.y(); break;
    case 6: outward = f.y() > m.y(); break;
    case 8: outward = f.x() > m.x() && f.y() > m.y(); break;
    case 10: outward = f.x() > m.x() && f.y() < m.y(); break;
    }
    if (!outward)
        return;

    const double radius = calcDistance(f, m);
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    // Refuses a star leaving the picture: it reaches radius vertically and radius * sin 60
    // horizontally.
    if (m.y() - radius < 0 || m.x() - radius * kSin60 < 0 || m.y() + radius > buffer.imgH ||
        m.x() + radius * kSin60 > buffer.imgW)
        return;
    // All twelve points are rebuilt, so the star stays regular.
    pts = starPoints(m, radius);
}
