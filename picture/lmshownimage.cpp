#include "picture/lmshownimage.h"

#include <QtEndian>
#include <QtMath>

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LM_SHOWN_VECTOR 1
#endif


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

// Whether picture drawn into target is sampled here: the toolkit's fixed-point path.
bool sampled(const QImage& picture, const QRectF& target)
{
    if (!LmShownImage::canSample(picture) || target.width() <= 0 || target.height() <= 0)
        return false;
    if (target.width() > kMaxTarget || target.height() > kMaxTarget || target.left() < -kMaxTarget
        || target.top() < -kMaxTarget || target.right() > kMaxTarget || target.bottom() > kMaxTarget)
        return false;
    // The toolkit turns to its general path for magnifications this large.
    return target.width() / picture.width() < 512 && target.height() / picture.height() < 512;
}

#ifdef LM_SHOWN_VECTOR
bool hasVectorLoop()
{
    return __builtin_cpu_supports("ssse3");
}

std::atomic<bool>& vectorChosen()
{
    static std::atomic<bool> chosen{hasVectorLoop()};
    return chosen;
}

// Groups g0 to g1 (one past) of four shown pixels from one 24-bit row: two 16-byte
// reads, each shuffled into place, then the opaque alpha. Meanwhile the same columns
// of the row sampled next are fetched, as the row's jump defeats the processor's own
// prefetching.
__attribute__((target("ssse3"))) void sampleGroups(const uchar* line, const uchar* nextLine, quint32* out,
                                                   const int* column, const void* shuffles, int g0, int g1)
{
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const auto* masks = static_cast<const __m128i*>(shuffles);
    for (int g = g0; g < g1; ++g) {
        const int* c = column + 4 * g;
        _mm_prefetch(reinterpret_cast<const char*>(nextLine + c[0]), _MM_HINT_T0);
        const __m128i mask = _mm_load_si128(masks + g);
        const __m128i first = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c[0])), mask);
        const __m128i last = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c[2])), mask);
        // The low half of the first, the high half of the last.
        const __m128i both = _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(last), _mm_castsi128_pd(first)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * g), _mm_or_si128(both, alpha));
    }
}
#endif

} // namespace

LmShownImage::Loop LmShownImage::loop()
{
#ifdef LM_SHOWN_VECTOR
    return vectorChosen().load() ? Loop::Vector : Loop::Plain;
#else
    return Loop::Plain;
#endif
}

bool LmShownImage::setLoop(Loop chosen)
{
#ifdef LM_SHOWN_VECTOR
    if (chosen == Loop::Vector && !hasVectorLoop())
        return false;
    vectorChosen().store(chosen == Loop::Vector);
    return true;
#else
    return chosen == Loop::Plain;
#endif
}

QRect LmShownImage::drawnRect(const QImage& picture, const QRectF& target)
{
    if (!sampled(picture, target))
        return QRect();
    const Axis x = scaleAxis(target.left(), target.width(), picture.width());
    const Axis y = scaleAxis(target.top(), target.height(), picture.height());
    if (x.count <= 0 || y.count <= 0)
        return QRect();
    return QRect(x.first, y.first, x.count, y.count);
}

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
    if (!sampled(picture, target))
        return false;
    const int sw = picture.width();
    const int sh = picture.height();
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
    // The vector loop reads 16 bytes at a group's first and third columns: as many
    // groups from the left as stay inside the row and reach their pixels that way (all
    // but the last few, unless the picture shrinks more than four times).
    shuffles.clear();
    if (packed) {
        const int rowBytes = sw * 3;
        for (int g = 0; 4 * g + 3 < placedSize.width(); ++g) {
            const int* c = columns.data() + 4 * g;
            if (c[2] + 16 > rowBytes || c[1] + 3 > c[0] + 16 || c[3] + 3 > c[2] + 16)
                break;
            Shuffle shuffle;
            for (int j = 0; j < 4; ++j) {
                // Blue, green, red from the packed red, green, blue; alpha set after.
                const int from = c[j] - c[j < 2 ? 0 : 2];
                signed char* to = shuffle.bytes + 4 * j;
                to[0] = static_cast<signed char>(from + 2);
                to[1] = static_cast<signed char>(from + 1);
                to[2] = static_cast<signed char>(from);
                to[3] = -128; // zero
            }
            shuffles.push_back(shuffle);
        }
    }
    return true;
}

void LmShownImage::sample(const QImage& picture, const QRect& part, uchar* to, qsizetype toLine) const
{
    const uchar* source = picture.constBits();
    const qsizetype sourceLine = picture.bytesPerLine();
    const int* column = columns.data();
    const int left = part.left();
    const int right = part.left() + part.width(); // one past
    const int fast = wide;
    // Shown pixels from to end (one past) of a 24-bit row, one at a time.
    const auto samplePlain = [column, fast](const uchar* line, quint32* out, int from, int end) {
        for (int i = from; i < qMin(end, fast); ++i) {
            quint32 v;
            std::memcpy(&v, line + column[i], sizeof v);
            out[i] = 0xff000000u | (qFromBigEndian(v) >> 8); // R, G, B in the top bytes
        }
        for (int i = qMax(from, fast); i < end; ++i) {
            const uchar* p = line + column[i];
            out[i] = 0xff000000u | (uint(p[0]) << 16) | (uint(p[1]) << 8) | uint(p[2]);
        }
    };
    // The shown pixels the vector loop takes, in whole groups of four.
    int vectorFrom = left;
    int vectorTo = left;
#ifdef LM_SHOWN_VECTOR
    if (packed && vectorChosen().load(std::memory_order_relaxed)) {
        vectorFrom = qMin((left + 3) / 4 * 4, right);
        vectorTo = qMax(vectorFrom, qMin(right, int(shuffles.size()) * 4) / 4 * 4);
    }
#endif
    quint32 sy = rowStart + quint32(rowStep) * quint32(part.top());
    for (int row = 0; row < part.height(); ++row, sy += quint32(rowStep), to += toLine) {
        const uchar* line = source + qsizetype(sy >> 16) * sourceLine;
        auto* out = reinterpret_cast<quint32*>(to) - left;
        if (!packed) {
            for (int i = left; i < right; ++i)
                std::memcpy(out + i, line + column[i], sizeof(quint32));
            continue;
        }
#ifdef LM_SHOWN_VECTOR
        if (vectorTo > vectorFrom) {
            const qsizetype next = qMin<qsizetype>(qsizetype((sy + quint32(rowStep)) >> 16), picture.height() - 1);
            sampleGroups(line, source + next * sourceLine, out, column, shuffles.data(), vectorFrom / 4,
                         vectorTo / 4);
            samplePlain(line, out, left, vectorFrom);
            samplePlain(line, out, vectorTo, right);
            continue;
        }
#endif
        samplePlain(line, out, left, right);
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
