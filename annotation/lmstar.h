#ifndef LMSTAR_H
#define LMSTAR_H

#include "annotation/lmshape.h"

// A six-pointed star: twelve points every 30 degrees from the top, counter-clockwise on
// the screen, the even ones the tips (the only handles), the odd ones the inner corners
// at half the radius.
class LmStar : public LmShape
{
public:
    LmStar();

    int isResized(const QPointF& p) override;
    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;

    static constexpr int kPointCount = 12;
    // The points for tip radius r about c.
    static QList<QPointF> starPoints(const QPointF& c, double r);

private:
    QList<QPointF> tips() const;
};

#endif
