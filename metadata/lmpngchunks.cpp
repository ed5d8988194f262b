#include "metadata/lmpngchunks.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// How much of a compressed chunk is read and inflated at a time.
constexpr int kInflateStep = 64 * 1024;

bool isChunkLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The chunks a decoder reads into memory beside the picture; the others it skips.
bool isBufferedAncillary(const QByteArray& type)
{
    static const char* const kinds[] = {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP", "eXIf"};
    for (const char* kind : kinds) {
        if (type == kind)
            return true;
    }
    return false;
}

// The chunks the toolkit's reader and Exiv2 unpack and copy for themselves.
bool isTextOrProfile(const QByteArray& type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt" || type == "iCCP";
}

// Where the zlib stream of a chunk starts within its data, or -1 when it has none:
// zTXt and iCCP after the keyword and the method byte, iTXt after its keyword, its
// flags and two more texts, when its flag says compressed.
int compressedStart(const QByteArray& type, const QByteArray& data)
{
    const int keyword = data.indexOf('\0');
    if (keyword < 0)
        return -1;
    if (type == "zTXt" || type == "iCCP")
        return keyword + 2;
    if (type != "iTXt" || keyword + 2 >= data.size() || data.at(keyword + 1) == 0)
        return -1;
    const int language = data.indexOf('\0', keyword + 3);
    const int translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
    return translated < 0 ? -1 : translated + 1;
}

// The bytes the zlib stream of a chunk inflates to, read from device at its current
// position for length bytes, counted up to limit and no further: past it the rest is
// neither read nor inflated. A damaged stream counts what came out before the damage,
// as the decoders then drop the chunk.
qint64 inflatedSize(QIODevice* device, qint64 length, qint64 limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return limit + 1;
    QByteArray in;
    QByteArray out(kInflateStep, Qt::Uninitialized);
    qint64 total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= limit) {
        if (stream.avail_in == 0) {
            if (length == 0)
                break;
            in = device->read(qMin<qint64>(length, kInflateStep));
            if (in.isEmpty())
                break;
            length -= in.size();
            stream.next_in = reinterpret_cast<Bytef*>(in.data());
            stream.avail_in = uInt(in.size());
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += out.size() - qint64(stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            status = Z_OK;
    }
    inflateEnd(&stream);
    return total;
}

} // namespace

LmPngChunks::Walk LmPngChunks::walk(QIODevice* device, qint64 start)
{
    Walk walk;
    const qint64 total = device->size() - start;
    qint64 pos = 8;
    qint64 buffered = 0;
    qint64 inflated = 0;
    bool first = true;
    while (pos < total) {
        if (total - pos < 12) {
            walk.refusal = QStringLiteral("cut short in a chunk header");
            return walk;
        }
        if (!device->seek(start + pos)) {
            walk.refusal = QStringLiteral("cannot be read");
            return walk;
        }
        const QByteArray head = device->read(8);
        if (head.size() != 8) {
            walk.refusal = QStringLiteral("cannot be read");
            return walk;
        }
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4, 4);
        if (!std::all_of(type.cbegin(), type.cend(), isChunkLetter)) {
            walk.refusal = QStringLiteral("holds a chunk of no valid type");
            return walk;
        }
        if (length > 0x7fffffffu || qint64(length) + 12 > total - pos) {
            walk.refusal = QStringLiteral("chunk %1 declares %2 bytes, %3 are left")
                               .arg(QString::fromLatin1(type))
                               .arg(length)
                               .arg(total - pos - 12);
            return walk;
        }
        if (first) {
            if (type != "IHDR" || length != 13) {
                walk.refusal = QStringLiteral("does not start with its header chunk");
                return walk;
            }
            const QByteArray ihdr = device->read(13);
            if (ihdr.size() != 13) {
                walk.refusal = QStringLiteral("cannot be read");
                return walk;
            }
            walk.size = QSize(int(qMin<quint32>(qFromBigEndian<quint32>(ihdr.constData()), INT_MAX)),
                              int(qMin<quint32>(qFromBigEndian<quint32>(ihdr.constData() + 4), INT_MAX)));
            walk.depth = uchar(ihdr[8]);
            walk.colourType = uchar(ihdr[9]);
            first = false;
        }
        if (type == "tRNS")
            walk.transparentColour = true;
        if (isBufferedAncillary(type)) {
            buffered += length;
            if (buffered > kMaxAncillaryBytes) {
                walk.refusal = QStringLiteral("holds more than %1 bytes of text and other extra chunks")
                                   .arg(kMaxAncillaryBytes);
                return walk;
            }
            if (!walk.inflatesTooFar && isTextOrProfile(type)) {
                // Keyword, flags and the two texts of an iTXt before its stream are looked
                // for in its first bytes; a real file keeps them short.
                const QByteArray data = device->peek(int(qMin<qint64>(length, kInflateStep)));
                const int stream = compressedStart(type, data);
                if (stream >= 0 && stream < int(length)) {
                    device->skip(stream);
                    inflated += stream + inflatedSize(device, qint64(length) - stream, kMaxInflatedBytes - inflated);
                } else {
                    inflated += length;
                }
                walk.inflatesTooFar = inflated > kMaxInflatedBytes;
            }
        }
        if (type == "IEND")
            break;
        pos += 12 + qint64(length);
    }
    if (first)
        walk.refusal = QStringLiteral("holds no header chunk");
    return walk;
}
