#ifndef LMTHUMBMANAGER_H
#define LMTHUMBMANAGER_H

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
namespace Exiv2 {
class ExifData;
}

// Small previews of picture files: embeds a JPEG thumbnail 216 pixels wide into a
// saved picture's Exif data, and reads it back for the thumbnail grids, falling back
// to scaling the picture itself when the file has none.
class LmThumbManager
{
public:
    static constexpr int kThumbWidth = 216;
    static constexpr int kThumbQuality = 100;
    // A detailed thumbnail too large for the Exif segment of a JPEG is encoded again this
    // many quality points lower, down to the lowest, until it fits with the rest.
    static constexpr int kThumbQualityStep = 5;
    static constexpr int kMinThumbQuality = 5;
    // The most bytes of Exif a JPEG's APP1 segment holds after its length and "Exif" header.
    static constexpr int kMaxJpegExif = 0xffff - 8;
    // Pictures of extreme shape still get a thumbnail of bounded size.
    static constexpr int kMaxThumbHeight = 16 * kThumbWidth;
    // A stored thumbnail claiming more pixels than this is taken as damaged.
    static constexpr qint64 kMaxStoredThumbPixels = 4096 * 4096;
    // The most pixels decoded for one preview (about 100 MB while it is made). JPEG
    // decodes at a reduced size, down to an eighth each way, and counts those pixels;
    // a progressive JPEG is held whole by the decoder, and other formats decode whole,
    // so those count all their pixels and beyond this show as an empty picture.
    static constexpr qint64 kMaxDecodePixels = 25LL * 1000 * 1000;

    static LmThumbManager& instance();

    // Embeds the thumbnail into the picture at path. The file is replaced only when
    // everything worked; false leaves it exactly as it was.
    bool setThumbnail(const QString& path);
    // The same for a picture just written to path and still in memory: it is scaled
    // itself, which spares decoding the file again.
    bool setThumbnail(const QString& path, const QImage& picture);
    // The same on the encoded bytes of picture before they are written, so the file is
    // written once; false leaves the bytes as they were.
    bool addThumbnail(QByteArray* encoded, const QImage& picture);
    // Stores the thumbnail of picture in exif, at the highest quality at which exif still
    // fits a JPEG's Exif segment; false, with exif unchanged, when it fits at none.
    static bool fitThumbnail(Exiv2::ExifData& exif, const QImage& picture);
    // The stored thumbnail, or the picture scaled to 216 wide; null when the file cannot
    // be opened, is no regular file, holds no picture, is too large to decode, or its
    // stored thumbnail cannot be decoded.
    QImage getThumbnail(const QString& path);

    // Size of the thumbnail written for a picture: 216 wide, height in integer arithmetic;
    // a picture at most 216 wide keeps its size. At most kMaxThumbHeight high.
    static QSize thumbnailSize(const QSize& picture);

private:
    LmThumbManager() = default;
    // Encodes thumb and stores it in the Exif data of the picture at path, or of the
    // picture file's bytes.
    static bool embed(const QString& path, const QImage& thumb);
    static bool embedBytes(QByteArray* bytes, const QImage& thumb);
    static QImage thumbnailOf(const QImage& picture);
    static bool encodeThumbnail(const QImage& thumb, int quality, QByteArray* jpeg);
    // fitThumbnail for a scaled thumbnail; jpeg gets the stored bytes, or is emptied.
    static bool storeFitting(Exiv2::ExifData& exif, const QImage& thumb, QByteArray* jpeg);
};

#endif
