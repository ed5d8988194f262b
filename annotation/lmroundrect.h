#ifndef LMROUNDRECT_H
#define LMROUNDRECT_H

#include "annotation/lmrect.h"

// A rectangle whose corner radius looks the same at every zoom.
class LmRoundRect : public LmRect
{
public:
    LmRoundRect();

    void paintShapeContent(QPainter& painter) override;
};

#endif
