/*
 * Draws one step card: the SVG stretched over the whole fixed-size card and clipped to rounded
 * corners, then a 2-pixel frame and a numbered badge square in the step colour.
 */
#include "guides/lmslideitem.h"

#include "core/globals.h"
#include "core/lmfont.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
constexpr int kWidth = 260;
constexpr int kHeight = 325;
constexpr float kRadius = 15;
constexpr float kBadge = 40;
} // namespace

LmSlideItem::LmSlideItem(const int& number, const QString& svgPath, const QColor& color,
                         QWidget* parent)
    : QWidget(parent), number(number), color(color), renderer(new QSvgRenderer(svgPath, this))
{
    setFixedSize(lmScaled(kWidth), lmScaled(kHeight));
    // The card is still drawn without its picture: frame and badge say which step it is.
    if (!renderer->isValid())
        qWarning() << "Slide step picture cannot be read:" << svgPath;
}

void LmSlideItem::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = lmScaledF(kRadius);
    const qreal W = width();
    const qreal H = height();

    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, W, H), r, r);
    // The clip cuts the picture's corners and the badge's outer corner to the card's rounding.
    painter.setClipPath(card);

    if (renderer->isValid())
        renderer->render(&painter, QRectF(0, 0, W, H));

    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen stays wholly inside the clipped card.
    painter.drawRoundedRect(QRectF(1, 1, W - 2, H - 2), r, r);

    const qreal badge = lmScaledF(kBadge);
    // The badge square sits in the top-right corner, its side the scaled badge size.
    const QRectF square(W - badge, 0, badge, badge);
    painter.fillRect(square, color);
    painter.setPen(Qt::white);
    painter.setFont(LmFont::instance().getFont(eFontQuicksandBold, eFontLeval2, 0));
    painter.drawText(square, Qt::AlignCenter, QString::number(number));
}
