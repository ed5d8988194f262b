#ifndef LMELLIPSE_H
#define LMELLIPSE_H

#include "annotation/lmrect.h"

// The ellipse inscribed in a rectangle's box.
class LmEllipse : public LmRect
{
public:
    LmEllipse();

    void paintShapeContent(QPainter& painter) override;
};

#endif
