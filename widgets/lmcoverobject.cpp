/*
 * Paints a cover tile: a rounded sand card whose border turns teal on hover, a picture fitted
 * above a caption strip, a separator line and the caption. The scale set by setScaleValue is
 * applied about the tile's centre. The picture and text rectangles are worked out on the first
 * paint that can produce them and then reused.
 */
#include "widgets/lmcoverobject.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "widgets/lmtile.h"

#include <QPainter>

LmCoverObject::LmCoverObject(const QSize& tileSize, const QString& text, const QString& picturePath,
                             QGraphicsItem* parent)
    : QGraphicsObject(parent),
      size(tileSize),
      font(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval2, 0)),
      caption(text),
      picture(picturePath)
{
}

void LmCoverObject::setScaleValue(qreal value)
{
    // Equal values return early, so no repaint is requested.
    if (value == scale)
        return;
    scale = value;
    update();
}

void LmCoverObject::scaleAnimate(const bool& hover)
{
    // Repeated enter or leave events do not start the animation again.
    if (hover == hovered)
        return;
    hovered = hover;
    LmTile::animateScale(this, hover);
    // The border colour follows the hover state at once.
    update();
}

QRectF LmCoverObject::boundingRect() const
{
    return QRectF(0, 0, size.width(), size.height());
}

void LmCoverObject::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal k = lmScaled(72);
    const qreal p = lmScaledF(15);
    const qreal x0 = -w / 2;
    const qreal y0 = -h / 2;

    painter->setRenderHint(QPainter::Antialiasing);
    // Drawing about the centre makes the scale grow the card from its middle instead of its
    // top-left corner.
    painter->translate(w / 2, h / 2);
    painter->scale(scale, scale);

    QPen pen(hovered ? kLmTeal : kLmAmber, 2.0, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(kLmSand);
    // Inset by 1 so the 2-pixel pen stays inside the tile.
    painter->drawRoundedRect(QRectF(x0 + 1, y0 + 1, w - 2, h - 2), p, p);

    if (!picture.isNull()) {
        if (!(pictureRect.width() > 0 && pictureRect.height() > 0)) {
            // The area keeps p on each side and the caption strip k at the bottom: w 200, h 260, k
            // 72 and p 15 give 170 x 143, and a 400 x 300 picture fits as 170 x 127.5, centred.
            const QRectF area(x0 + p, y0 + p, w - 2 * p, h - k - 2 * p);
            // A tile too small for a picture area draws none.
            if (area.width() > 0 && area.height() > 0) {
                const QSizeF fitted = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
                pictureRect = QRectF(QPointF(area.center().x() - fitted.width() / 2,
                                             area.center().y() - fitted.height() / 2),
                                     fitted);
            }
        }
        if (pictureRect.width() > 0 && pictureRect.height() > 0)
            painter->drawImage(pictureRect, picture);
    }

    painter->drawLine(QPointF(x0 + p, y0 + h - k), QPointF(x0 + w - p, y0 + h - k));

    if (!caption.isEmpty()) {
        painter->setPen(kLmPurple);
        painter->setFont(font);
        if (textRect.isEmpty())
            textRect = QRectF(x0, y0 + h - k, w, k);
        painter->drawText(textRect, Qt::AlignCenter, caption);
    }
}
