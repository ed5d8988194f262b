#ifndef PICTUREFIXTURES_H
#define PICTUREFIXTURES_H

#include <QByteArray>
#include <QDataStream>
#include <QDebug>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include "metadata/lmexiv2compat.h"
#include <png.h>
#include <zlib.h>

#include <vector>

// Pictures as they come from elsewhere, made by the reading tests themselves: lying
// containers, oriented camera pictures and deep PNGs written by libpng.
namespace PictureFixtures {

// A PNG chunk of type holding data; declared, when given, is the length it claims.
inline QByteArray pngChunk(const char* type, const QByteArray& data, qint64 declared = -1)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(declared < 0 ? data.size() : declared);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    QDataStream crc(&chunk, QIODevice::Append);
    crc << quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    return chunk;
}

// A compressed chunk as other programs write them (zTXt, iTXt with its compressed flag,
// iCCP) whose zlib stream inflates to inflated bytes of one repeated letter.
inline QByteArray compressedChunk(const char* type, int inflated)
{
    const QByteArray plain(inflated, 'a');
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray packed(int(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
                  uLong(plain.size()), 9) != Z_OK)
        return QByteArray();
    packed.resize(int(size));
    const QByteArray t(type);
    QByteArray head;
    if (t == "iCCP")
        head = QByteArray("ICC profile\0\0", 13);
    else if (t == "iTXt")
        head = QByteArray("Comment\0\1\0en\0Comment\0", 21);
    else
        head = QByteArray("Comment\0\0", 9);
    return pngChunk(type, head + packed);
}

// A BMP header (BITMAPINFOHEADER) with its colour table or bit masks, followed by
// dataBytes zero bytes of pixel data.
inline QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits, quint32 compression, int dataBytes)
{
    const int table = bits <= 8 ? (4 << bits) : compression == 3 ? 12 : 0;
    const quint32 offset = 54 + quint32(table);
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(offset + quint32(dataBytes)) << quint32(0) << offset;
    out << quint32(40) << width << height << quint16(1) << bits << compression << quint32(dataBytes)
        << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    if (compression == 3)
        out << quint32(0xff0000) << quint32(0xff00) << quint32(0xff);
    else
        bmp += QByteArray(table, '\x7f');
    bmp += QByteArray(dataBytes, '\0');
    return bmp;
}

// How a camera stores the upright picture for an Exif orientation: swap says whether
// stored rows run across the upright picture; rowFromStart, whether stored row 0 is the
// upright top (or left) edge; colFromStart, whether stored column 0 is the upright left
// (or top) edge.
inline QImage storedFor(const QImage& upright, bool swap, bool rowFromStart, bool colFromStart)
{
    const int uw = upright.width();
    const int uh = upright.height();
    const QSize size = swap ? QSize(uh, uw) : QSize(uw, uh);
    QImage stored(size, QImage::Format_RGB32);
    for (int sy = 0; sy < size.height(); ++sy) {
        for (int sx = 0; sx < size.width(); ++sx) {
            int ux;
            int uy;
            if (!swap) {
                ux = colFromStart ? sx : uw - 1 - sx;
                uy = rowFromStart ? sy : uh - 1 - sy;
            } else {
                ux = rowFromStart ? sy : uw - 1 - sy;
                uy = colFromStart ? sx : uh - 1 - sx;
            }
            stored.setPixel(sx, sy, upright.pixel(ux, uy));
        }
    }
    return stored;
}

// Sets the Exif orientation of the JPEG at path and, when thumbJpeg is given, stores it
// as the Exif thumbnail.
inline bool setOrientation(const QString& path, int orientation, const QByteArray& thumbJpeg)
{
    try {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Image.Orientation"] = uint16_t(orientation);
        if (!thumbJpeg.isEmpty())
            Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbJpeg.constData()),
                                                    long(thumbJpeg.size()));
        image->writeMetadata();
    } catch (const std::exception& e) {
        qWarning() << e.what();
        return false;
    }
    return true;
}

// Stores thumb as an uncompressed RGB Exif thumbnail (strips in IFD1), as older cameras do.
inline bool setUncompressedThumbnail(const QString& path, const QImage& thumb)
{
    const QImage rgb = thumb.convertToFormat(QImage::Format_RGB888);
    QByteArray strip;
    for (int y = 0; y < rgb.height(); ++y)
        strip.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    try {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Thumbnail.ImageWidth"] = uint32_t(rgb.width());
        exif["Exif.Thumbnail.ImageLength"] = uint32_t(rgb.height());
        Exiv2::UShortValue bits;
        bits.read("8 8 8");
        exif.add(Exiv2::ExifKey("Exif.Thumbnail.BitsPerSample"), &bits);
        exif["Exif.Thumbnail.Compression"] = uint16_t(1);
        exif["Exif.Thumbnail.PhotometricInterpretation"] = uint16_t(2);
        exif["Exif.Thumbnail.SamplesPerPixel"] = uint16_t(3);
        exif["Exif.Thumbnail.RowsPerStrip"] = uint32_t(rgb.height());
        exif["Exif.Thumbnail.StripByteCounts"] = uint32_t(strip.size());
        exif["Exif.Thumbnail.StripOffsets"] = uint32_t(0);
        exif["Exif.Thumbnail.StripOffsets"].setDataArea(reinterpret_cast<const Exiv2::byte*>(strip.constData()),
                                                        long(strip.size()));
        image->writeMetadata();
    } catch (const std::exception& e) {
        qWarning() << e.what();
        return false;
    }
    return true;
}

inline void pngFailed(png_structp, png_const_charp message)
{
    qFatal("libpng: %s", message);
}

inline void pngAppend(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(length));
}

inline void pngFlush(png_structp) {}

// A 16-bit RGB or grey PNG of size with a transparent colour, every seventh pixel in it,
// the others pseudo-random; reference gets what it shows: samples rounded to 8 bits, the
// transparent colour clear.
inline QByteArray png16(const QSize& size, bool grey, bool interlaced, QImage* reference)
{
    const int channels = grey ? 1 : 3;
    const quint16 clearColour[3] = {0x1234, 0x5678, 0x9abc};
    std::vector<quint16> samples(size_t(size.width()) * size.height() * channels);
    quint32 seed = 12345;
    for (size_t i = 0; i < samples.size(); i += channels) {
        const bool clear = (i / channels) % 7 == 3;
        for (int c = 0; c < channels; ++c) {
            seed = seed * 1103515245u + 12345u;
            samples[i + c] = clear ? clearColour[c] : quint16(seed >> 8);
        }
    }
    *reference = QImage(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const quint16* s = &samples[(size_t(y) * size.width() + x) * channels];
            bool clear = true;
            for (int c = 0; c < channels; ++c)
                clear = clear && s[c] == clearColour[c];
            const auto to8 = [](quint16 v) { return int((quint32(v) * 255 + 32767) / 65535); };
            const int r = to8(s[0]);
            const int g = to8(s[grey ? 0 : 1]);
            const int b = to8(s[grey ? 0 : 2]);
            reference->setPixel(x, y, qRgba(r, g, b, clear ? 0 : 255));
        }
    }

    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngAppend, pngFlush);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 16,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_16 clear = {};
    clear.red = clearColour[0];
    clear.green = clearColour[1];
    clear.blue = clearColour[2];
    clear.gray = clearColour[0];
    png_set_tRNS(png, info, nullptr, 0, &clear);
    png_write_info(png, info);
    std::vector<QByteArray> rowBytes(size_t(size.height()));
    std::vector<png_bytep> rows(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y) {
        QByteArray& row = rowBytes[size_t(y)];
        for (int i = 0; i < size.width() * channels; ++i) {
            const quint16 v = samples[size_t(y) * size.width() * channels + i];
            row.append(char(v >> 8));
            row.append(char(v & 0xff));
        }
        rows[size_t(y)] = reinterpret_cast<png_bytep>(row.data());
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace PictureFixtures

#endif
