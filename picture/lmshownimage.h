#ifndef LMSHOWNIMAGE_H
#define LMSHOWNIMAGE_H

#include <QImage>
#include <QPoint>
#include <QRectF>

// A picture as the screen shows it: the pixels that the toolkit's unsmoothed scaled
// drawing of it into a target rectangle gives, sampled once into a picture of the drawn
// size. A live frame of five megapixels is thus read once per frame at the screen's
// size (about a million pixels) and then copied, instead of being widened to 32 bits in
// full and scaled at every paint.
class LmShownImage
{
public:
    // Opaque 24- and 32-bit pictures; anything else is drawn by the toolkit itself.
    static bool canSample(const QImage& picture);

    // Makes the shown pixels of picture drawn into target (device pixels) unless they
    // are already there for the same picture and target. False when the target is
    // beyond what the toolkit scales this way; the caller then draws the picture itself.
    bool prepare(const QImage& picture, const QRectF& target);

    // The sampled pixels and the device pixel where their top-left corner goes.
    const QImage& pixels() const { return shown; }
    QPoint origin() const { return at; }

    void clear();

private:
    QImage shown;
    QPoint at;
    qint64 sourceKey = 0;
    QRectF sourceTarget;
};

#endif
