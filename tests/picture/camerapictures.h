/*
 * Builds test pictures in memory and on disk and reads parts of them back. A synthetic ramp
 * picture is encoded to JPEG by Qt, then Exiv2 writes camera Exif into the file in two passes, so
 * the second write re-lays-out the maker note written by the first. segment() and segments() frame
 * and scan raw JPEG markers; iccSegments(), insertAfterJfif() and iccOf() use them to split an ICC
 * profile into APP2 segments, splice them into a file and join them back. scannerTiff() lays out a
 * whole little-endian TIFF by hand, computing every offset before writing any bytes.
 */
#ifndef CAMERAPICTURES_H
#define CAMERAPICTURES_H

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

#include <exiv2/exiv2.hpp>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Pictures as cameras, scanners and photo programs leave them, written by the tests
// themselves: a vendor's own maker-note layout moved by a second write, XMP with a
// property twice, the longest comments, a scanner's strip TIFF, an Adobe RGB picture.
namespace CameraPictures {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Each channel is a different function of x and y that wraps at 256, so neighbouring pixels differ
// and the picture is not flat; pixel (100, 60), for example, is (44, 44, 160).
inline QImage ramp(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

// Encodes at quality 92 into memory through a QBuffer; if saving fails the result is empty, which
// writeCamera() catches because writing it returns 0.
inline QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

// A JPEG segment: marker, length, body.
inline QByteArray segment(unsigned char marker, const QByteArray& body)
{
    // The big-endian length counts its own two bytes, hence body.size() + 2; a 14-byte body gives
    // the length bytes 00 10. The field holds 16 bits, so a body may be at most 65533 bytes, which
    // iccSegments() keeps to.
    QByteArray s;
    s.append(char(0xff));
    s.append(char(marker));
    s.append(char(((body.size() + 2) >> 8) & 0xff));
    s.append(char((body.size() + 2) & 0xff));
    return s + body;
}

// The bodies of a JPEG's segments with marker, in file order, up to the scan.
inline QVector<QByteArray> segments(const QByteArray& jpeg, unsigned char marker)
{
    QVector<QByteArray> found;
    // Starts at 2 to skip the start-of-image marker. Each pass reads one marker and its length,
    // which covers the length bytes but not the marker, so the next marker is 2 + length further
    // on. The walk stops at start-of-scan (0xda), at a byte that is not 0xff, or when fewer than
    // four bytes remain.
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xff && uchar(jpeg[pos + 1]) != 0xda) {
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (uchar(jpeg[pos + 1]) == marker)
            found.append(jpeg.mid(pos + 4, length - 2));
        pos += 2 + length;
    }
    return found;
}

// The ICC profile a JPEG's APP2 segments carry, joined in their order.
inline QByteArray iccOf(const QByteArray& jpeg)
{
    // Only APP2 bodies that begin with the 12-byte signature and its NUL count. The 14 bytes
    // skipped are that signature plus the sequence and count bytes iccSegments() writes. Chunks
    // are joined in file order, not by their sequence numbers.
    QByteArray icc;
    for (const QByteArray& body : segments(jpeg, 0xe2))
        if (body.startsWith(QByteArrayLiteral("ICC_PROFILE\0")))
            icc += body.mid(14);
    return icc;
}

// A camera's Exif: make, model, date taken, exposure, and the maker-note tags.
inline bool writeCamera(const QString& path, const std::string& make, const std::string& model,
                        const Tags& makerTags)
{
    // Starts from a fresh 320x240 JPEG, so Exiv2 opens a file with no earlier metadata; the size
    // matches the PixelXDimension and PixelYDimension set below.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpegOf(ramp(QSize(320, 240)))) <= 0)
        return false;
    out.close();
    try {
        // Any Exiv2 failure in either pass throws and becomes false; the file may then hold only
        // the first pass.
        auto file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        Exiv2::ExifData& exif = file->exifData();
        exif["Exif.Image.Make"] = make;
        exif["Exif.Image.Model"] = model;
        exif["Exif.Image.Orientation"] = uint16_t(1);
        exif["Exif.Image.DateTime"] = "2019:06:07 08:09:10";
        exif["Exif.Photo.DateTimeOriginal"] = "2019:06:07 08:09:10";
        exif["Exif.Image.XResolution"] = Exiv2::URational(72, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
        exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
        exif["Exif.Image.YCbCrPositioning"] = uint16_t(2);
        // Undefined-type values are parsed from space-separated decimal numbers, one byte each.
        const auto undefined = [&](const char* key, const char* bytes) {
            Exiv2::DataValue value(Exiv2::undefined);
            value.read(bytes);
            exif[key] = value;
        };
        undefined("Exif.Photo.ExifVersion", "48 50 50 49");
        undefined("Exif.Photo.FlashpixVersion", "48 49 48 48");
        undefined("Exif.Photo.ComponentsConfiguration", "1 2 3 0");
        exif["Exif.Photo.ColorSpace"] = uint16_t(1);
        exif["Exif.Photo.PixelXDimension"] = uint32_t(320);
        exif["Exif.Photo.PixelYDimension"] = uint32_t(240);
        exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
        exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
        // Each pair is a key and a value string as Exiv2 parses it for that key, except values in
        // the preview form.
        for (const auto& tag : makerTags) {
            // "preview LENGTHKEY": a small picture stored at the entry, as cameras keep
            // their previews inside the maker note.
            if (tag.second.compare(0, 8, "preview ") == 0) {
                // The entry is created with value 0 and then given the preview JPEG as its data
                // area, so the write stores the preview bytes and points the entry at them. The
                // key after the 8-character prefix receives the byte count: the value "preview
                // Exif.X.Len" sets Exif.X.Len to the preview's size.
                const QByteArray preview = jpegOf(ramp(QSize(64, 48)));
                exif[tag.first] = uint32_t(0);
                exif.findKey(Exiv2::ExifKey(tag.first))
                    ->setDataArea(reinterpret_cast<const Exiv2::byte*>(preview.constData()), preview.size());
                exif[tag.second.substr(8)] = uint32_t(preview.size());
            } else {
                exif[tag.first] = tag.second;
            }
        }
        // The first write stores the camera Exif, maker note included.
        file->writeMetadata();
        // A photo program's edit: the maker note moves inside the Exif block.
        file = Exiv2::ImageFactory::open(path.toStdString());
        // Reopening reads the file as just written; the second write re-serialises the whole Exif
        // block with two more IFD0 entries, which changes where the maker note sits.
        file->readMetadata();
        file->exifData()["Exif.Image.Artist"] = "Year 4, Brenlow School, second microscope table";
        file->exifData()["Exif.Image.ImageDescription"] = "Onion skin";
        file->writeMetadata();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The value of key in path's Exif, empty when it has none.
inline std::string exifValue(const QString& path, const std::string& key)
{
    // Exiv2 errors, such as an unreadable file, reach the caller as exceptions; a missing key
    // gives the empty string.
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    const Exiv2::ExifData& exif = file->exifData();
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string() : it->toString();
}

// An XMP packet as Windows leaves a rated picture: xmp:Rating in two descriptions.
inline QByteArray windowsRatedXmp()
{
    // The first and third descriptions carry the same property in the same namespace, so a reader
    // meets xmp:Rating twice; the end="w" trailer marks the packet writable.
    return QByteArrayLiteral(
        "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<xmp:Rating>4</xmp:Rating></rdf:Description>"
        "<rdf:Description rdf:about=\"uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b\" xmlns:MicrosoftPhoto=\"http://ns.microsoft.com/photo/1.0\">"
        "<MicrosoftPhoto:Rating>75</MicrosoftPhoto:Rating></rdf:Description>"
        "<rdf:Description rdf:about=\"uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<xmp:Rating>4</xmp:Rating></rdf:Description>"
        "<rdf:Description rdf:about=\"uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Onion skin</rdf:li></rdf:Alt></dc:title></rdf:Description>"
        "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
}

// Inserts segments after a JPEG's first (JFIF) segment.
inline bool insertAfterJfif(const QString& path, const QByteArray& inserted)
{
    // Reads the whole file, splices in memory, then rewrites the file from its start.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray jpeg = file.readAll();
    file.close();
    // Byte 3 must be APP0, so the file must start with start-of-image followed directly by APP0.
    // Bytes 4 and 5 are its big-endian length, and 4 plus that length is the offset just past it;
    // a length of 16 puts the insertion at offset 20.
    if (jpeg.size() < 6 || uchar(jpeg[3]) != 0xe0)
        return false;
    const int jfifEnd = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    jpeg.insert(jfifEnd, inserted);
    // Reopening write-only truncates the file; true only when every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

// An ICC profile in APP2 segments, as cameras and photo programs store it.
inline QByteArray iccSegments(const QByteArray& icc)
{
    // Keeps each segment at the 16-bit limit: 14 header bytes, 65519 profile bytes and 2 length
    // bytes make 65535.
    constexpr int kChunk = 65519;
    // Ceiling division: a 140000-byte profile gives 3 segments of 65519, 65519 and 8962 bytes, and
    // an empty profile gives none.
    const int count = (icc.size() + kChunk - 1) / kChunk;
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        QByteArray body = QByteArrayLiteral("ICC_PROFILE\0");
        // Sequence numbers count from 1 and every segment repeats the total; both are single
        // bytes, so the profile must fit in 255 segments.
        body.append(char(i + 1));
        body.append(char(count));
        out += segment(0xe2, body + icc.mid(i * kChunk, kChunk));
    }
    return out;
}

// A little-endian TIFF as a flatbed scanner writes it: one uncompressed RGB strip, the
// scanner's make and model, FillOrder and the other IFD0 tags of a strip picture.
inline QByteArray scannerTiff(const QImage& picture)
{
    // One IFD entry before layout. data holds the value already encoded little-endian; values of 4
    // bytes or fewer go inline in the entry, longer ones after the entry table.
    struct Entry
    {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray data; // the value's bytes
    };
    // Little-endian encoders for SHORT and LONG lists; ascii keeps the terminating NUL, which TIFF
    // counts include.
    const auto shorts = [](std::initializer_list<quint16> v) {
        QByteArray b;
        for (quint16 s : v) {
            b.append(char(s & 0xff));
            b.append(char(s >> 8));
        }
        return b;
    };
    const auto longs = [](std::initializer_list<quint32> v) {
        QByteArray b;
        for (quint32 l : v)
            for (int i = 0; i < 4; ++i)
                b.append(char((l >> (8 * i)) & 0xff));
        return b;
    };
    const auto ascii = [](const char* s) { return QByteArray(s, int(qstrlen(s)) + 1); };
    // Pixels are packed as 8-bit RGB, row after row with no padding, matching BitsPerSample 8,8,8,
    // SamplesPerPixel 3 and a single strip covering every row.
    QByteArray pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            pixels.append(char(qRed(c)));
            pixels.append(char(qGreen(c)));
            pixels.append(char(qBlue(c)));
        }
    const quint32 w = quint32(picture.width()), h = quint32(picture.height());
    // Offsets are filled in below, once the layout is known.
    std::vector<Entry> ifd = {
        {0x00fe, 4, 1, longs({0})},
        {0x0100, 4, 1, longs({w})},
        {0x0101, 4, 1, longs({h})},
        {0x0102, 3, 3, shorts({8, 8, 8})},
        {0x0103, 3, 1, shorts({1})},
        {0x0106, 3, 1, shorts({2})},
        {0x010a, 3, 1, shorts({1})}, // FillOrder
        {0x010f, 2, 0, ascii("EPSON")},
        {0x0110, 2, 0, ascii("Perfection V39")},
        {0x0111, 4, 1, longs({0})},
        {0x0112, 3, 1, shorts({1})},
        {0x0115, 3, 1, shorts({3})},
        {0x0116, 4, 1, longs({h})},
        {0x0117, 4, 1, longs({quint32(pixels.size())})},
        {0x011a, 5, 1, longs({300, 1})},
        {0x011b, 5, 1, longs({300, 1})},
        {0x011c, 3, 1, shorts({1})},
        {0x0128, 3, 1, shorts({2})},
        {0x0131, 2, 0, ascii("Epson Scan 2")},
        {0x0132, 2, 0, ascii("2019:06:07 08:09:10")},
        {0x8769, 4, 1, longs({0})},
    };
    std::vector<Entry> exifIfd = {
        {0x9003, 2, 0, ascii("2019:06:07 08:09:10")},
    };
    // ASCII counts come from the data, NUL included, replacing the 0 written above.
    for (auto* list : {&ifd, &exifIfd})
        for (Entry& e : *list)
            if (e.type == 2)
                e.count = quint32(e.data.size());
    // The 2-byte entry count, 12 bytes per entry and the 4-byte next-IFD offset, plus out-of-line
    // values each padded to even length. IFD0's 21 entries give a table of 2 + 252 + 4 = 258
    // bytes.
    const auto ifdSize = [](const std::vector<Entry>& list) {
        int size = 2 + 12 * int(list.size()) + 4;
        for (const Entry& e : list)
            if (e.data.size() > 4)
                size += e.data.size() + (e.data.size() & 1);
        return size;
    };
    // IFD0 follows the 8-byte header, the Exif IFD follows IFD0 and the pixels follow the Exif
    // IFD, so writeIfd() must run in that order for the offsets to match where the bytes land.
    const quint32 ifdAt = 8;
    const quint32 exifAt = ifdAt + quint32(ifdSize(ifd));
    const quint32 pixelsAt = exifAt + quint32(ifdSize(exifIfd));
    // Swapping a 4-byte placeholder for another 4-byte long leaves every size unchanged, so the
    // offsets just computed stay right.
    for (Entry& e : ifd) {
        if (e.tag == 0x0111)
            e.data = longs({pixelsAt});
        if (e.tag == 0x8769)
            e.data = longs({exifAt});
    }
    // II marks little-endian, 42 is the TIFF magic, then comes IFD0's offset.
    QByteArray tiff = QByteArrayLiteral("II*\0") + longs({ifdAt});
    const auto writeIfd = [&](const std::vector<Entry>& list, quint32 at) {
        // extra is where this IFD's out-of-line values begin, right after its table; each long
        // value's offset is extra plus the bytes already queued, and odd lengths are padded, as
        // ifdSize() counts them.
        quint32 extra = at + 2 + 12 * quint32(list.size()) + 4;
        QByteArray table = shorts({quint16(list.size())});
        QByteArray data;
        for (const Entry& e : list) {
            table += shorts({e.tag, e.type}) + longs({e.count});
            if (e.data.size() <= 4) {
                // Inline values are left-justified and zero-filled to 4 bytes.
                table += e.data + QByteArray(4 - e.data.size(), '\0');
            } else {
                table += longs({extra + quint32(data.size())});
                data += e.data;
                if (data.size() & 1)
                    data.append('\0');
            }
        }
        // Both IFDs end with a next-IFD offset of 0; the Exif IFD is reached only through tag
        // 0x8769.
        tiff += table + longs({0}) + data;
    };
    writeIfd(ifd, ifdAt);
    writeIfd(exifIfd, exifAt);
    return tiff + pixels;
}

} // namespace CameraPictures

#endif
