#ifndef LMRECT_H
#define LMRECT_H

#include "annotation/lmshape.h"

// A box of eight handles: the corners 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left, then the edge middles 4 left, 5 top, 6 right, 7 bottom.
class LmRect : public LmShape
{
public:
    LmRect();

    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

protected:
    static constexpr int kPointCount = 8;
    // Sets the eight points of the box with the given edges.
    void setBox(double left, double top, double right, double bottom);
    bool hasBox() const { return pts.size() >= kPointCount; }
    // The box from point 0 to point 2, normalised.
    QRectF cornerRect() const;
};

#endif
