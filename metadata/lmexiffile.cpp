/*
 * Reads and rewrites picture metadata, that is Exif, IPTC, XMP and the JPEG comment, on in-memory
 * file bytes through Exiv2. Every path first classifies the bytes with sniff, and openImage
 * refuses unknown and foreign containers and walks PNG chunks before the library sees them.
 * putMetadataBytes picks one of two write paths: spliceMetadata inserts freshly built segments
 * into a simple JPEG, and editMetadataBytes lets the library rewrite the file. Both parse their
 * own result again and compare it with what was wanted before replacing the caller's bytes;
 * editExif touches the disk only after that.
 */
#include "metadata/lmexiffile.h"

#include "core/lmregularfile.h"
#include "metadata/lmjpegsegments.h"
#include "metadata/lmpngchunks.h"

#include <QBuffer>
#include <QDebug>
#include <QSaveFile>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>


namespace {

// Entries whose values the library computes anew on every write: the positions of
// the sub-directories and of the stored pictures, and its own maker-note bookkeeping.
bool isLayoutEntry(const Exiv2::Exifdatum& d)
{
    // Every entry of the maker-note group counts as layout, whatever its tag.
    if (d.groupName() == "MakerNote")
        return true;
    switch (d.tag()) {
    case 0x0111: // StripOffsets
    case 0x0144: // TileOffsets
    case 0x014a: // SubIFDs
    case 0x0201: // JPEGInterchangeFormat
    case 0x8769: // ExifTag
    case 0x8825: // GPSTag
    case 0xa005: // InteroperabilityTag
        return true;
    default:
        return false;
    }
}

// Value bytes in little-endian order, so entries compare alike whatever byte order each file uses;
// a zero-size value gives an empty array without calling copy.
QByteArray valueBytes(const Exiv2::Exifdatum& d)
{
    QByteArray bytes(int(d.size()), '\0');
    if (!bytes.isEmpty())
        d.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    return bytes;
}

// A maker note the library decodes into a vendor's tags is written anew from them, with
// its inner offsets moved: its tags are compared, not its bytes. One it cannot decode (the
// program's own block among them) is copied as it is, and its bytes must stay the same.
bool hasDecodedMakerNote(const Exiv2::ExifData& exif)
{
    // True as soon as one entry belongs to a maker-note group the library decoded.
    for (const Exiv2::Exifdatum& d : exif) {
        if (Exiv2::ExifTags::isMakerGroup(d.groupName()))
            return true;
    }
    return false;
}

bool exifSurvived(const Exiv2::ExifData& wanted, const Exiv2::ExifData& written)
{
    // Decided once for the whole wanted data, before the loop.
    const bool decodedMakerNote = hasDecodedMakerNote(wanted);
    for (const Exiv2::Exifdatum& d : wanted) {
        // The raw maker-note entry itself; it is skipped only when the library decoded it, since
        // its bytes then change on writing.
        const bool makerNote = d.tag() == 0x927c && d.groupName() == "Photo";
        if (isLayoutEntry(d) || (decodedMakerNote && makerNote))
            continue;
        // Only the first written entry with the key is compared, and entries present in written
        // but absent from wanted are not checked.
        const auto it = written.findKey(Exiv2::ExifKey(d.key()));
        // Type, count and size are compared before the bytes; any mismatch counts as losing that
        // key and fails the whole write.
        if (it == written.end() || it->typeId() != d.typeId() || it->count() != d.count()
            || it->size() != d.size() || valueBytes(*it) != valueBytes(d)) {
            qWarning().noquote() << "Picture metadata: the write would lose"
                                 << QString::fromStdString(d.key());
            return false;
        }
    }
    return true;
}

// The same entries with the same values; the library may write them in another order.
template <typename Data>
bool sameEntries(const Data& wanted, const Data& written)
{
    // Unequal counts decide at once, without building the lists.
    if (wanted.count() != written.count())
        return false;
    // Each list is sorted by key, then text value, so the order may differ freely while a
    // duplicated key must appear equally often on both sides.
    const auto entries = [](const Data& data) {
        std::vector<std::pair<std::string, std::string>> list;
        for (const auto& d : data)
            list.emplace_back(d.key(), d.toString());
        std::sort(list.begin(), list.end());
        return list;
    };
    return entries(wanted) == entries(written);
}

constexpr char kRdfNs[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// An XMP packet without the repeats of a property: of every property of the picture (an
// attribute or a child of an rdf:Description) the first is kept. Empty when the packet
// is no sound XML or repeats nothing.
std::string withoutRepeatedProperties(const std::string& packet)
{
    // Re-emits the packet token by token through a writer into out. path holds namespace URI plus
    // local name of each open element; seen holds every property met so far across all
    // Descriptions, so a property given again in a second Description is dropped too.
    QXmlStreamReader in(QByteArray::fromStdString(packet));
    QByteArray out;
    QXmlStreamWriter writer(&out);
    QVector<QString> path; // namespace and name of the open elements
    QSet<QString> seen;
    bool repeated = false;
    // True when the innermost open element is an rdf:Description directly inside rdf:RDF.
    const auto isDescription = [&] {
        return path.size() >= 2 && path.last() == QLatin1String(kRdfNs) + QStringLiteral("Description")
            && path.at(path.size() - 2) == QLatin1String(kRdfNs) + QStringLiteral("RDF");
    };
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = in.namespaceUri().toString() + in.name().toString();
            // A property of the picture given again is left out with all it holds.
            if (isDescription() && seen.contains(name)) {
                repeated = true;
                // skipCurrentElement consumes up to the matching end element, so no EndElement for
                // it reaches the switch and path stays balanced.
                in.skipCurrentElement();
                break;
            }
            if (isDescription())
                seen.insert(name);
            path.append(name);
            // Written by their qualified names, so the prefixes stay those of the packet.
            writer.writeStartElement(in.qualifiedName().toString());
            // Declarations are written as plain xmlns attributes because the element was written
            // by its qualified name rather than through namespace-aware calls.
            for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations())
                writer.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                            : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            // Asked after the push: true when this element is itself a Description, whose
            // attributes outside the rdf namespace are properties.
            const bool description = isDescription();
            for (const QXmlStreamAttribute& a : in.attributes()) {
                const QString attribute = a.namespaceUri().toString() + a.name().toString();
                // Attributes in the rdf namespace, such as rdf:about, are structure and always
                // kept.
                if (description && a.namespaceUri() != QLatin1String(kRdfNs)) {
                    if (seen.contains(attribute)) {
                        repeated = true;
                        continue;
                    }
                    seen.insert(attribute);
                }
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            path.removeLast();
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(in.processingInstructionTarget().toString(),
                                              in.processingInstructionData().toString());
            break;
        // Comments, the document declaration and other token kinds are left out of the output.
        default:
            break;
        }
    }
    // An empty result tells decodedXmp to keep the library's own decoding.
    if (in.hasError() || !repeated)
        return std::string();
    return out.toStdString();
}

// The picture's XMP as the library decoded it, or, when its toolkit refused the packet
// for a repeated property, decoded again without the repeats.
Exiv2::XmpData decodedXmp(const Exiv2::Image& image)
{
    // Repair is tried only when the library decoded nothing from a non-empty packet; otherwise its
    // data is returned as is.
    if (!image.xmpData().empty() || image.xmpPacket().empty())
        return image.xmpData();
    const std::string repaired = withoutRepeatedProperties(image.xmpPacket());
    Exiv2::XmpData xmp;
    // A failed repair or decode falls back to the library's empty data, so the caller sees no XMP
    // instead of an error.
    if (repaired.empty() || Exiv2::XmpParser::decode(xmp, repaired) != 0)
        return image.xmpData();
    return xmp;
}

// The packet the library writes into a JPEG, with the standard URI of the namespaces
// whose URI ends without a slash: the library adds one to every URI it knows, which
// other readers then report as wrong.
bool encodeXmp(const Exiv2::XmpData& xmp, std::string* packet)
{
    // Encode results above 1 count as failure; 0 and 1 both go on.
    if (Exiv2::XmpParser::encode(*packet, xmp, Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting)
        > 1)
        return false;
    // The quotes belong to both strings, so only whole quoted attribute values are rewritten.
    static const std::pair<std::string, std::string> kStandard[] = {
        {"\"http://ns.microsoft.com/photo/1.0/\"", "\"http://ns.microsoft.com/photo/1.0\""}};
    for (const auto& uri : kStandard) {
        // The search resumes at the replaced position; the replacement lacks the pattern's
        // trailing slash, so it is not found again and the loop ends.
        for (size_t at = packet->find(uri.first); at != std::string::npos; at = packet->find(uri.first, at))
            packet->replace(at, uri.first.size(), uri.second);
    }
    return true;
}

// A comment as a JPEG segment holds it: without closing zeros, cut to fit, never
// inside a UTF-8 sequence.
std::string fittedComment(std::string comment)
{
    // When the byte at the cut is a continuation byte (bits 10xxxxxx) the cut moves back to that
    // character's lead byte, dropping the partial character; a two-byte character starting at
    // kMaxJpegComment - 1 is left out whole.
    if (comment.size() > LmExifFile::kMaxJpegComment) {
        size_t end = LmExifFile::kMaxJpegComment;
        while (end > 0 && (static_cast<unsigned char>(comment[end]) & 0xc0) == 0x80)
            --end;
        comment.resize(end);
    }
    // Trailing zero bytes are stripped after cutting, so the returned text never ends in one.
    while (!comment.empty() && comment.back() == '\0')
        comment.pop_back();
    return comment;
}

// Writes marker and big-endian length, then id and data. The length counts its own two bytes, the
// id and the data but not the marker: a 6-byte id with 100 data bytes gives 108, stored as 0x00
// 0x6c. Callers check the 0xffff limit beforehand.
void appendSegment(QByteArray* out, unsigned char marker, const char* id, int idSize, const void* data,
                   size_t size)
{
    const size_t length = 2 + size_t(idSize) + size;
    out->append(char(0xff));
    out->append(char(marker));
    out->append(char((length >> 8) & 0xff));
    out->append(char(length & 0xff));
    out->append(id, idSize);
    if (size > 0)
        out->append(static_cast<const char*>(data), int(size));
}

// The largest segment a JPEG holds, its length field included.
constexpr size_t kMaxSegment = 0xffff;
// Marker bytes of APP0, APP1, APP13, comment and start of scan.
constexpr unsigned char kApp0 = 0xe0, kApp1 = 0xe1, kApp13 = 0xed, kCom = 0xfe, kSos = 0xda;
constexpr char kExifId[] = "Exif\0\0";
constexpr int kExifIdSize = 6;
constexpr char kXmpId[] = "http://ns.adobe.com/xap/1.0/";
constexpr int kXmpIdSize = 29; // with its closing zero
constexpr char kPhotoshopId[] = "Photoshop 3.0";
constexpr int kPhotoshopIdSize = 14;

} // namespace

// Compares the head's first bytes with each format's signature; a RIFF head counts only with WEBP
// at bytes 8 to 11. Foreign marks formats recognised but treated as holding no metadata here: the
// readers return nothing for them and openImage refuses them.
LmExifFile::Container LmExifFile::sniff(const QByteArray& head)
{
    const auto starts = [&](const char* magic, int size) {
        return head.size() >= size && std::memcmp(head.constData(), magic, size_t(size)) == 0;
    };
    if (starts("\xff\xd8\xff", 3))
        return Container::Jpeg;
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return Container::Png;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return Container::Tiff;
    if (starts("BM", 2) || starts("GIF8", 4)
        || (starts("RIFF", 4) && head.size() >= 12 && head.mid(8, 4) == "WEBP"))
        return Container::Foreign;
    return Container::Other;
}

void LmExifFile::logError(const std::exception& e)
{
    // Logged at debug level, with the library's message decoded as local 8-bit text.
    qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
}

void LmExifFile::logUnreadable(const QString& path)
{
    // Wraps the path in a library error, so unreadable files are logged in the same form as
    // library failures.
    logError(Exiv2::Error(Exiv2::ErrorCode::kerDataSourceOpenFailed, path.toStdString(),
                          "not a readable picture file"));
}

LmExiv2::ImagePtr LmExifFile::openImage(const QByteArray& bytes)
{
    // Only the first kSniffSize bytes decide the container; refused kinds throw instead of giving
    // a null image.
    const Container container = sniff(bytes.left(kSniffSize));
    if (container == Container::Other || container == Container::Foreign)
        throw Exiv2::Error(Exiv2::ErrorCode::kerMemoryContainsUnknownImageType);
    // The library unpacks and copies every text chunk and profile in full.
    if (container == Container::Png) {
        // fromRawData shares the caller's bytes without copying; view and buffer live only within
        // this block, which bytes outlives.
        QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        // The chunk walk runs before the library sees the data, so a PNG whose chunks are refused,
        // or whose text and profiles would inflate past kMaxInflatedBytes, fails here with an
        // error instead of being unpacked.
        const LmPngChunks::Walk walk = LmPngChunks::walk(&buffer, 0);
        if (!walk.refusal.isEmpty())
            throw Exiv2::Error(Exiv2::ErrorCode::kerErrorMessage, "PNG " + walk.refusal.toStdString());
        if (walk.inflatesTooFar)
            throw Exiv2::Error(Exiv2::ErrorCode::kerErrorMessage,
                               "PNG text and profiles inflate to more than "
                                   + std::to_string(LmPngChunks::kMaxInflatedBytes) + " bytes");
    }
    // The library's pointer is released and handed to LmExiv2::ImagePtr.
    return LmExiv2::ImagePtr(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                  long(bytes.size()))
            .release());
}

// Returns the raw bytes of one Exif entry or an empty array; Missing::Log decides only whether an
// unreadable file is logged. A missing key, an empty or oversize value, a foreign format and a
// library error all give empty, so callers cannot tell them apart.
QByteArray LmExifFile::readValue(const QString& path, const char* key, Missing missing)
{
    QByteArray bytes;
    if (!LmRegularFile::readAll(path, &bytes)) {
        if (missing == Missing::Log)
            logUnreadable(path);
        return QByteArray();
    }
    // Such a picture simply has no entries for us.
    if (sniff(bytes.left(kSniffSize)) == Container::Foreign)
        return QByteArray();
    try {
        auto image = openImage(bytes);
        if (!image.get())
            return QByteArray();
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end())
            return QByteArray();
        const long size = it->size();
        // Values larger than the largest readable file are refused, as are empty ones.
        if (size <= 0 || size > LmRegularFile::kMaxFileSize)
            return QByteArray();
        QByteArray value(int(size), '\0');
        it->copy(reinterpret_cast<Exiv2::byte*>(value.data()), Exiv2::littleEndian);
        return value;
    } catch (const std::exception& e) {
        logError(e);
    }
    return QByteArray();
}

// Reset first so a failure never leaves partial data; a foreign picture reads as success with
// empty metadata.
bool LmExifFile::readMetadata(const QString& path, Metadata* metadata)
{
    *metadata = Metadata();
    QByteArray bytes;
    if (!LmRegularFile::readAll(path, &bytes)) {
        logUnreadable(path);
        return false;
    }
    if (sniff(bytes.left(kSniffSize)) == Container::Foreign)
        return true;
    try {
        auto image = openImage(bytes);
        if (!image.get())
            return false;
        image->readMetadata();
        metadata->exif = image->exifData();
        metadata->iptc = image->iptcData();
        metadata->xmp = decodedXmp(*image);
        metadata->comment = image->comment();
        return true;
    } catch (const std::exception& e) {
        logError(e);
    }
    *metadata = Metadata();
    return false;
}

// The edit runs on a copy in memory; the file is replaced through QSaveFile only after
// editExifBytes verified the result, and a short write or failed commit cancels, leaving the old
// file in place.
bool LmExifFile::editExif(const QString& path,
                          const std::function<void(Exiv2::ExifData&)>& edit,
                          const std::function<bool(const Exiv2::ExifData&)>& check)
{
    QByteArray bytes;
    if (!LmRegularFile::readAll(path, &bytes)) {
        logUnreadable(path);
        return false;
    }
    if (!editExifBytes(&bytes, edit, check))
        return false;
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        if (out.write(bytes) == bytes.size() && out.commit())
            return true;
        out.cancelWriting();
    }
    qWarning().noquote() << "Picture metadata: could not write" << path << out.errorString();
    return false;
}

bool LmExifFile::editExifBytes(QByteArray* bytes,
                               const std::function<void(Exiv2::ExifData&)>& edit,
                               const std::function<bool(const Exiv2::ExifData&)>& check)
{
    // Wraps the Exif-only edit as an edit of the whole metadata, leaving IPTC, XMP and comment as
    // read.
    return editMetadataBytes(bytes, [&](Metadata& metadata) { edit(metadata.exif); }, check);
}

// Reads all metadata, applies edit, writes through the library into its memory io, reads the
// written file back and requires every wanted Exif entry, the IPTC, the XMP and the comment to
// survive and the optional check to pass. The caller's bytes change only when every step succeeds.
bool LmExifFile::editMetadataBytes(QByteArray* bytes, const std::function<void(Metadata&)>& edit,
                                   const std::function<bool(const Exiv2::ExifData&)>& check)
{
    QByteArray result;
    try {
        auto image = openImage(*bytes);
        if (!image.get())
            return false;
        image->readMetadata();
        Metadata metadata{image->exifData(), image->iptcData(), decodedXmp(*image), image->comment()};
        edit(metadata);
        // The container is taken from the original bytes, before any write.
        const bool jpeg = sniff(bytes->left(kSniffSize)) == Container::Jpeg;
        // A longer comment than the library can write again costs the comment's end, not the write.
        const std::string comment = jpeg ? fittedComment(metadata.comment) : image->comment();
        image->setExifData(metadata.exif);
        image->setIptcData(metadata.iptc);
        image->setXmpData(metadata.xmp);
        if (jpeg) {
            image->setComment(comment);
            // Written from the packet, for the standard namespace URIs.
            std::string packet;
            // With empty XMP or a failed encode, no packet is set and the library writes XMP from
            // its data itself.
            if (!metadata.xmp.empty() && encodeXmp(metadata.xmp, &packet)) {
                image->setXmpPacket(packet);
                image->writeXmpFromPacket(true);
            }
        }
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // The io has to be opened before its size and contents can be read.
        if (io.open() != 0)
            return false;
        const long size = io.size();
        // An empty or oversize result is refused, and io is closed on that path as well.
        if (size <= 0 || size > LmRegularFile::kMaxFileSize) {
            io.close();
            return false;
        }
        result.resize(int(size));
        io.seek(0, Exiv2::BasicIo::beg);
        const long got = io.read(reinterpret_cast<Exiv2::byte*>(result.data()), size);
        io.close();
        // A short read counts as failure.
        if (got != size)
            return false;

        // Parsed again from the produced bytes, so the checks see exactly what would be stored.
        auto written = openImage(result);
        if (!written.get())
            return false;
        written->readMetadata();
        if (!exifSurvived(metadata.exif, written->exifData()))
            return false;
        if (!sameEntries(metadata.iptc, written->iptcData()) || !sameEntries(metadata.xmp, written->xmpData())
            || written->comment() != comment) {
            qWarning() << "Picture metadata: the write would lose IPTC, XMP or the comment";
            return false;
        }
        // The caller's check sees the Exif as read back from the new bytes, not the edited data.
        if (check && !check(written->exifData()))
            return false;
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
    *bytes = result;
    return true;
}

// Returns where new metadata segments can go: right after the last APP0, or right after the start
// marker if there is none, provided the head holds only segments this code accepts up to the start
// of scan. Example: start marker, then APP0 of length 16 at position 2: pos becomes 2+2+16=20,
// offset 20, and reaching the scan marker returns 20. Every other case returns -1 so the caller
// takes the library path.
int LmExifFile::spliceOffset(const QByteArray& jpeg)
{
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(jpeg.at(i)); };
    if (jpeg.size() < 4 || byteAt(0) != 0xff || byteAt(1) != 0xd8)
        return -1;
    int offset = 2;
    int pos = 2;
    // Each round needs a whole marker and length field in reach; running out of bytes before a
    // scan marker returns -1.
    while (pos + 4 <= jpeg.size()) {
        if (byteAt(pos) != 0xff)
            return -1;
        const unsigned char marker = byteAt(pos + 1);
        if (marker == kSos)
            return offset;
        // The encoder writes no stand-alone markers before the scan, and no APPn but the
        // JFIF one; anything else is left to the library.
        if (marker < 0xc0 || marker == 0xd8 || marker == 0xd9 || (marker >= 0xd0 && marker <= 0xd7)
            || marker == 0xfe || (marker > kApp0 && marker <= 0xef))
            return -1;
        // The length is big-endian and counts its own two bytes, hence the check against 2 and the
        // step of 2 + length from the marker.
        const int length = (byteAt(pos + 2) << 8) | byteAt(pos + 3);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return -1;
        pos += 2 + length;
        // offset follows the end of the latest APP0, so new segments go after it.
        if (marker == kApp0)
            offset = pos;
    }
    return -1;
}

// Position of the first frame header's marker, or -1 when the walk finds none; body - 4 steps back
// over the two marker bytes and two length bytes.
int LmExifFile::frameOffset(const QByteArray& jpeg)
{
    int frame = -1;
    LmJpegSegments::walk(jpeg, [&](uchar marker, int body, int) {
        if (!LmJpegSegments::isFrame(marker))
            return true;
        frame = body - 4;
        return false;
    });
    return frame;
}

// Builds the Exif, XMP and IPTC segments and an optional comment segment, inserts them into a copy
// of the JPEG, parses the copy again and compares; the caller's bytes are replaced only when all
// of it succeeds. Through putMetadataBytes the head holds no APPn but APP0 and no comment, so no
// older metadata segments remain beside the new ones.
bool LmExifFile::spliceMetadata(QByteArray* jpeg, int offset, const Metadata& metadata)
{
    QByteArray result;
    try {
        // The segments as the library writes them into a JPEG: Exif, XMP, then IPTC
        // in a Photoshop block.
        QByteArray segments;
        if (!metadata.exif.empty()) {
            Exiv2::Blob blob;
            LmExiv2::encodeExif(blob, Exiv2::littleEndian, metadata.exif);
            // Two length bytes plus id plus data must fit the 16-bit length field; a block too
            // large fails the whole splice instead of being dropped.
            if (2 + kExifIdSize + blob.size() > kMaxSegment) {
                qWarning() << "Picture metadata: the Exif block is too large for a JPEG";
                return false;
            }
            if (!blob.empty())
                appendSegment(&segments, kApp1, kExifId, kExifIdSize, blob.data(), blob.size());
        }
        if (!metadata.xmp.empty()) {
            std::string packet;
            if (!encodeXmp(metadata.xmp, &packet))
                return false;
            if (2 + kXmpIdSize + packet.size() > kMaxSegment) {
                qWarning() << "Picture metadata: the XMP packet is too large for a JPEG";
                return false;
            }
            if (!packet.empty())
                appendSegment(&segments, kApp1, kXmpId, kXmpIdSize, packet.data(), packet.size());
        }
        if (!metadata.iptc.empty()) {
            // The IPTC data is wrapped in a resource block built by setIptcIrb from no existing
            // block.
            const Exiv2::DataBuf block = Exiv2::Photoshop::setIptcIrb(nullptr, 0, metadata.iptc);
            const size_t blockSize = LmExiv2::size(block);
            if (2 + kPhotoshopIdSize + blockSize > kMaxSegment) {
                qWarning() << "Picture metadata: the IPTC block is too large for one JPEG segment";
                return false;
            }
            if (blockSize > 0)
                appendSegment(&segments, kApp13, kPhotoshopId, kPhotoshopIdSize, LmExiv2::data(block), blockSize);
        }
        // The comment goes where the library puts it: right before the frame header.
        const std::string comment = fittedComment(metadata.comment);
        QByteArray commentSegment;
        if (!comment.empty())
            appendSegment(&commentSegment, kCom, comment.c_str(), int(comment.size()) + 1, nullptr, 0);
        // Without a comment, frame equals offset and the middle copy below is empty; with one, the
        // frame must lie at or after the insertion point, so a -1 from frameOffset fails here.
        const int frame = commentSegment.isEmpty() ? offset : frameOffset(*jpeg);
        if (frame < offset)
            return false;
        result.reserve(jpeg->size() + segments.size() + commentSegment.size());
        // Order: original head up to offset, new segments, original bytes up to the frame header,
        // comment, then the rest from the frame on. With offset 20 and frame 200: bytes 0 to 19,
        // segments, bytes 20 to 199, comment, bytes 200 to the end.
        result.append(jpeg->constData(), offset);
        result.append(segments);
        result.append(jpeg->constData() + offset, frame - offset);
        result.append(commentSegment);
        result.append(jpeg->constData() + frame, jpeg->size() - frame);

        // Read back as any reader would, which stops at the scan: only the head is parsed.
        auto written = openImage(result);
        if (!written.get())
            return false;
        written->readMetadata();
        if (!exifSurvived(metadata.exif, written->exifData()))
            return false;
        if (!sameEntries(metadata.iptc, written->iptcData()) || !sameEntries(metadata.xmp, written->xmpData())
            || written->comment() != comment) {
            qWarning() << "Picture metadata: the write would lose IPTC, XMP or the comment";
            return false;
        }
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
    *jpeg = result;
    return true;
}

bool LmExifFile::putMetadataBytes(QByteArray* bytes, const Metadata& metadata)
{
    // Only JPEGs are spliced, and only when spliceOffset accepts their layout; everything else
    // goes through the library.
    const int offset = sniff(bytes->left(kSniffSize)) == Container::Jpeg ? spliceOffset(*bytes) : -1;
    if (offset >= 0)
        return spliceMetadata(bytes, offset, metadata);
    // The library path replaces the whole metadata with the given one and runs no extra check.
    return editMetadataBytes(bytes, [&metadata](Metadata& m) { m = metadata; });
}

// Stores value as an undefined-type Exif entry under key, replacing every entry with that key; the
// check then requires the read-back entry to hold exactly these bytes.
bool LmExifFile::writeValue(const QString& path, const char* key, const QByteArray& value)
{
    return editExif(path, [&](Exiv2::ExifData& exif) {
        const Exiv2::ExifKey exifKey(key);
        // findKey runs again after each erase, so every duplicate entry with the key goes.
        for (auto it = exif.findKey(exifKey); it != exif.end(); it = exif.findKey(exifKey))
            exif.erase(it);
        Exiv2::DataValue data(Exiv2::undefined);
        data.read(reinterpret_cast<const Exiv2::byte*>(value.constData()), long(value.size()),
                  Exiv2::littleEndian);
        exif.add(exifKey, &data);
    }, [&](const Exiv2::ExifData& exif) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end() || size_t(it->size()) != size_t(value.size()))
            return false;
        QByteArray stored(value.size(), '\0');
        it->copy(reinterpret_cast<Exiv2::byte*>(stored.data()), Exiv2::littleEndian);
        return stored == value;
    });
}
