/*
 * Reads and writes the outline section of the maker-note block: a 32-bit scope kind and part
 * count, then for each part a 16-byte head (id, point count, anchor) and its 12-byte points.
 * fromMakerNote strips the maker-note framing with LmMakerNote::split before fromData parses, and
 * toMakerNote wraps toData with LmMakerNote::build. Any shortfall while reading yields a default,
 * invalid outline, while either setter marks an outline valid.
 */
#include "metadata/lmscopeoutline.h"

#include "metadata/lmbytereader.h"
#include "metadata/lmmakernote.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace {

// Part id, point count, anchor x, anchor y.
constexpr qint64 kRecordHeadSize = 16;
// x, y, control.
constexpr qint64 kPointSize = 12;

// NaN becomes 0, and any other value, infinities included, is clamped to plus or minus
// kCoordLimit: 250000 gives 100000.
float saneCoord(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return qBound(-LmScopeOutline::kCoordLimit, v, LmScopeOutline::kCoordLimit);
}

} // namespace

void LmScopeOutline::setScopeKind(int kind)
{
    m_scopeKind = kind;
    m_valid = true;
}

void LmScopeOutline::addPart(const tagScopeOutlinePart& part)
{
    m_parts.append(part);
    m_valid = true;
}

LmScopeOutline LmScopeOutline::fromData(const QByteArray& data)
{
    LmScopeOutline out;
    LmByteReader in(data);
    qint32 kind = 0;
    qint32 count = 0;
    if (!in.readInt32(&kind) || !in.readInt32(&count))
        return LmScopeOutline();
    // A negative count means no parts; a count the bytes cannot hold is an overrun.
    if (count > 0 && !in.fits(count, kRecordHeadSize))
        return LmScopeOutline();
    out.setScopeKind(kind);
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        qint32 n = 0;
        float ax = 0;
        float ay = 0;
        in.readInt32(&id);
        in.readInt32(&n);
        in.readFloat(&ax);
        in.readFloat(&ay);
        // The four head reads are checked together through ok(), and the point count is checked
        // against the bytes left before reserve asks for room.
        if (!in.ok() || (n > 0 && !in.fits(n, kPointSize)))
            return LmScopeOutline();
        tagScopeOutlinePart part;
        part.part = eScopePart(id);
        part.anchor = QPointF(saneCoord(ax), saneCoord(ay));
        if (n > 0)
            part.points.reserve(n);
        for (qint32 k = 0; k < n; ++k) {
            tagSPOINT p;
            qint32 control = 0;
            in.readFloat(&p.x);
            in.readFloat(&p.y);
            in.readInt32(&control);
            p.x = saneCoord(p.x);
            p.y = saneCoord(p.y);
            p.control = control;
            part.points.append(p);
        }
        // The point reads are not checked one by one, so a short read shows here and drops the
        // whole outline.
        if (!in.ok())
            return LmScopeOutline();
        out.m_parts.append(part);
    }
    return out;
}

LmScopeOutline LmScopeOutline::fromMakerNote(const QByteArray& value)
{
    QByteArray data;
    if (!LmMakerNote::split(value, &data))
        return LmScopeOutline();
    return fromData(data);
}

QByteArray LmScopeOutline::toData() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Both counts come from the list sizes, so a written block always holds the records its counts
    // announce.
    out << qint32(m_scopeKind) << qint32(m_parts.size());
    for (const tagScopeOutlinePart& part : m_parts) {
        out << qint32(part.part) << qint32(part.points.size())
            << float(part.anchor.x()) << float(part.anchor.y());
        for (const tagSPOINT& p : part.points)
            out << p.x << p.y << qint32(p.control);
    }
    return data;
}

QByteArray LmScopeOutline::toMakerNote() const
{
    return LmMakerNote::build(toData());
}
