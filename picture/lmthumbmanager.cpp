#include "picture/lmthumbmanager.h"

#include "core/lmregularfile.h"
#include "metadata/lmexiffile.h"
#include "metadata/lmsavemetadata.h"
#include "picture/lmpicturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include "metadata/lmexiv2compat.h"

#include <cstring>

namespace {

int boundedHeight(qint64 h)
{
    return int(qBound<qint64>(1, h, LmThumbManager::kMaxThumbHeight));
}

QSize previewSize(const QSize& full)
{
    const qint64 h = qint64(full.height() * double(LmThumbManager::kThumbWidth) / full.width());
    return QSize(LmThumbManager::kThumbWidth, boundedHeight(h));
}

// The pixels alone: a picture read from a file carries its comment and metadata texts,
// which the JPEG writer would copy into the thumbnail.
QImage barePixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return QImage(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), rgb.format()).copy();
}

} // namespace

LmThumbManager& LmThumbManager::instance()
{
    static LmThumbManager sharedInstance;
    return sharedInstance;
}

QSize LmThumbManager::thumbnailSize(const QSize& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    // Never larger than the picture: a narrower one keeps its own size.
    if (picture.width() <= kThumbWidth)
        return QSize(picture.width(), boundedHeight(picture.height()));
    return QSize(kThumbWidth, boundedHeight(qint64(picture.height()) * kThumbWidth / picture.width()));
}

bool LmThumbManager::setThumbnail(const QString& path)
{
    QFile file;
    if (!LmRegularFile::open(path, &file))
        return false;
    // Stored as the picture lies: its orientation turns both alike.
    const QImage thumb = barePixels(LmPictureReader(&file, path).readScaled(
        thumbnailSize, kMaxDecodePixels, LmPictureReader::Turn::AsStored));
    file.close();
    return embed(path, thumb);
}

QImage LmThumbManager::thumbnailOf(const QImage& picture)
{
    const QSize size = thumbnailSize(picture.size());
    if (picture.isNull() || !size.isValid())
        return QImage();
    return barePixels(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool LmThumbManager::setThumbnail(const QString& path, const QImage& picture)
{
    return embed(path, thumbnailOf(picture));
}

bool LmThumbManager::addThumbnail(QByteArray* encoded, const QImage& picture)
{
    return embedBytes(encoded, thumbnailOf(picture));
}

bool LmThumbManager::encodeThumbnail(const QImage& thumb, int quality, QByteArray* jpeg)
{
    jpeg->clear();
    if (thumb.isNull())
        return false;
    // Encoded in memory: no temporary file to clash with another program or to be
    // replaced by a link.
    QBuffer buffer(jpeg);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    return writer.write(thumb);
}

namespace {

// The thumbnail's own resolution entries state the density of the saved picture.
void storeThumbnail(Exiv2::ExifData& exif, const QByteArray& jpeg)
{
    const Exiv2::URational density(LmSaveMetadata::kDotsPerInch, 1);
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                            long(jpeg.size()), density, density, 2);
}

bool storedIs(const Exiv2::ExifData& exif, const QByteArray& jpeg)
{
    const Exiv2::DataBuf stored = Exiv2::ExifThumbC(exif).copy();
    return LmExiv2::data(stored) && LmExiv2::size(stored) == size_t(jpeg.size())
        && std::memcmp(LmExiv2::data(stored), jpeg.constData(), size_t(jpeg.size())) == 0;
}

// The bytes exif takes in a JPEG's Exif segment.
size_t encodedSize(const Exiv2::ExifData& exif)
{
    Exiv2::Blob blob;
    LmExiv2::encodeExif(blob, Exiv2::littleEndian, exif);
    return blob.size();
}

// Whether exif, written into a JPEG, keeps the thumbnail jpeg: past the segment's size
// the library drops its largest entries, the thumbnail first, with only a warning.
bool fitsJpeg(const Exiv2::ExifData& exif, const QByteArray& jpeg)
{
    Exiv2::Blob blob;
    LmExiv2::encodeExif(blob, Exiv2::littleEndian, exif);
    if (blob.empty() || blob.size() > size_t(LmThumbManager::kMaxJpegExif))
        return false;
    Exiv2::ExifData back;
    Exiv2::ExifParser::decode(back, blob.data(), uint32_t(blob.size()));
    return storedIs(back, jpeg);
}

} // namespace

bool LmThumbManager::storeFitting(Exiv2::ExifData& exif, const QImage& thumb, QByteArray* jpeg)
{
    Exiv2::ExifData without = exif;
    Exiv2::ExifThumb(without).erase();
    // A thumbnail that alone overfills what the rest leaves free is not tried.
    const size_t rest = without.empty() ? 0 : encodedSize(without);
    // Any format gets the thumbnail a JPEG can hold, so every saved picture has one.
    for (int quality = kThumbQuality; quality >= kMinThumbQuality; quality -= kThumbQualityStep) {
        if (!encodeThumbnail(thumb, quality, jpeg))
            break;
        if (rest + size_t(jpeg->size()) > size_t(kMaxJpegExif))
            continue;
        Exiv2::ExifData trial = without;
        storeThumbnail(trial, *jpeg);
        if (fitsJpeg(trial, *jpeg)) {
            exif = trial;
            return true;
        }
    }
    jpeg->clear();
    return false;
}

bool LmThumbManager::fitThumbnail(Exiv2::ExifData& exif, const QImage& picture)
{
    QByteArray jpeg;
    try {
        return storeFitting(exif, thumbnailOf(picture), &jpeg);
    } catch (const std::exception& e) {
        LmExifFile::logError(e);
    }
    return false;
}

bool LmThumbManager::embed(const QString& path, const QImage& thumb)
{
    if (thumb.isNull())
        return false;
    QByteArray jpeg;
    return LmExifFile::editExif(path, [&](Exiv2::ExifData& exif) { storeFitting(exif, thumb, &jpeg); },
                                [&](const Exiv2::ExifData& exif) { return !jpeg.isEmpty() && storedIs(exif, jpeg); });
}

bool LmThumbManager::embedBytes(QByteArray* bytes, const QImage& thumb)
{
    if (thumb.isNull())
        return false;
    QByteArray jpeg;
    return LmExifFile::editExifBytes(bytes, [&](Exiv2::ExifData& exif) { storeFitting(exif, thumb, &jpeg); },
                                     [&](const Exiv2::ExifData& exif) { return !jpeg.isEmpty() && storedIs(exif, jpeg); });
}

QImage LmThumbManager::getThumbnail(const QString& path)
{
    QFile file;
    if (!LmRegularFile::open(path, &file))
        return QImage();
    LmPictureReader picture(&file, path);
    if (!picture.isSound())
        return QImage();
    const LmExifFile::Container container = LmExifFile::sniff(file.peek(LmExifFile::kSniffSize));
    if (container == LmExifFile::Container::Other || container == LmExifFile::Container::Foreign) {
        // Not for the Exif library; the toolkit shows what it knows.
        QImageReader probe(&file);
        probe.setDecideFormatFromContent(true);
        if (probe.format().isEmpty()) {
            LmExifFile::logError(Exiv2::Error(Exiv2::ErrorCode::kerMemoryContainsUnknownImageType));
            return QImage();
        }
        file.seek(0);
        return picture.readScaled(previewSize, kMaxDecodePixels);
    }

    QByteArray bytes;
    if (!LmRegularFile::readOpened(&file, &bytes))
        return QImage();
    file.close();
    QBuffer whole(&bytes);
    whole.open(QIODevice::ReadOnly);
    LmPictureReader inMemory(&whole, path);
    QByteArray stored;
    try {
        auto image = LmExifFile::openImage(bytes);
        if (!image.get())
            return QImage();
        image->readMetadata();
        const Exiv2::ExifThumbC thumb(image->exifData());
        // Older cameras store an uncompressed thumbnail: the picture itself is shown.
        if (thumb.mimeType() == std::string("image/jpeg")) {
            const Exiv2::DataBuf buf = thumb.copy();
            stored = LmExiv2::toByteArray(buf);
        }
    } catch (const std::exception& e) {
        LmExifFile::logError(e);
    }
    if (stored.isEmpty())
        return inMemory.readScaled(previewSize, kMaxDecodePixels);
    // The thumbnail lies as its picture does.
    const QImageIOHandler::Transformations turn = inMemory.transformation();
    whole.close();
    bytes.clear();

    // A stored thumbnail is used even when it turns out damaged.
    QBuffer buffer(&stored);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxStoredThumbPixels)
        return QImage();
    return LmPictureReader::turned(reader.read(), turn);
}
