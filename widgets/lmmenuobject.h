#ifndef LMMENUOBJECT_H
#define LMMENUOBJECT_H

#include "widgets/lmtile.h"

#include <QColor>
#include <QFont>
#include <QGraphicsObject>

class QSvgRenderer;

// The painted tile of a main-menu entry: shadow, coloured tile, white inner outline,
// caption and icon, drawn at an animated scale about the tile's centre.
class LmMenuObject : public QGraphicsObject
{
    Q_OBJECT
    // Shadows QGraphicsObject's own "scale": the tile scales itself while painting.
    Q_PROPERTY(qreal scale READ scaleValue WRITE setScaleValue)
public:
    LmMenuObject(const QSize& size, const QString& caption, const QString& iconPath,
                 const QColor& color, QGraphicsItem* parent = nullptr);

    void scaleAnimate(const bool& enlarge);

    qreal scaleValue() const { return scale; }
    void setScaleValue(qreal value);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QSize size;
    QString caption;
    QSvgRenderer* renderer = nullptr;
    QColor color;
    QFont font;
    QRectF captionRect;
    QRectF iconRect;
    qreal scale = LmTile::kRestScale;
};

#endif
