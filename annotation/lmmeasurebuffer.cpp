/*
 * Keeps one shared scale and rescales the handle radius and tolerance from screen pixels; at a
 * scale of 2 the handle radius is 3 picture pixels.
 */
#include "annotation/lmmeasurebuffer.h"

#include <cmath>

LmMeasureBuffer& LmMeasureBuffer::instance()
{
    static LmMeasureBuffer sharedInstance;
    return sharedInstance;
}

void LmMeasureBuffer::setScreen2img(const double& s)
{
    if (!(s > 0.0) || !std::isfinite(s))
        return;
    screen2img = s;
    handleRadius = kHandleRadius / s;
    tolerance = kTolerance / s;
}
