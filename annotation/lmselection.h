#ifndef LMSELECTION_H
#define LMSELECTION_H

#include "annotation/lmrect.h"

// The marquee of region-selection mode: a rectangle drawn black on white, dashed.
class LmSelection : public LmRect
{
public:
    LmSelection();

    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

    // Outline width in picture pixels at the present scale.
    static double outlineWidth();
};

#endif
