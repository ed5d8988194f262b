/*
 * Declares a three-vertex shape that hit-tests by barycentric coordinates, or by its edges once
 * collapsed, and labels its perimeter and area.
 */
#ifndef LMTRIANGLE_H
#define LMTRIANGLE_H

#include "annotation/lmshape.h"

// Three free vertices: 0 the apex, 1 bottom-left, 2 bottom-right.
class LmTriangle : public LmShape
{
public:
    LmTriangle();

    bool isMoved(const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

    static double dotProduct(const QPointF& a, const QPointF& b);
    static double calcPerimetr(const QPointF& a, const QPointF& b, const QPointF& c);
    // Half the absolute cross product: (0,0),(4,0),(0,3) gives 6.
    static double calcArea(const QPointF& a, const QPointF& b, const QPointF& c);
};

#endif
