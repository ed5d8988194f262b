/*
 * Draws a speech bubble around one content widget. fitContent fixes the widget's size from
 * contentSize, what the content needs and the arrow's depth on one edge. setPopoverPos moves the
 * widget so the arrow's tip lands on a given point, and paintEvent draws an outline that matches
 * both. arrowEdge maps the twelve arrow places to four edges for all three steps. setWidget swaps
 * the content and refits once sized, and popover fades the bubble through the opacity property.
 */
#include "widgets/lmpopoverwidget.h"

#include "core/globals.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace {
constexpr int kArrow = 15;
constexpr int kContent = 200;
constexpr int kMargin = 9;
constexpr int kEdgeLeft = 1;
constexpr int kEdgeTop = 2;
constexpr int kEdgeRight = 3;
constexpr int kEdgeBottom = 4;
} // namespace

LmPopoverWidget::LmPopoverWidget(bool window, QWidget* parent)
    : QWidget(parent),
      asWindow(window),
      arrowHalfWidth(lmScaled(kArrow)),
      arrowLength(lmScaled(kArrow)),
      arrowDepth(lmScaled(kArrow)),
      contentSize(lmScaled(kContent), lmScaled(kContent))
{
    // As a window the bubble is a popup; otherwise it is a frameless child. The translucent
    // background keeps the corners outside the painted path clear.
    setWindowFlags(asWindow ? Qt::Popup | Qt::FramelessWindowHint : Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The mouse reaches what lies under the bubble, so a hover overlay below keeps working.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Closing the bubble also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayout(new QHBoxLayout);
}

int LmPopoverWidget::arrowEdge() const
{
    const int p = arrowPosition;
    if (p < eDirectionLeftStart || p > eDirectionBottomEnd)
        return 0;
    // Each edge has three places: 1–3 give 1, 4–6 give 2, 7–9 give 3 and 10–12 give 4. For
    // example, 8 (RightMiddle) gives 7 / 3 + 1 = 3.
    return (p - 1) / 3 + 1;
}

void LmPopoverWidget::setWidget(QWidget* w)
{
    QLayout* box = layout();
    if (!w || !box)
        return;
    QWidget* old = nullptr;
    // Only the first layout item counts as the content.
    if (QLayoutItem* item = box->itemAt(0))
        old = item->widget();
    // The current content again: deleting it would leave the layout with a dead widget.
    if (old == w)
        return;
    // The new widget is reparented before the old one is deleted, so a widget that was a child of
    // the old content is not deleted along with it.
    w->setParent(this);
    if (old) {
        box->removeWidget(old);
        delete old;
    }
    box->addWidget(w);
    // Before setContentSize the size is not fixed yet, so fitting waits until it is.
    if (!sized)
        return;
    const QSize before = size();
    fitContent();
    // The bubble is moved again only after it has been placed and its size has changed, so the
    // arrow's tip stays on the stored point.
    if (placed && size() != before)
        setPopoverPos(tip);
}

void LmPopoverWidget::setContentSize(const QSize& s)
{
    contentSize = s;
    sized = true;
    fitContent();
}

void LmPopoverWidget::fitContent()
{
    const int m = lmScaled(kMargin);
    QMargins margins(m, m, m, m);
    QSize body = contentSize;
    // A wrapped text at a small window factor can need more lines than the given
    // height holds; the given size stays the least.
    QLayoutItem* item = layout()->itemAt(0);
    if (QWidget* content = item ? item->widget() : nullptr) {
        // The width is at least what the content's minimum size hint asks for. A height-for-width
        // content such as a wrapped label reports its height for that width.
        const int width = qMax(contentSize.width() - 2 * m, content->minimumSizeHint().width());
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                        : content->sizeHint().height();
        // Example: contentSize 200x200, m 9 and a content needing 250 at width 182 give a body of
        // 200x268.
        body = body.expandedTo(QSize(width + 2 * m, height + 2 * m));
    }
    QSize fixed = body;
    // The arrow's depth is added on its own edge only, and the margin on that edge grows by the
    // same amount so the content stays clear of the arrow.
    switch (arrowEdge()) {
    case kEdgeLeft:
        fixed.rwidth() += arrowDepth;
        margins.setLeft(m + arrowDepth);
        break;
    case kEdgeTop:
        fixed.rheight() += arrowDepth;
        margins.setTop(m + arrowDepth);
        break;
    case kEdgeRight:
        fixed.rwidth() += arrowDepth;
        margins.setRight(m + arrowDepth);
        break;
    case kEdgeBottom:
        fixed.rheight() += arrowDepth;
        margins.setBottom(m + arrowDepth);
        break;
    default:
        break;
    }
    setFixedSize(fixed);
    layout()->setContentsMargins(margins);
}

void LmPopoverWidget::setPopoverPos(QPoint p)
{
    placed = true;
    tip = p;
    // A popup window is placed in global coordinates, while tip keeps the parent-relative point so
    // that a later refit maps it again.
    if (asWindow && parentWidget())
        p = parentWidget()->mapToGlobal(p);
    const int W = width();
    const int H = height();
    const int edge = arrowEdge();
    // E is the length of the edge that carries the arrow.
    const int E = edge == kEdgeLeft || edge == kEdgeRight ? H : W;
    // c is the tip's distance from the edge's start for Start places and from its end for End
    // places, a quarter of the edge unless arrowOffset is set. Example: W 300 with TopStart gives
    // c 75, so the left edge lands at p.x − 75.
    const int c = arrowOffset != 0 ? arrowOffset : E / 4;

    QPoint topLeft = p;
    switch (int(arrowPosition)) {
    // A left arrow puts the widget's left edge on the tip, and a right arrow puts its right edge
    // there, at p.x − W; top and bottom work the same way vertically.
    case eDirectionLeftStart: topLeft = {p.x(), p.y() - c}; break;
    case eDirectionLeftMiddle: topLeft = {p.x(), p.y() - H / 2}; break;
    case eDirectionLeftEnd: topLeft = {p.x(), p.y() + c - H}; break;
    case eDirectionTopStart: topLeft = {p.x() - c, p.y()}; break;
    case eDirectionTopMiddle: topLeft = {p.x() - W / 2, p.y()}; break;
    case eDirectionTopEnd: topLeft = {p.x() + c - W, p.y()}; break;
    case eDirectionRightStart: topLeft = {p.x() - W, p.y() - c}; break;
    case eDirectionRightMiddle: topLeft = {p.x() - W, p.y() - H / 2}; break;
    case eDirectionRightEnd: topLeft = {p.x() - W, p.y() + c - H}; break;
    case eDirectionBottomStart: topLeft = {p.x() - c, p.y() - H}; break;
    case eDirectionBottomMiddle: topLeft = {p.x() - W / 2, p.y() - H}; break;
    case eDirectionBottomEnd: topLeft = {p.x() + c - W, p.y() - H}; break;
    // Without an arrow the top-left corner lands on the point itself.
    default: break;
    }
    move(topLeft);
}

void LmPopoverWidget::popover(bool show)
{
    if (!opacityEffect) {
        // A bubble never faded shows at full opacity; the first fade starts from transparent.
        opacityEffect = new QGraphicsOpacityEffect(this);
        opacityEffect->setOpacity(0);
        setGraphicsEffect(opacityEffect);
    }
    // Each call starts a new animation from a fixed end value, 0 or 1, not from the current
    // opacity.
    auto* animation = new QPropertyAnimation(this, "opacity", this);
    animation->setDuration(fadeDuration);
    animation->setStartValue(qreal(show ? 0 : 1));
    animation->setEndValue(qreal(show ? 1 : 0));
    animation->setEasingCurve(QEasingCurve::OutQuart);
    // The animation is deleted when it stops.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

qreal LmPopoverWidget::opacity() const
{
    // Until the first fade there is no effect, so this reports 1 and setOpacity does nothing.
    return opacityEffect ? opacityEffect->opacity() : 1.0;
}

void LmPopoverWidget::setOpacity(qreal value)
{
    if (opacityEffect)
        opacityEffect->setOpacity(value);
}

void LmPopoverWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(borderColor, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(fillColor);

    const qreal W = width();
    const qreal H = height();
    const int edge = arrowEdge();
    if (edge == 0) {
        // Not scaled, like the side column's card.
        painter.drawRoundedRect(QRectF(0, 0, W, H), 10, 10);
        return;
    }

    // R is the corner radius and d the diameter of the dot drawn at the edge.
    const qreal R = lmScaledF(9);
    const qreal d = lmScaledF(6);
    const qreal D = arrowDepth;
    const qreal L = arrowLength;
    const qreal h = arrowHalfWidth;
    const qreal E = edge == kEdgeLeft || edge == kEdgeRight ? H : W;
    // t is the tip's position along its edge and matches setPopoverPos. Example: an edge of 300
    // with an End place and no offset gives t = 300 − 75 = 225.
    const int place = (int(arrowPosition) - 1) % 3; // 0 start, 1 middle, 2 end
    qreal t = arrowOffset != 0 ? qreal(arrowOffset) : E / 4;
    if (place == 1)
        t = E / 2;
    else if (place == 2)
        t = E - t;

    // When depth and length differ, a dot at the widget's edge and a dashed line from the edge to
    // the body are drawn first in the border colour, so the bubble is painted over their inner
    // part.
    if (arrowDepth != arrowLength) {
        painter.save();
        painter.setBrush(borderColor);
        QRectF dot;
        QLineF line;
        switch (edge) {
        case kEdgeLeft:
            dot = QRectF(1, t - d / 2, d, d);
            line = QLineF(1, t, D, t);
            break;
        case kEdgeTop:
            dot = QRectF(t - d / 2, 1, d, d);
            line = QLineF(t, 1, t, D);
            break;
        case kEdgeRight:
            dot = QRectF(W - d - 2, t - d / 2, d, d);
            line = QLineF(W - 1, t, W - D, t);
            break;
        default:
            dot = QRectF(t - d / 2, H - d - 2, d, d);
            line = QLineF(t, H - 1, t, H - D);
            break;
        }
        painter.drawEllipse(dot);
        QPen dash = painter.pen();
        dash.setWidth(1);
        dash.setStyle(Qt::DashLine);
        painter.setPen(dash);
        painter.drawLine(line);
        painter.restore();
    }

    // Body bounds; the arrow's edge is moved in by the depth.
    qreal left = 1, top = 1, right = W - 1, bottom = H - 1;
    // The default case covers the bottom edge, the only one left once edge is not 0.
    switch (edge) {
    case kEdgeLeft: left = D; break;
    case kEdgeTop: top = D; break;
    case kEdgeRight: right = W - D; break;
    default: bottom = H - D; break;
    }
    // k is the corner diameter, the size of the rectangle each arc is drawn in.
    const qreal k = 2 * R;

    // Clockwise from the top-left corner; the arrow is drawn where its edge is passed.
    QPainterPath path;
    path.moveTo(left, top + R);
    // Each arc sweeps −90 degrees, which is clockwise on screen, from one side of the corner to
    // the other.
    path.arcTo(QRectF(left, top, k, k), 180, -90);
    if (edge == kEdgeTop) {
        // The arrow's base spans t − h to t + h on the body's edge, and the tip lies L − 1 beyond
        // it, at D − L + 1 from the widget's edge. With L equal to D that is 1 pixel, the same
        // inset as the body's other sides.
        path.lineTo(t - h, D);
        path.lineTo(t, D - L + 1);
        path.lineTo(t + h, D);
    }
    path.lineTo(right - R, top);
    path.arcTo(QRectF(right - k, top, k, k), 90, -90);
    if (edge == kEdgeRight) {
        path.lineTo(W - D, t - h);
        path.lineTo(W - D + L - 1, t);
        path.lineTo(W - D, t + h);
    }
    path.lineTo(right, bottom - R);
    path.arcTo(QRectF(right - k, bottom - k, k, k), 0, -90);
    if (edge == kEdgeBottom) {
        path.lineTo(t + h, H - D);
        path.lineTo(t, H - D + L - 1);
        path.lineTo(t - h, H - D);
    }
    path.lineTo(left + R, bottom);
    path.arcTo(QRectF(left, bottom - k, k, k), 270, -90);
    if (edge == kEdgeLeft) {
        path.lineTo(D, t + h);
        path.lineTo(D - L + 1, t);
        path.lineTo(D, t - h);
    }
    // Closing the path joins the last corner back to the starting point on the left side.
    path.closeSubpath();
    painter.drawPath(path);
}
