/*
 * Packs a 32-bit QImage into a 36-byte little-endian header followed by its LZ4 HC compressed
 * pixels, and unpacks such bytes back into a QImage. pack refuses images whose rows carry padding,
 * because it compresses constBits as one block of width * height * 4 bytes. unpack checks the
 * magic, version, sizes, format, stored length and CRC-32 before it allocates anything, then
 * requires the decoder to produce exactly the picture's byte count. Each refusal returns a null
 * image and, when error is given, a reason.
 */
#include "core/lmpixelpack.h"

#include <QtEndian>

#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>

#include <cstring>

namespace {
constexpr char kMagic[4] = {'L', 'M', 'P', 'X'};
constexpr quint32 kVersion = 1;
// Magic and eight 32-bit fields.
constexpr int kFields = 8;
// 4 + 8 * 4 = 36 bytes; the compressed pixels start at this offset.
constexpr int kHeaderBytes = 4 + kFields * 4;
// QImage takes no side longer than this.
constexpr quint32 kMaxSide = 32767;

bool packable(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

quint32 field(const uchar* header, int index)
{
    // index counts from the first field after the magic, so index 0 is the version at byte 4 and
    // index 7 is the checksum at byte 32.
    return qFromLittleEndian<quint32>(header + 4 + 4 * index);
}

// LZ4 decodes damaged bytes into other pixels as often as it fails on them.
quint32 checksum(const uchar* bytes, quint32 length)
{
    // The first call yields zlib's initial value; the CRC covers only the compressed bytes, not
    // the header.
    return quint32(crc32(crc32(0L, Z_NULL, 0), bytes, length));
}

QImage refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return QImage();
}
} // namespace

QByteArray LmPixelPack::pack(const QImage& image)
{
    if (image.isNull() || !packable(image.format()))
        return QByteArray();
    const qint64 rawBytes = qint64(image.width()) * image.height() * 4;
    // A 4096 x 2160 image is 35,389,440 bytes, well within the limit. Padded rows are refused
    // because the pixels are compressed as one contiguous run.
    if (rawBytes > kMaxPixelBytes || image.bytesPerLine() != image.width() * 4)
        return QByteArray();
    const int bound = LZ4_compressBound(int(rawBytes));
    // Room for the header plus the worst-case compressed size; it is trimmed to the real length
    // once compression is done.
    QByteArray out(kHeaderBytes + bound, Qt::Uninitialized);
    const int packed = LZ4_compress_HC(reinterpret_cast<const char*>(image.constBits()),
                                       out.data() + kHeaderBytes, int(rawBytes), bound,
                                       LZ4HC_CLEVEL_MAX);
    if (packed <= 0)
        return QByteArray();
    out.resize(kHeaderBytes + packed);
    auto* header = reinterpret_cast<uchar*>(out.data());
    std::memcpy(header, kMagic, sizeof kMagic);
    // This order is the order unpack reads: format at index 3, dots per metre at 4 and 5 with
    // negatives stored as 0, length at 6 and checksum at 7.
    const quint32 fields[] = {kVersion,
                              quint32(image.width()),
                              quint32(image.height()),
                              quint32(image.format()),
                              quint32(qMax(0, image.dotsPerMeterX())),
                              quint32(qMax(0, image.dotsPerMeterY())),
                              quint32(packed),
                              checksum(header + kHeaderBytes, quint32(packed))};
    for (int i = 0; i < kFields; ++i)
        qToLittleEndian<quint32>(fields[i], header + 4 + 4 * i);
    return out;
}

QImage LmPixelPack::unpack(const uchar* data, qint64 size, QString* error)
{
    if (!data || size < kHeaderBytes)
        return refuse(error, QStringLiteral("shorter than its header"));
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return refuse(error, QStringLiteral("not a pixel pack"));
    if (field(data, 0) != kVersion)
        return refuse(error, QStringLiteral("pack version %1 is not known").arg(field(data, 0)));
    const quint32 width = field(data, 1);
    const quint32 height = field(data, 2);
    const quint32 format = field(data, 3);
    const quint32 packed = field(data, 6);
    // Each side is bounded before the product is taken, so 32767 * 32767 * 4 fits easily in the
    // qint64 below.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return refuse(error, QStringLiteral("size %1 x %2 is out of range").arg(width).arg(height));
    const qint64 rawBytes = qint64(width) * height * 4;
    if (rawBytes > kMaxPixelBytes)
        return refuse(error, QStringLiteral("%1 x %2 pixels are too many").arg(width).arg(height));
    if (!packable(static_cast<QImage::Format>(format)))
        return refuse(error, QStringLiteral("pixel format %1 is not a 32-bit one").arg(format));
    // The stored length must match the bytes present exactly, so both trailing and missing bytes
    // refuse the pack.
    if (qint64(packed) != size - kHeaderBytes)
        return refuse(error, QStringLiteral("says %1 bytes of pixels, holds %2")
                                 .arg(packed)
                                 .arg(size - kHeaderBytes));
    if (checksum(data + kHeaderBytes, packed) != field(data, 7))
        return refuse(error, QStringLiteral("the pixels are damaged"));

    QImage image(int(width), int(height), static_cast<QImage::Format>(format));
    // A failed allocation gives a null image, and the stride check keeps the decoder writing one
    // contiguous run of rawBytes.
    if (image.isNull() || image.bytesPerLine() != int(width) * 4)
        return refuse(error, QStringLiteral("no memory for %1 x %2 pixels").arg(width).arg(height));
    // The safe decoder never writes past the picture nor reads past the pack, and tells
    // how much it wrote: anything but the whole picture is a damaged pack.
    const int written = LZ4_decompress_safe(reinterpret_cast<const char*>(data + kHeaderBytes),
                                            reinterpret_cast<char*>(image.bits()), int(packed),
                                            int(rawBytes));
    if (written != int(rawBytes))
        return refuse(error, QStringLiteral("the pixels are damaged"));
    // Values above INT_MAX are clamped rather than wrapped into negative ones.
    image.setDotsPerMeterX(int(qMin<quint32>(field(data, 4), INT_MAX)));
    image.setDotsPerMeterY(int(qMin<quint32>(field(data, 5), INT_MAX)));
    return image;
}

QImage LmPixelPack::unpack(const QByteArray& bytes, QString* error)
{
    return unpack(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), error);
}

QString LmPixelPack::packedPathOf(const QString& path)
{
    // "shell/bg.png" becomes "shell/bg.png.pixels".
    return path + QLatin1String(".pixels");
}
