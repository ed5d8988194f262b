#ifndef LMSHOWNIMAGE_H
#define LMSHOWNIMAGE_H

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>

#include <vector>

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

    // The same shown pixels written straight into an opaque 32-bit device picture,
    // inside region (device pixels) only, as an unscaled drawing of pixels() would
    // write them. A picture painted once, as a live frame is, is sampled into the device
    // without the copy in between; one painted again is kept sampled and copied from.
    // False when prepare() would be false or the device is of another kind.
    bool paintInto(const QImage& picture, const QRectF& target, QImage& device, const QRegion& region);

    // The sampled pixels and the device pixel where their top-left corner goes.
    const QImage& pixels() const { return shown; }
    QPoint origin() const { return at; }

    // The pixels that picture drawn into target writes, every one of them in full: the
    // rectangle of pixels(), placed. Empty when the picture is not sampled this way.
    static QRect drawnRect(const QImage& picture, const QRectF& target);

    // The loops that sample 24-bit rows: a vector one, where the processor has it, and
    // the plain one. Both give the same bytes.
    enum class Loop { Plain, Vector };
    static Loop loop();
    // Chooses the loop for every sampling after it (the tests run both); false, and
    // nothing changed, when the processor has no vector loop.
    static bool setLoop(Loop loop);

    void clear();

private:
    // The sampling of picture into target: where it goes and the source columns.
    bool place(const QImage& picture, const QRectF& target);
    // Samples the part (in shown pixels) of the placed picture to rows of 32-bit pixels.
    void sample(const QImage& picture, const QRect& part, uchar* to, qsizetype toLine) const;

    QImage shown;
    QPoint at;
    qint64 sourceKey = 0;
    QRectF sourceTarget;
    // The placing last made, for the picture size, format and target it was made for.
    QSize placedSource;
    QImage::Format placedFormat = QImage::Format_Invalid;
    QRectF placedTarget;
    QSize placedSize; // of the shown pixels
    quint32 rowStart = 0;
    int rowStep = 0;
    std::vector<int> columns;
    int wide = 0;
    // The vector loop's groups of four shown pixels, from the left: per group the byte
    // shuffle that takes the first two pixels from 16 bytes read at the group's first
    // column and the last two from 16 bytes read at its third.
    struct alignas(16) Shuffle
    {
        signed char bytes[16];
    };
    std::vector<Shuffle> shuffles;
    bool packed = false;
    // The picture last sampled straight into a device.
    qint64 directKey = 0;
    QRectF directTarget;
};

#endif
