/*
 * Renders the simulated microscope picture. A 512x512 RGB slide is drawn once and shared by every
 * instance. Each instance keeps a hue and saturation copy of the slide when the settings need one,
 * plus a 256-entry tone table for brightness and contrast. setSettings rebuilds the table on every
 * call and the copy only when manual, hue or saturation change. render reads a window of the slide
 * that moves with the frame number, applies mirror and flip, darkens the edges with a vignette
 * cached per output size, then maps every byte through the tone table.
 */
#include "slidesample.h"

#include "camera/nexicam.h"

#include <algorithm>
#include <cmath>

namespace nexicam {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator, so every camera shows the same slide.
struct Random {
    // The fixed seed makes drawSlide produce the same slide in every run and every process.
    uint32_t s = 0x9e3779b9u;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Takes the low 24 bits over 2^24, giving a value in [0, 1); range maps that value linearly
    // into [lo, hi).
    double unit() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

uint8_t clampByte(double v)
{
    // Adding 0.5 before truncation rounds to nearest, and the clamp keeps the result in byte
    // range: 254.6 becomes 255 and -3 becomes 0.
    return uint8_t(std::min(255.0, std::max(0.0, v + 0.5)));
}

struct Rgb {
    double r, g, b;
};

void blend(uint8_t* p, const Rgb& c, double alpha)
{
    // Moves each channel the fraction alpha of the way towards c: alpha 0 keeps the pixel and 1
    // replaces it.
    p[0] = clampByte(p[0] + (c.r - p[0]) * alpha);
    p[1] = clampByte(p[1] + (c.g - p[1]) * alpha);
    p[2] = clampByte(p[2] + (c.b - p[2]) * alpha);
}

} // namespace

// Calling slide() here draws the shared slide at the first construction. The identity tone table
// gives the same result setSettings computes for the defaults (gain 1, lift 0).
SlideSample::SlideSample()
    : source(slide().data())
{
    for (int i = 0; i < 256; ++i)
        tone[i] = uint8_t(i);
}

namespace {

std::vector<uint8_t> drawSlide()
{
    const int t = SlideSample::kTile;
    std::vector<uint8_t> slide(size_t(t) * t * 3, 0);
    Random rnd;

    // Pale mounting medium with a gentle, seamless unevenness.
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            // Each wave has a whole number of periods across the tile (3 along x, 2 along y, 1
            // along x+2y), so opposite edges meet without a seam.
            const double wave = 9.0 * std::sin(2 * kPi * 3 * x / t) * std::cos(2 * kPi * 2 * y / t)
                                + 5.0 * std::sin(2 * kPi * (x + 2 * y) / t);
            const double grain = double(int(rnd.next() % 9) - 4);
            uint8_t* p = &slide[(size_t(y) * t + x) * 3];
            p[0] = clampByte(236 + wave + grain);
            p[1] = clampByte(226 + wave + grain);
            p[2] = clampByte(238 + wave * 0.5 + grain);
        }
    }

    // Stained cells: pink cytoplasm, a darker membrane and a purple, grainy nucleus.
    const Rgb cytoplasm{232, 160, 196};
    const Rgb membrane{176, 82, 142};
    const Rgb nucleus{92, 48, 138};
    // Every random draw below comes in a fixed order, including one per nucleus pixel, so changing
    // any count or loop shifts all later values and alters the slide.
    for (int i = 0; i < 46; ++i) {
        const double cx = rnd.range(0, t), cy = rnd.range(0, t);
        const double rx = rnd.range(18, 42), ry = rx * rnd.range(0.65, 1.05);
        const double angle = rnd.range(0, kPi);
        const double ca = std::cos(angle), sa = std::sin(angle);
        const double nx = rnd.range(-0.2, 0.2), ny = rnd.range(-0.2, 0.2);
        const double nr = rnd.range(0.3, 0.42);
        const int reach = int(rx) + 2;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                // u and v are the pixel offset rotated by angle and divided by the two radii, so d
                // below 1 means inside the ellipse.
                const double u = (dx * ca + dy * sa) / rx;
                const double v = (-dx * sa + dy * ca) / ry;
                const double d = std::sqrt(u * u + v * v);
                if (d >= 1.0)
                    continue;
                // C++ % can return a negative value, so the second modulo brings negative offsets
                // back into range: -3 with t 512 gives 509. Cells cut by an edge continue on the
                // opposite side.
                const int px = ((int(cx) + dx) % t + t) % t;
                const int py = ((int(cy) + dy) % t + t) % t;
                uint8_t* p = &slide[(size_t(py) * t + px) * 3];
                // Cytoplasm is strongest at the centre (alpha 0.75) and fades to 0.5 at the rim;
                // the band beyond d 0.84 gets membrane on top.
                blend(p, cytoplasm, 0.75 - 0.25 * d);
                if (d > 0.84)
                    blend(p, membrane, 0.8);
                // The nucleus is a circle in the cell's normalised coordinates, offset by nx, ny
                // and of radius nr, so it stretches and turns with the cell.
                const double nd = std::hypot(u - nx, v - ny) / nr;
                if (nd < 1.0)
                    blend(p, nucleus, (0.7 + 0.3 * (rnd.next() % 100) / 100.0) * (1.0 - nd * nd * 0.3));
            }
        }
    }

    // Loose granules between the cells.
    const Rgb granule{120, 60, 110};
    for (int i = 0; i < 140; ++i) {
        const int cx = int(rnd.next() % t), cy = int(rnd.next() % t);
        const int r = 1 + int(rnd.next() % 3);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r)
                    blend(&slide[(size_t((cy + dy + t) % t) * t + (cx + dx + t) % t) * 3], granule, 0.6);
    }
    return slide;
}

} // namespace

// Drawn once, shared by every stream.
const std::vector<uint8_t>& SlideSample::slide()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const std::vector<uint8_t> drawn = drawSlide();
    return drawn;
}

void SlideSample::setSettings(const PictureSettings& settings)
{
    const bool colourChanged = settings.manual != current.manual || settings.hue != current.hue
                               || settings.saturation != current.saturation;
    current = settings;
    // With manual off the defaults apply, yet current keeps the requested values, including
    // filter, which render reads from current either way.
    const PictureSettings s = current.manual ? current : PictureSettings();
    if (colourChanged)
        colourSlide();
    // Contrast scales around 128 and brightness shifts by 1.28 per unit: contrast 50 with
    // brightness 0 maps 0 to 64 and 255 to 192.
    const double gain = s.contrast / 100.0;
    const double lift = s.brightness * 1.28;
    for (int i = 0; i < 256; ++i)
        tone[i] = clampByte((i - 128) * gain + 128 + lift);
}

void SlideSample::colourSlide()
{
    const PictureSettings s = current.manual ? current : PictureSettings();
    const std::vector<uint8_t>& slide = SlideSample::slide();
    // Neutral settings use the shared slide directly and skip the per-instance copy.
    if (s.hue == 0 && s.saturation == 100) {
        source = slide.data();
        return;
    }
    // Hue turns round the grey axis, saturation moves away from it; both keep luminance.
    const double a = s.hue * kPi / 180.0, c = std::cos(a), n = std::sin(a);
    // Every row of both matrices sums to 1 for any angle or k, so grey pixels stay grey. At k 0
    // all rows are equal, so every channel gets the same grey value.
    const double h[9] = {0.213 + c * 0.787 - n * 0.213, 0.715 - c * 0.715 - n * 0.715,
                         0.072 - c * 0.072 + n * 0.928, 0.213 - c * 0.213 + n * 0.143,
                         0.715 + c * 0.285 + n * 0.140, 0.072 - c * 0.072 - n * 0.283,
                         0.213 - c * 0.213 - n * 0.787, 0.715 - c * 0.715 + n * 0.715,
                         0.072 + c * 0.928 + n * 0.072};
    const double k = s.saturation / 100.0;
    const double sat[9] = {0.213 + 0.787 * k, 0.715 - 0.715 * k, 0.072 - 0.072 * k,
                           0.213 - 0.213 * k, 0.715 + 0.285 * k, 0.072 - 0.072 * k,
                           0.213 - 0.213 * k, 0.715 - 0.715 * k, 0.072 + 0.928 * k};
    // The product sat x h is kept as fixed point with 10 fractional bits, and adding 512 before
    // the shift rounds: a row (1024, 0, 0) with r 200 gives (204800 + 512) >> 10 = 200.
    int m[9];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            double v = 0;
            for (int i = 0; i < 3; ++i)
                v += sat[r * 3 + i] * h[i * 3 + col];
            m[r * 3 + col] = int(std::lround(v * 1024));
        }
    coloured.resize(slide.size());
    for (size_t i = 0; i < slide.size(); i += 3) {
        const int r = slide[i], g = slide[i + 1], b = slide[i + 2];
        for (int ch = 0; ch < 3; ++ch) {
            const int v = (m[ch * 3] * r + m[ch * 3 + 1] * g + m[ch * 3 + 2] * b + 512) >> 10;
            coloured[i + ch] = uint8_t(std::min(255, std::max(0, v)));
        }
    }
    source = coloured.data();
}

void SlideSample::buildVignette(int width, int height)
{
    vignetteWidth = width;
    vignetteHeight = height;
    vignette.resize(size_t(width) * height);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    // reach is the distance from the centre to a corner, at least 1 so a 1x1 frame never divides
    // by zero; r runs from 0 at the centre to 1 at the corners.
    const double reach = std::max(1.0, std::hypot(cx, cy));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - cx, y - cy) / reach;
            double w = 1.0;
            // Up to r 0.55 the weight stays 1. Beyond that a smoothstep lowers it to 0.3 at the
            // corners, stored as 76, against 255 in the middle.
            if (r > 0.55) {
                const double t = std::min(1.0, (r - 0.55) / 0.45);
                w = 1.0 - 0.7 * t * t * (3 - 2 * t);
            }
            vignette[size_t(y) * width + x] = uint8_t(w * 255);
        }
    }
}

void SlideSample::render(uint8_t* out, int width, int height, uint64_t frameNumber)
{
    if (width <= 0 || height <= 0)
        return;
    if (width != vignetteWidth || height != vignetteHeight)
        buildVignette(width, height);

    // The stage drifts diagonally, about 40 by 20 pixels a second at 30 frames a second.
    const int ox = int((frameNumber * 4 / 3) % kTile);
    const int oy = int((frameNumber * 2 / 3) % kTile);
    const bool mirror = (current.filter & NEXICAM_FILTER_MIRROR) != 0;
    const bool flip = (current.filter & NEXICAM_FILTER_FLIP) != 0;
    // columns holds each output column's byte offset into a slide row, so mirroring and the drift
    // are worked out once per frame; the modulo repeats the tile when width exceeds 512.
    columns.resize(size_t(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = ((mirror ? width - 1 - x : x) + ox) % kTile * 3;

    for (int y = 0; y < height; ++y) {
        const int sy = ((flip ? height - 1 - y : y) + oy) % kTile;
        const uint8_t* src = source + size_t(sy) * kTile * 3;
        const uint8_t* weight = &vignette[size_t(y) * width];
        uint8_t* dst = out + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = src + columns[size_t(x)];
            // Adding 1 makes a full weight 256, so (p * 256) >> 8 leaves centre pixels unchanged;
            // a weight of 76 turns a byte of 200 into 60 before the tone table.
            const unsigned w = weight[x] + 1u;
            dst[0] = tone[(p[0] * w) >> 8];
            dst[1] = tone[(p[1] * w) >> 8];
            dst[2] = tone[(p[2] * w) >> 8];
            dst += 3;
        }
    }
}

} // namespace nexicam
