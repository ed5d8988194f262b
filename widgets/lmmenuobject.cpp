/*
 * Paints a menu tile inside its bounding square. The drawing is translated to the centre and then
 * scaled by the animated scale property, so the tile grows and shrinks about its middle. The
 * caption box and the icon square are worked out on the first paint and kept. The SVG renderer is
 * owned by the object and draws the icon only when its file loaded.
 */
#include "widgets/lmmenuobject.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "widgets/lmtile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

LmMenuObject::LmMenuObject(const QSize& tileSize, const QString& text, const QString& iconPath,
                           const QColor& tileColor, QGraphicsItem* parent)
    : QGraphicsObject(parent),
      size(tileSize),
      caption(text),
      color(tileColor),
      font(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval2, 0))
{
    // Parented to this object, so it is deleted with it. If the file cannot be read, it is invalid
    // and paint leaves the icon out.
    renderer = new QSvgRenderer(iconPath, this);
}

void LmMenuObject::setScaleValue(qreal value)
{
    scale = value;
    // Each animation step repaints the tile at its new scale.
    update();
}

void LmMenuObject::scaleAnimate(const bool& enlarge)
{
    LmTile::animateScale(this, enlarge);
}

QRectF LmMenuObject::boundingRect() const
{
    return QRectF(0, 0, size.width(), size.height());
}

void LmMenuObject::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal m = lmScaledF(9);
    const qreal radius = lmScaledF(15);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(W / 2, H / 2);
    painter->scale(scale, scale);

    // Inset by m on each side and centred on the origin. With W = 360 and m = 9, the tile spans
    // -171 to 171, and its shadow, shifted by m, reaches 180 = W/2, just inside the bounding rect
    // at scale 1.
    const QRectF tile(-(W - 2 * m) / 2, -(H - 2 * m) / 2, W - 2 * m, H - 2 * m);
    const QColor shadow = kLmGrey;
    painter->setPen(shadow);
    painter->setBrush(shadow);
    painter->drawRoundedRect(tile.translated(m, m), radius, radius);

    painter->setPen(color);
    painter->setBrush(color);
    painter->drawRoundedRect(tile, radius, radius);

    const qreal inset = lmScaledF(30);
    const QRectF inner(tile.x() + inset, tile.y() + inset, tile.width() - 2 * inset,
                       tile.height() - 2 * inset);
    painter->setPen(QPen(Qt::white, 3));
    painter->drawRoundedRect(inner, radius, radius);

    painter->setFont(font);
    // The caption box is computed once, since the font and caption never change. It is the
    // narrower of 85% of the inner width and 1.5 times the text's width, and three lines high.
    if (captionRect.isEmpty()) {
        const QFontMetrics metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(caption);
        captionRect = QRectF(inner.x(), inner.y(), std::min(0.85 * inner.width(), 1.5 * textWidth),
                             3.0 * metrics.height());
    }
    // The box in the tile colour blanks the outline where the caption sits.
    painter->save();
    painter->setPen(QPen(color, 4));
    painter->drawRect(captionRect);
    painter->restore();
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);

    if (iconRect.isEmpty()) {
        const qreal side = lmScaledF(90);
        const qreal gap = lmScaledF(6);
        // A fixed square, inset by the gap from the inner outline's bottom-right corner.
        iconRect = QRectF(inner.right() - side - gap, inner.bottom() - side - gap, side, side);
    }
    if (renderer->isValid())
        renderer->render(painter, iconRect);
}
