#include "picture/lmshownimage.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <QtMath>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>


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

// A 24-bit pixel (R, G, B bytes) read as four bytes, to a 32-bit one.
inline quint32 fromFourBytes(const uchar* p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return 0xff000000u | (qFromBigEndian(v) >> 8); // R, G, B in the top bytes
}

// One shown row of 24-bit pixels: out[i] for i in [left, right) from line + column[i].
// Columns below fast may read a fourth byte; the others take their three one by one.
// (A vector form of this loop measured slower on frames fresh from the camera, which are
// read from memory rather than the cache.)
inline void packedRow(const uchar* line, const int* column, int left, int fast, int right, quint32* out)
{
    for (int i = left; i < fast; ++i)
        out[i] = fromFourBytes(line + column[i]);
    for (int i = qMax(left, fast); i < right; ++i) {
        const uchar* p = line + column[i];
        out[i] = 0xff000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | uint(p[2]);
    }
}

// The rows of a part to sample: where they come from and go to.
struct Rows {
    const uchar* source;
    qsizetype sourceLine;
    const int* column;
    int left;
    int fast;
    int right; // one past
    bool packed;
    int step;
    quint32 start; // of the part's first row
    uchar* to;
    qsizetype toLine;
};

void sampleRows(const Rows& rows, int first, int count)
{
    // Held in locals, which the pixels written below cannot alias.
    const uchar* const source = rows.source;
    const qsizetype sourceLine = rows.sourceLine;
    const int* const column = rows.column;
    const int left = rows.left;
    const int fast = rows.fast;
    const int right = rows.right;
    const quint32 step = quint32(rows.step);
    const qsizetype toLine = rows.toLine;
    quint32 sy = rows.start + step * quint32(first);
    uchar* to = rows.to + qsizetype(first) * toLine;
    for (int row = 0; row < count; ++row, sy += step, to += toLine) {
        const uchar* line = source + qsizetype(sy >> 16) * sourceLine;
        auto* out = reinterpret_cast<quint32*>(to) - left;
        if (rows.packed) {
            packedRow(line, column, left, fast, right, out);
        } else {
            for (int i = left; i < right; ++i)
                std::memcpy(out + i, line + column[i], sizeof(quint32));
        }
    }
}

// Below this many pixels a part is sampled by the calling thread alone.
constexpr qint64 kShareFrom = 128 * 1024;
constexpr int kBandRows = 32;
// Beyond a few threads the memory, not the sampling, sets the pace.
constexpr int kMostHelpers = 3;

// Bands of rows shared out among the calling thread and pool threads that are free at
// once. No band ever waits for a pool thread to come free: those that no thread has
// taken when the caller is done with its own are taken by the caller.
struct Bands {
    explicit Bands(int count) : count(count) {}
    const int count;
    std::atomic<int> next{0};
    QSemaphore doneByHelpers;
    const std::function<void(int)>* work = nullptr;
};

void shareOut(int count, const std::function<void(int)>& work)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = qBound(0, qMin(pool->maxThreadCount(), QThread::idealThreadCount()) - 1,
                               kMostHelpers);
    auto bands = std::make_shared<Bands>(count);
    bands->work = &work;
    // A helper that starts after every band is taken leaves at once, touching only the
    // shared counters that it holds alive.
    for (int h = 0; h < qMin(helpers, count - 1); ++h) {
        const bool started = pool->tryStart([bands] {
            for (int b = bands->next++; b < bands->count; b = bands->next++) {
                (*bands->work)(b);
                bands->doneByHelpers.release();
            }
        });
        if (!started)
            break;
    }
    int mine = 0;
    for (int b = bands->next++; b < count; b = bands->next++, ++mine)
        work(b);
    bands->doneByHelpers.acquire(count - mine);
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
    Rows rows;
    rows.source = picture.constBits();
    rows.sourceLine = picture.bytesPerLine();
    rows.column = columns.data();
    rows.left = part.left();
    rows.right = part.left() + part.width();
    rows.fast = qMin(rows.right, wide);
    rows.packed = packed;
    rows.step = rowStep;
    rows.start = rowStart + quint32(rowStep) * quint32(part.top());
    rows.to = to;
    rows.toLine = toLine;
    if (qint64(part.width()) * part.height() < kShareFrom) {
        sampleRows(rows, 0, part.height());
        return;
    }
    const int height = part.height();
    shareOut((height + kBandRows - 1) / kBandRows, [&rows, height](int band) {
        const int first = band * kBandRows;
        sampleRows(rows, first, qMin(kBandRows, height - first));
    });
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
