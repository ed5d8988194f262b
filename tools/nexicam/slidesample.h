#ifndef NEXICAM_SLIDESAMPLE_H
#define NEXICAM_SLIDESAMPLE_H

#include <cstdint>
#include <vector>

namespace nexicam {

// What the picture parameters of a handle ask for.
struct PictureSettings {
    bool manual = false; // off: the camera's own defaults are in effect
    int hue = 0;         // degrees
    int saturation = 100;
    int brightness = 0;
    int contrast = 100;
    unsigned filter = 0; // NEXICAM_FILTER_ flags

    bool operator==(const PictureSettings& o) const
    {
        return manual == o.manual && hue == o.hue && saturation == o.saturation
               && brightness == o.brightness && contrast == o.contrast && filter == o.filter;
    }
};

// A stained sample drifting under the objective. The slide is a seamless tile, coloured
// once per settings change; a frame is a moving window onto it, darkened towards the
// edges like a microscope's field of view, then passed through the tone curve.
class SlideSample
{
public:
    SlideSample();

    void setSettings(const PictureSettings& settings);
    // Writes width * height RGB pixels, rows of width * 3 bytes.
    void render(uint8_t* out, int width, int height, uint64_t frameNumber);

    static constexpr int kTile = 512;

private:
    static const std::vector<uint8_t>& slide();
    void colourSlide();
    void buildVignette(int width, int height);

    PictureSettings current;
    std::vector<uint8_t> coloured;  // the slide after hue and saturation, when they differ
    const uint8_t* source;          // the slide or coloured
    uint8_t tone[256];              // brightness and contrast
    std::vector<uint8_t> vignette;  // one weight a pixel, 255 at the centre
    std::vector<int> columns;
    int vignetteWidth = 0;
    int vignetteHeight = 0;
};

} // namespace nexicam

#endif
