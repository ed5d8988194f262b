#ifndef LMPIXELPACK_H
#define LMPIXELPACK_H

#include <QByteArray>
#include <QImage>
#include <QString>

// A decoded 32-bit picture stored as its pixels, compressed with LZ4, so that reading it
// back costs little more than a copy. The build packs the shell's large pictures from the
// PNGs it renders; the start-up unpacks them in place of decoding those PNGs.
//
// Layout, little-endian: "LMPX", version, width, height, QImage format, horizontal and
// vertical dots per metre, length and CRC-32 of the compressed pixels; then the
// compressed rows, each width * 4 bytes, top to bottom.
class LmPixelPack
{
public:
    // Empty when the picture is null, too large or not of a 32-bit format.
    static QByteArray pack(const QImage& image);

    // The picture; a null one when the bytes are not a whole, consistent pack, with the
    // reason in *error. Sizes and lengths are checked before anything is allocated.
    static QImage unpack(const uchar* data, qint64 size, QString* error);
    static QImage unpack(const QByteArray& bytes, QString* error);

    // Where the build puts the pack of a picture: beside it, under a suffix of its own.
    static QString packedPathOf(const QString& path);

    // Larger pictures are refused both ways (a full-screen picture of 4K is 32 MiB).
    static constexpr qint64 kMaxPixelBytes = 256 * 1024 * 1024;
};

#endif
