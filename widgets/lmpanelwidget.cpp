/*
 * Stacks the side column's panels in one vertical layout padded top and bottom by edgeInset, and
 * paints the card behind them, inset left and right by the same amount. Panels go in call order;
 * addStrech appends a stretch that takes up the height left below them.
 */
#include "widgets/lmpanelwidget.h"

#include "core/globals.h"
#include "core/lmpalette.h"
#include "widgets/lmpanel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kInset = 15;
constexpr int kSpacing = 15;
// Not scaled: the card keeps the same rounding at every window size.
constexpr qreal kCornerRadius = 10;
} // namespace

LmPanelWidget::LmPanelWidget(QWidget* parent) : QWidget(parent), edgeInset(lmScaled(kInset))
{
    panelLayout = new QVBoxLayout;
    panelLayout->setSpacing(lmScaled(kSpacing));
    panelLayout->setContentsMargins(0, edgeInset, 0, edgeInset);
    setLayout(panelLayout);
}

void LmPanelWidget::addPanel(LmPanel* panel, int stretch, Qt::Alignment alignment)
{
    if (!panel)
        return;
    panelLayout->addWidget(panel, stretch, alignment);
}

void LmPanelWidget::addStrech()
{
    panelLayout->addStretch(0);
}

void LmPanelWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const qreal e = edgeInset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kLmAmber, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(kLmSand);
    // The card starts at e + 1 and is 2 * (e + 1) narrower, so the outer half of the 2-pixel pen
    // stays inside the widget: width 300 with e 15 gives x 16 and width 268; vertically it is
    // inset by only 1 pixel.
    painter.drawRoundedRect(QRectF(e + 1, 1, width() - 2 * (e + 1), height() - 2), kCornerRadius,
                            kCornerRadius);
}
