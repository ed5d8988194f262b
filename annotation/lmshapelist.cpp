/*
 * Writes and reads the shape list, a little-endian binary record list, with no widget code. toData
 * writes each record's fixed head, its points as whole int32 pixels and a kind-dependent tail.
 * dataSize predicts that byte length so the buffer can be reserved first. fromData reads the same
 * layout through LmByteReader. It drops records whose kind or point count fitsKind rejects and
 * stickers with refused paths, and it clamps styles and coordinates into range. It fills the
 * caller's list only after the whole input has been read.
 */
#include "annotation/lmshapelist.h"
#include "annotation/lmstickerpath.h"

#include "metadata/lmbytereader.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Each point is two int32 values.
constexpr qint64 kPointSize = 8;

bool hasText(qint32 kind)
{
    return kind == eShapeText || kind == eShapeStamp;
}

// Read coordinates are clamped, so 250000 becomes 100000 and -250000 becomes -100000.
double saneCoord(qint32 v)
{
    return double(qBound(-LmShapeList::kCoordLimit, v, LmShapeList::kCoordLimit));
}

// Whole pixels, cut toward zero, within the sane range.
qint32 storedCoord(double v)
{
    // Only NaN fails v == v, and it is stored as 0.
    if (!(v == v))
        return 0;
    const double lim = LmShapeList::kCoordLimit;
    // Bounded first so the int conversion cannot overflow; the conversion then cuts toward zero,
    // so -3.7 becomes -3.
    return qint32(qBound(-lim, v, lim));
}

// The text up to its first 0 unit.
QString untilZero(const QString& s)
{
    const int end = s.indexOf(QChar(0));
    return end < 0 ? s : s.left(end);
}

} // namespace

// A pen needs at least one point, a frame band none, and every other known kind an exact count.
bool LmShapeList::fitsKind(qint32 kind, qint64 n)
{
    switch (kind) {
    case eShapeLine:
    case eShapeArrow:
    case eShapeCircle:
        return n == 2;
    case eShapeSquare:
    case eShapeStamp:
        return n == 4;
    case eShapeRect:
    case eShapeEllipse:
    case eShapeRoundRect:
    case eShapeText:
        return n == 8;
    case eShapeTriangle:
        return n == 3;
    case eShapePentagon:
        return n == 5;
    case eShapeStar:
        return n == 12;
    case eShapePen:
        return n >= 1;
    case eShapeBorder:
        return n == 0;
    default:
        return false;
    }
}

qint64 LmShapeList::dataSize(const QList<tagShapeRecord>& records)
{
    // The 4 bytes of the record count.
    qint64 size = 4;
    for (const tagShapeRecord& r : records) {
        size += kRecordHeadSize + kPointSize * r.points.size();
        // A text tail is 4 bytes for m plus 2 per unit plus 2 for the ending 0, so "abc" adds 12;
        // a frame band adds its 4-byte pattern.
        if (hasText(r.kind))
            size += 2 * qint64(r.text.size()) + 6;
        else if (r.kind == eShapeBorder)
            size += 4;
    }
    return size;
}

QByteArray LmShapeList::toData(const QList<tagShapeRecord>& records)
{
    QByteArray data;
    // Capped at 1 << 30 so the int conversion of a huge estimate cannot overflow.
    data.reserve(int(qMin<qint64>(dataSize(records), 1 << 30)));
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(records.size());
    for (const tagShapeRecord& r : records) {
        // Together with the colour word and n these fields make up kRecordHeadSize (36 bytes); the
        // constant fields are what fromData skips.
        out << r.kind << qint32(0) << r.style << r.width << qint32(1) << qint32(0);
        // Read back little-endian, these four bytes form the uint32 colour with red in the low
        // byte.
        out << r.red << r.green << r.blue << quint8(0) << quint32(0);
        out << qint32(r.points.size());
        for (const QPointF& p : r.points)
            out << storedCoord(p.x()) << storedCoord(p.y());
        if (hasText(r.kind)) {
            // m counts the ending 0 written after the units.
            out << qint32(r.text.size() + 1);
            for (const QChar c : r.text)
                out << quint16(c.unicode());
            out << quint16(0);
        } else if (r.kind == eShapeBorder) {
            out << r.pattern;
        }
    }
    return data;
}

bool LmShapeList::fromData(const QByteArray& data, QList<tagShapeRecord>* records)
{
    // Cleared first, so every false return leaves the caller with no records.
    records->clear();
    LmByteReader in(data);
    qint32 count = 0;
    if (!in.readInt32(&count))
        return false;
    // A zero or negative count is an empty list, not an error.
    if (count <= 0)
        return true;
    // Refuses a count whose record heads alone cannot fit in the data, before any record is read.
    if (!in.fits(count, kRecordHeadSize))
        return false;
    QList<tagShapeRecord> out;
    for (qint32 i = 0; i < count; ++i) {
        tagShapeRecord r;
        qint32 n = 0;
        quint32 colour = 0;
        // The head fields are read without individual checks; a short read is caught once by ok()
        // below.
        in.readInt32(&r.kind);
        in.skip(4);
        in.readInt32(&r.style);
        in.readInt32(&r.width);
        // The constant 1 and 0 fields.
        in.skip(8);
        in.readUInt32(&colour);
        // The uint32 0 after the colour.
        in.skip(4);
        in.readInt32(&n);
        if (!in.ok() || (n > 0 && !in.fits(n, kPointSize)))
            return false;
        // A negative n counts as 0. The points are still read when the record is dropped, so the
        // next record starts at the right byte.
        const bool keep = fitsKind(r.kind, qMax(n, 0));
        if (keep && n > 0)
            r.points.reserve(n);
        for (qint32 k = 0; k < n; ++k) {
            qint32 x = 0;
            qint32 y = 0;
            in.readInt32(&x);
            in.readInt32(&y);
            if (keep)
                r.points.append(QPointF(saneCoord(x), saneCoord(y)));
        }
        // The tail is read by kind whether or not the record is kept, again to stay aligned.
        if (hasText(r.kind)) {
            qint32 m = 0;
            if (!in.readInt32(&m))
                return false;
            if (m > 0) {
                if (!in.fits(m, 2) || !in.readUtf16(m, &r.text))
                    return false;
                // Drops the ending 0 and anything after it, so m = 4 with "abc" then 0 gives
                // "abc".
                r.text = untilZero(r.text);
            }
        } else if (r.kind == eShapeBorder) {
            if (!in.readInt32(&r.pattern))
                return false;
        }
        if (!in.ok())
            return false;
        // A dropped record is skipped and reading goes on with the next one.
        if (!keep || (r.kind == eShapeStamp && !LmStickerPath::isValid(r.text)))
            continue;
        r.red = quint8(colour & 0xff);
        r.green = quint8((colour >> 8) & 0xff);
        r.blue = quint8((colour >> 16) & 0xff);
        // For text, style and width are the font family and size and are clamped. For other kinds
        // an unknown style falls back to 0 and the width is clamped, so a width of 35 becomes 20.
        if (r.kind == eShapeText) {
            r.style = qBound(0, r.style, kFontFamilyCount - 1);
            r.width = qBound(kMinFontSize, r.width, kMaxFontSize);
        } else {
            if (r.style < 0 || r.style >= kLineStyleCount)
                r.style = 0;
            r.width = qBound(kMinLineWidth, r.width, kMaxLineWidth);
        }
        if (r.kind == eShapeBorder && (r.pattern < 0 || r.pattern >= kBorderPatternCount))
            r.pattern = 0;
        out.append(r);
    }
    *records = out;
    return true;
}
