#ifndef LMIMAGERECT_H
#define LMIMAGERECT_H

#include "annotation/lmshape.h"

#include <QImage>

// A pasted picture in a box that keeps the picture's aspect ratio. Corners 0 top-left,
// 1 top-right, 2 bottom-right, 3 bottom-left; none while no picture is set.
class LmImageRect : public LmShape
{
public:
    explicit LmImageRect(const QImage& image);

    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;

    // A null image changes nothing.
    void setImage(const QImage& image);

    QImage image;
    double aspect = 1.0; // height over width
};

#endif
