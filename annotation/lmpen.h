#ifndef LMPEN_H
#define LMPEN_H

#include "annotation/lmshape.h"

#include <QPainterPath>

// A free-hand stroke: the mouse samples in the order drawn, scaled as a whole by the
// corners of its box (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left).
class LmPen : public LmShape
{
public:
    LmPen();

    int isResized(const QPointF& p) override;
    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;
    // The box of the samples, so it is right after setPts and before any painting.
    QRectF boundingRect() override;

    void appendPt(const QPointF& p);

    QPainterPath path;

private:
    // The box corners in handle order 0 to 3.
    QList<QPointF> corners();
};

#endif
