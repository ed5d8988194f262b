#ifndef LMPENTAGON_H
#define LMPENTAGON_H

#include "annotation/lmshape.h"

// A regular pentagon, vertex 0 straight above the centre, the others counter-clockwise
// on the screen. Dragging a vertex changes the size about the fixed centre.
class LmPentagon : public LmShape
{
public:
    LmPentagon();

    bool isMoved(const QPointF& p) override;
    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;

    static constexpr int kPointCount = 5;
    // The vertices for circumradius r about c.
    static QList<QPointF> vertices(const QPointF& c, double r);
};

#endif
