/*
 * Turns outline points into one painter path per part and maps each mouse position back into
 * picture pixels. It finds the part under the mouse, and on a change it emits scopePartSelected
 * and repaints that part tinted. scale and offset must match how the picture is drawn, or hit
 * tests and the tint miss.
 */
#include "guides/lmscopegraphwidget.h"

#include "core/lmpalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QColor kTint = kLmTeal;
constexpr qreal kTintAlpha = 0.5;

// Zero in both coordinates counts as an empty control slot; QPointF() is (0, 0), so assigning it
// clears a slot.
bool isUnset(const QPointF& p)
{
    return p.x() == 0 && p.y() == 0;
}
} // namespace

LmScopeGraphWidget::LmScopeGraphWidget(QWidget* parent) : QWidget(parent)
{
    // Tracking lets moves with no button pressed reach mouseMoveEvent.
    setMouseTracking(true);
}

QPainterPath LmScopeGraphWidget::buildPath(const QList<tagSPOINT>& points)
{
    QPainterPath path;
    bool start = true;
    QPointF c1;
    QPointF c2;
    for (const tagSPOINT& p : points) {
        const QPointF q(p.x, p.y);
        if (start) {
            path.moveTo(q);
            start = false;
        } else if (p.x < 0) {
            start = true;
        } else if (p.control != 0) {
            // A third control point in a row has no place in a cubic segment.
            if (isUnset(c1))
                c1 = q;
            else if (isUnset(c2))
                c2 = q;
        } else if (!isUnset(c1) && !isUnset(c2)) {
            // Example: points A, C1 (control), C2 (control) and B give moveTo(A), then cubicTo(C1,
            // C2, B).
            path.cubicTo(c1, c2, q);
            c1 = QPointF();
            c2 = QPointF();
        } else {
            // A lone control point waits for the next curve.
            path.lineTo(q);
        }
    }
    return path;
}

QPointF LmScopeGraphWidget::toPicture(const QPointF& widgetPos, double s, const QPointF& off)
{
    // A non-positive scale yields (-1, -1), which lies left of and above every picture pixel.
    if (s <= 0)
        return QPointF(-1, -1);
    // Rounding comes first. Widget (10.6, 20.4) with scale 2 and offset (0, 0) becomes pixel (11,
    // 20), then picture (5.5, 10).
    const QPoint pixel = widgetPos.toPoint();
    return QPointF((pixel.x() - off.x()) / s, (pixel.y() - off.y()) / s);
}

void LmScopeGraphWidget::addPath(eScopePart part, const QList<tagSPOINT>& points)
{
    if (points.isEmpty())
        return;
    paths.insert(part, buildPath(points));
}

eScopePart LmScopeGraphWidget::searchPath(const QPointF& p) const
{
    // QMap keeps its keys in ascending order: the lower id wins where parts overlap.
    for (auto it = paths.constBegin(); it != paths.constEnd(); ++it) {
        if (it.value().contains(p))
            return it.key();
    }
    // This is also the answer when no path holds p.
    return eScopeOverview;
}

void LmScopeGraphWidget::mouseMoveEvent(QMouseEvent* event)
{
    const eScopePart part = searchPath(toPicture(event->localPos(), scale, offset));
    // Only a change of part emits and repaints, so moves within one part cost no signal.
    if (part != hoverPart) {
        hoverPart = part;
        emit scopePartSelected(part);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void LmScopeGraphWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const auto it = paths.constFind(hoverPart);
    // The overview and parts without a path paint nothing, leaving the overlay see-through.
    if (hoverPart == eScopeOverview || it == paths.constEnd())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling gives widget = picture * scale + offset, the same mapping
    // toPicture undoes.
    painter.translate(offset);
    painter.scale(scale, scale);
    QColor tint = kTint;
    tint.setAlphaF(kTintAlpha);
    painter.setPen(QPen(tint, 1));
    painter.setBrush(tint);
    painter.drawPath(it.value());
}
