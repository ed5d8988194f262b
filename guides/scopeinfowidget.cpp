/*
 * Lays out a title label and a justified text label in a fixed-width column, takes its height from
 * a line count through setMaxLine, and paints behind them a dashed rounded frame and a slanted
 * filled badge under the title.
 */
#include "guides/scopeinfowidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QVBoxLayout>

namespace {
constexpr QColor kBadge = kLmAmber;
constexpr int kTitleHeight = 60;
constexpr float kBadgeHalfWidth = 150;
// The badge's slant, the same at every window size.
constexpr int kSlant = 10;
constexpr double kLineSpacing = 1.2;
} // namespace

ScopeInfoWidget::ScopeInfoWidget(QWidget* parent) : QWidget(parent)
{
    const LmFont& fonts = LmFont::instance();
    setFixedWidth(lmScaled(540));

    titleLabel = new QLabel(this);
    // The label's fixed height equals the painted badge height, so the title text sits centred on
    // the badge.
    titleLabel->setFixedHeight(lmScaled(kTitleHeight));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("color:white"));
    titleLabel->setFont(fonts.getFont(eFontLilitaOneRegular, eFontLeval2, 0));

    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignJustify);
    textLabel->setFont(fonts.getFont(eFontQuicksandSemiBold, eFontLeval1, 2));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(30));
    layout->setContentsMargins(lmScaled(30), 0, lmScaled(30), lmScaled(30));
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
}

void ScopeInfoWidget::setMaxLine(const int& n)
{
    const double h = titleLabel->height();
    const double line = QFontMetricsF(textLabel->font()).height();
    // The extra 60 scaled covers the 30 spacing between title and text plus the 30 bottom margin;
    // with title 60, line height 20 and n=5 the height is 60+60+5*20*1.2=240.
    setFixedHeight(int(h + lmScaledF(60) + n * line * kLineSpacing));
}

void ScopeInfoWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal W = width();
    const qreal H = height();
    // The frame starts half a title height down, so the badge straddles its top edge.
    const qreal top = lmScaledF(30);

    QPen dashed(Qt::black, 2);
    const qreal dash = lmScaledF(6);
    // Dash, gap, dash, gap, each the same scaled length.
    dashed.setDashPattern({dash, dash, dash, dash});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1, top + 1, W - 2, H - top - 2), lmScaledF(30), lmScaledF(20));

    const qreal c = width() / 2;
    const qreal b = lmScaledF(kBadgeHalfWidth);
    const qreal t = lmScaledF(kTitleHeight);
    // The top edge is shifted right and the bottom edge left by kSlant, both centred on the widget
    // middle, which makes a parallelogram leaning right.
    const QPolygonF badge({QPointF(c - b + kSlant, 0), QPointF(c + b + kSlant, 0),
                           QPointF(c + b - kSlant, t), QPointF(c - b - kSlant, t)});
    painter.setPen(QPen(kBadge, 1));
    painter.setBrush(kBadge);
    painter.drawPolygon(badge);
}
