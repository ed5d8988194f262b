#ifndef LMMEASUREBUFFER_H
#define LMMEASUREBUFFER_H

// Size of the picture being annotated and its screen-to-picture scale. Sizes that must
// look the same at every zoom are screen pixels divided by screen2img.
class LmMeasureBuffer
{
public:
    static LmMeasureBuffer& instance();

    // Also derives the handle radius and hit tolerance. A scale that is not a positive
    // finite number is ignored, so no size derived from it can become infinite.
    void setScreen2img(const double& s);

    int imgW = 0;
    int imgH = 0;
    double screen2img = 1.0;
    double handleRadius = 6.0;
    double tolerance = 3.0;

    static constexpr double kHandleRadius = 6.0;
    static constexpr double kTolerance = 3.0;

private:
    LmMeasureBuffer() = default;
    LmMeasureBuffer(const LmMeasureBuffer&) = delete;
    LmMeasureBuffer& operator=(const LmMeasureBuffer&) = delete;
};

#endif
