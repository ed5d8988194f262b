#include "picture/lmthumbmanager.h"

#include "picture/lmexiffile.h"

#include <QBuffer>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <cstring>

namespace {

// Full pictures beyond this are not decoded for a preview.
constexpr qint64 kMaxPicturePixels = 400LL * 1000 * 1000;

int boundedHeight(qint64 h)
{
    return int(qBound<qint64>(1, h, LmThumbManager::kMaxThumbHeight));
}

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    return reader.read();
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
    return QSize(kThumbWidth, boundedHeight(qint64(picture.height()) * kThumbWidth / picture.width()));
}

bool LmThumbManager::setThumbnail(const QString& path)
{
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return false;
    const QImage thumb = picture.scaled(thumbnailSize(picture.size()), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    // Encoded in memory: no temporary file to clash with another program or to be
    // replaced by a link.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !thumb.save(&buffer, "JPG", kThumbQuality))
        return false;
    buffer.close();
    return LmExifFile::editExif(path, [&](Exiv2::ExifData& exif) {
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    }, [&](const Exiv2::ExifData& exif) {
        const Exiv2::DataBuf stored = Exiv2::ExifThumbC(exif).copy();
        return stored.pData_ && stored.size_ == long(jpeg.size())
            && std::memcmp(stored.pData_, jpeg.constData(), size_t(jpeg.size())) == 0;
    });
}

QImage LmThumbManager::scaledPicture(const QString& path)
{
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return QImage();
    const qint64 h = qint64(picture.height() * double(kThumbWidth) / picture.width());
    return picture.scaled(kThumbWidth, boundedHeight(h), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QImage LmThumbManager::getThumbnail(const QString& path)
{
    QByteArray bytes;
    if (!LmExifFile::readAll(path, &bytes))
        return QImage();
    QByteArray stored;
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            return QImage();
        image->readMetadata();
        const Exiv2::DataBuf buf = Exiv2::ExifThumbC(image->exifData()).copy();
        if (buf.pData_ && buf.size_ > 0)
            stored = QByteArray(reinterpret_cast<const char*>(buf.pData_), int(buf.size_));
    } catch (const std::exception& e) {
        LmExifFile::logError(e);
    }
    bytes.clear();
    if (stored.isEmpty())
        return scaledPicture(path);

    // A stored thumbnail is used even when it turns out damaged.
    QBuffer buffer(&stored);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxStoredThumbPixels)
        return QImage();
    return reader.read();
}
