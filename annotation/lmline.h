/*
 * Declares the two-point line shape, which overrides hit testing, painting and its label's
 * position and text.
 */
#ifndef LMLINE_H
#define LMLINE_H

#include "annotation/lmshape.h"

// A straight segment between two handles.
class LmLine : public LmShape
{
public:
    LmLine();

    bool isMoved(const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;
};

#endif
