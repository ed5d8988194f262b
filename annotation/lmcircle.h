#ifndef LMCIRCLE_H
#define LMCIRCLE_H

#include "annotation/lmshape.h"

// Point 0 is the centre, point 1 a point on the rim (the only handle).
class LmCircle : public LmShape
{
public:
    LmCircle();

    int isResized(const QPointF& p) override;
    bool isMoved(const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    QRectF boundingRect() override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

private:
    double radius() const;
};

#endif
