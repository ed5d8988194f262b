#ifndef LMARROW_H
#define LMARROW_H

#include "annotation/lmline.h"

// A line with a two-stroke head at its second point.
class LmArrow : public LmLine
{
public:
    LmArrow();

    void paintShapeContent(QPainter& painter) override;

    // Outer ends of the head strokes for a head at head pointing away from tail.
    void calcExtraPts(const QPointF& head, const QPointF& tail);

    QPointF extraPt1;
    QPointF extraPt2;
};

#endif
