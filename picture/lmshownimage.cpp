#include "picture/lmshownimage.h"

#include <QtEndian>
#include <QtMath>

#include <cstring>


namespace {

// Beyond this the toolkit's fixed-point scaling gives way to its general path.
constexpr double kMaxTarget = 0x7fff;

// One axis of the toolkit's unsmoothed scaling: the first device pixel, the number of
// pixels and, per pixel, the source index in 16.16 fixed point (start, step).
struct Axis {
    int first = 0;
    int count = 0;
    quint32 start = 0;
    int step = 0;
};

// The same arithmetic, rounding included, as the toolkit uses for a picture of size
// source drawn from left to left + width in device pixels.
Axis scaleAxis(double left, double width, int source)
{
    Axis a;
    const double s = width / double(source);
    a.step = int(0x00010000 / s);
    const double right = left + width;
    a.first = qRound(left);
    const int last = qRound(right);
    a.count = last - a.first;
    a.start = quint32(qCeil((a.first + 0.5 - left) * a.step) - 1);
    // The last pixel may fall one past the picture through rounding; it is not drawn.
    if (a.count > 0) {
        const int end = int((a.start + quint32(a.step) * quint32(a.count - 1)) >> 16);
        if (end < 0 || end >= source)
            --a.count;
    }
    return a;
}

} // namespace

bool LmShownImage::canSample(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB888 || picture.format() == QImage::Format_RGB32;
}

void LmShownImage::clear()
{
    shown = QImage();
    sourceKey = 0;
    sourceTarget = QRectF();
    directKey = 0;
    directTarget = QRectF();
}

bool LmShownImage::place(const QImage& picture, const QRectF& target)
{
    if (!canSample(picture) || target.width() <= 0 || target.height() <= 0)
        return false;
    if (target.width() > kMaxTarget || target.height() > kMaxTarget || target.left() < -kMaxTarget
        || target.top() < -kMaxTarget || target.right() > kMaxTarget || target.bottom() > kMaxTarget)
        return false;
    const int sw = picture.width();
    const int sh = picture.height();
    // The toolkit turns to its general path for magnifications this large.
    if (target.width() / sw >= 512 || target.height() / sh >= 512)
        return false;
    if (picture.size() == placedSource && picture.format() == placedFormat && target == placedTarget)
        return true;

    const Axis x = scaleAxis(target.left(), target.width(), sw);
    const Axis y = scaleAxis(target.top(), target.height(), sh);
    placedSource = picture.size();
    placedFormat = picture.format();
    placedTarget = target;
    at = QPoint(x.first, y.first);
    placedSize = QSize(qMax(0, x.count), qMax(0, y.count));
    rowStart = y.start;
    rowStep = y.step;
    packed = picture.format() == QImage::Format_RGB888;
    const int bytes = packed ? 3 : 4;
    columns.resize(size_t(placedSize.width()));
    quint32 sx = x.start;
    for (int i = 0; i < placedSize.width(); ++i, sx += quint32(x.step))
        columns[size_t(i)] = int(sx >> 16) * bytes;
    // Four bytes are read for each 24-bit pixel, which the picture's very last pixel does
    // not have: the columns that sample the last source column take the bytes one by one.
    wide = placedSize.width();
    while (packed && wide > 0 && columns[size_t(wide - 1)] >= (sw - 1) * 3)
        --wide;
    return true;
}

void LmShownImage::sample(const QImage& picture, const QRect& part, uchar* to, qsizetype toLine) const
{
    const uchar* source = picture.constBits();
    const qsizetype sourceLine = picture.bytesPerLine();
    const int* column = columns.data();
    const int left = part.left();
    const int right = part.left() + part.width(); // one past
    const int fast = qMin(right, wide);
    quint32 sy = rowStart + quint32(rowStep) * quint32(part.top());
    for (int row = 0; row < part.height(); ++row, sy += quint32(rowStep), to += toLine) {
        const uchar* line = source + qsizetype(sy >> 16) * sourceLine;
        auto* out = reinterpret_cast<quint32*>(to) - left;
        if (packed) {
            for (int i = left; i < fast; ++i) {
                quint32 v;
                std::memcpy(&v, line + column[i], sizeof v);
                out[i] = 0xff000000u | (qFromBigEndian(v) >> 8); // R, G, B in the top bytes
            }
            for (int i = qMax(left, fast); i < right; ++i) {
                const uchar* p = line + column[i];
                out[i] = 0xff000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | uint(p[2]);
            }
        } else {
            for (int i = left; i < right; ++i)
                std::memcpy(out + i, line + column[i], sizeof(quint32));
        }
    }
}

bool LmShownImage::prepare(const QImage& picture, const QRectF& target)
{
    if (!place(picture, target))
        return false;
    if (!shown.isNull() && picture.cacheKey() == sourceKey && target == sourceTarget)
        return true;
    sourceKey = picture.cacheKey();
    sourceTarget = target;
    if (placedSize.isEmpty()) {
        shown = QImage();
        return true;
    }
    if (shown.size() != placedSize || !shown.isDetached())
        shown = QImage(placedSize, QImage::Format_RGB32);
    if (shown.isNull())
        return false;
    sample(picture, QRect(QPoint(0, 0), placedSize), shown.bits(), shown.bytesPerLine());
    return true;
}

bool LmShownImage::paintInto(const QImage& picture, const QRectF& target, QImage& device,
                             const QRegion& region)
{
    // Opaque pixels drawn unscaled onto these are copied as they are.
    const QImage::Format format = device.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const bool kept = !shown.isNull() && picture.cacheKey() == sourceKey && target == sourceTarget;
    const bool again = picture.cacheKey() == directKey && target == directTarget;
    if (kept || again) {
        if (!prepare(picture, target))
            return false;
    } else {
        if (!place(picture, target))
            return false;
        directKey = picture.cacheKey();
        directTarget = target;
    }
    if (placedSize.isEmpty())
        return true;
    // The painter's engine already holds the device's pixels for writing.
    uchar* bits = const_cast<uchar*>(device.constBits());
    const qsizetype line = device.bytesPerLine();
    const QRect drawn = QRect(at, placedSize) & device.rect();
    for (const QRect& r : region) {
        const QRect part = r & drawn;
        if (part.isEmpty())
            continue;
        uchar* to = bits + qsizetype(part.top()) * line + qsizetype(part.left()) * 4;
        const QRect inShown = part.translated(-at);
        if (kept || again) {
            const uchar* from = shown.constScanLine(inShown.top()) + qsizetype(inShown.left()) * 4;
            for (int row = 0; row < part.height(); ++row, to += line, from += shown.bytesPerLine())
                std::memcpy(to, from, size_t(part.width()) * 4);
        } else {
            sample(picture, inShown, to, line);
        }
    }
    return true;
}
