#ifndef LMCOVEROBJECT_H
#define LMCOVEROBJECT_H

#include "widgets/lmtile.h"

#include <QFont>
#include <QGraphicsObject>
#include <QImage>

// The painted card of a cover tile: picture, separator and caption, drawn at an animated
// scale about the tile's centre.
class LmCoverObject : public QGraphicsObject
{
    Q_OBJECT
    // Shadows QGraphicsObject's own "scale": the card scales itself while painting.
    Q_PROPERTY(qreal scale READ scaleValue WRITE setScaleValue)
public:
    LmCoverObject(const QSize& size, const QString& caption, const QString& picturePath,
                  QGraphicsItem* parent = nullptr);

    void scaleAnimate(const bool& hover);

    qreal scaleValue() const { return scale; }
    void setScaleValue(qreal value);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QSize size;
    bool hovered = false;
    QFont font;
    QString caption;
    QImage picture;
    QRectF textRect;
    QRectF pictureRect;
    double scale = LmTile::kRestScale;
};

#endif
