/*
 * Builds and takes apart the maker-note container byte by byte. build puts the kind signature
 * before buildBody's format signature, digest, size field and data. split strips the kind
 * signature and hands the rest to splitBody, which checks the header only when intact is asked
 * for.
 */
#include "metadata/lmmakernote.h"

#include "metadata/lmbytereader.h"

#include <QCryptographicHash>

namespace {

const unsigned char kKind[LmMakerNote::kSignatureSize] = {
    0x0d, 0x78, 0xf9, 0x54, 0x9a, 0x0a, 0xc0, 0x49,
    0x88, 0x88, 0x1f, 0xe8, 0xe5, 0x70, 0x87, 0x4a};
const unsigned char kFormat[LmMakerNote::kSignatureSize] = {
    0xe1, 0x02, 0xa1, 0x2e, 0xcf, 0x6b, 0xae, 0x4f,
    0x90, 0xa7, 0x72, 0x08, 0x80, 0x5e, 0xad, 0xe6};

// Puts the lowest byte first: 36 gives the bytes 24 00 00 00.
QByteArray littleEndian32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xff);
    return out;
}

// Both building and checking hash the size field before the data, so the two results agree.
QByteArray digestFor(const QByteArray& sizeField, const QByteArray& data)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(sizeField);
    md5.addData(data);
    return md5.result();
}

} // namespace

QByteArray LmMakerNote::kindSignature()
{
    return QByteArray(reinterpret_cast<const char*>(kKind), kSignatureSize);
}

QByteArray LmMakerNote::formatSignature()
{
    return QByteArray(reinterpret_cast<const char*>(kFormat), kSignatureSize);
}

QByteArray LmMakerNote::digest(const QByteArray& data)
{
    // For 10 bytes of data, the size field holds 46: 36 bytes of overhead plus the 10.
    return digestFor(littleEndian32(quint32(kSizeOverhead + data.size())), data);
}

QByteArray LmMakerNote::buildBody(const QByteArray& data)
{
    // An empty result means failure, and build passes it on.
    if (data.size() > kMaxDataSize)
        return QByteArray();
    const QByteArray size = littleEndian32(quint32(kSizeOverhead + data.size()));
    QByteArray body;
    body.reserve(kSizeOverhead + data.size());
    body += formatSignature();
    body += digestFor(size, data);
    body += size;
    body += data;
    return body;
}

QByteArray LmMakerNote::build(const QByteArray& data)
{
    const QByteArray body = buildBody(data);
    if (body.isEmpty())
        return QByteArray();
    return kindSignature() + body;
}

bool LmMakerNote::isOwn(const QByteArray& value)
{
    // At least one byte must follow the signature, so a bare signature is not taken as ours.
    return value.size() > kSignatureSize && value.startsWith(kindSignature());
}

bool LmMakerNote::splitBody(const QByteArray& body, QByteArray* data, bool* intact)
{
    if (intact)
        *intact = false;
    // A body shorter than 36 bytes cannot hold the format signature, the digest and the size
    // field.
    if (body.size() < kSizeOverhead)
        return false;
    const QByteArray section = body.mid(kSizeOverhead);
    // To be intact, the body needs the format signature, a size equal to its own length (36 plus
    // the data, without the kind signature) and a digest of the section actually present.
    if (intact) {
        const QByteArray sizeField = body.mid(kSignatureSize + kDigestSize, kSizeFieldSize);
        qint32 size = 0;
        LmByteReader(sizeField).readInt32(&size);
        *intact = body.startsWith(formatSignature()) && qint64(size) == body.size()
            && body.mid(kSignatureSize, kDigestSize) == digestFor(sizeField, section);
    }
    if (data)
        *data = section;
    return true;
}

bool LmMakerNote::split(const QByteArray& value, QByteArray* data, bool* intact)
{
    if (intact)
        *intact = false;
    if (!isOwn(value))
        return false;
    // The body starts after the 16-byte kind signature that isOwn has already checked.
    return splitBody(value.mid(kSignatureSize), data, intact);
}
