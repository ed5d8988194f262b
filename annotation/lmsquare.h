/*
 * A square kept as four corner points, whose methods all do nothing with fewer.
 */
#ifndef LMSQUARE_H
#define LMSQUARE_H

#include "annotation/lmshape.h"

// Four corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
class LmSquare : public LmShape
{
public:
    LmSquare();

    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    QRectF boundingRect() override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

protected:
    static constexpr int kPointCount = 4;
    // Points beyond the fourth are ignored.
    bool hasCorners() const { return pts.size() >= kPointCount; }
};

#endif
