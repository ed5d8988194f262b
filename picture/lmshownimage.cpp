#include "picture/lmshownimage.h"

#include <QtEndian>
#include <QtMath>

#include <cstring>

#include <vector>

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
}

bool LmShownImage::prepare(const QImage& picture, const QRectF& target)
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
    if (!shown.isNull() && picture.cacheKey() == sourceKey && target == sourceTarget)
        return true;

    const Axis x = scaleAxis(target.left(), target.width(), sw);
    const Axis y = scaleAxis(target.top(), target.height(), sh);
    sourceKey = picture.cacheKey();
    sourceTarget = target;
    at = QPoint(x.first, y.first);
    if (x.count <= 0 || y.count <= 0) {
        shown = QImage();
        return true;
    }
    if (shown.size() != QSize(x.count, y.count) || !shown.isDetached())
        shown = QImage(x.count, y.count, QImage::Format_RGB32);
    if (shown.isNull())
        return false;

    const bool packed = picture.format() == QImage::Format_RGB888;
    const int bytes = packed ? 3 : 4;
    std::vector<int> columns(size_t(x.count));
    quint32 sx = x.start;
    for (int i = 0; i < x.count; ++i, sx += quint32(x.step))
        columns[size_t(i)] = int(sx >> 16) * bytes;
    // Four bytes are read for each 24-bit pixel, which the picture's very last pixel does
    // not have: the columns that sample the last source column take the bytes one by one.
    int wide = x.count;
    while (packed && wide > 0 && columns[size_t(wide - 1)] >= (sw - 1) * 3)
        --wide;

    const uchar* source = picture.constBits();
    const qsizetype sourceLine = picture.bytesPerLine();
    const int* column = columns.data();
    quint32 sy = y.start;
    for (int row = 0; row < y.count; ++row, sy += quint32(y.step)) {
        const uchar* line = source + qsizetype(sy >> 16) * sourceLine;
        auto* out = reinterpret_cast<quint32*>(shown.scanLine(row));
        if (packed) {
            for (int i = 0; i < wide; ++i) {
                quint32 v;
                std::memcpy(&v, line + column[i], sizeof v);
                out[i] = 0xff000000u | (qFromBigEndian(v) >> 8); // R, G, B in the top bytes
            }
            for (int i = wide; i < x.count; ++i) {
                const uchar* p = line + column[i];
                out[i] = 0xff000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | uint(p[2]);
            }
        } else {
            for (int i = 0; i < wide; ++i)
                std::memcpy(out + i, line + column[i], sizeof(quint32));
        }
    }
    return true;
}
