/*
 * Loads a picture file whole into memory and hands that memory to the Exif library, both to read
 * one entry and to rewrite the metadata. editExif changes a copy of the parsed Exif data, has the
 * library rewrite the in-memory image, copies the new bytes out and, when a check is given, parses
 * those bytes again before anything touches the file on disk. writeValue is editExif with one key
 * removed, re-added and compared on read-back.
 */
#include "picture/lmexiffile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

bool LmExifFile::readAll(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size is checked before reading so that an oversized file is never loaded into memory.
    if (file.size() > kMaxFileSize)
        return false;
    *bytes = file.readAll();
    // Checked again after the read, since the read can return more than the size reported earlier,
    // for example when the file grew in between.
    return bytes->size() <= kMaxFileSize;
}

void LmExifFile::logError(const std::exception& e)
{
    qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
}

QByteArray LmExifFile::readValue(const QString& path, const char* key)
{
    QByteArray bytes;
    if (!readAll(path, &bytes))
        return QByteArray();
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            return QByteArray();
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end())
            return QByteArray();
        const long size = it->size();
        // The bound keeps int(size) in range for the QByteArray below, since kMaxFileSize is below
        // INT_MAX.
        if (size <= 0 || size > kMaxFileSize)
            return QByteArray();
        QByteArray value(int(size), '\0');
        it->copy(reinterpret_cast<Exiv2::byte*>(value.data()), Exiv2::littleEndian);
        return value;
    } catch (const std::exception& e) {
        logError(e);
    }
    return QByteArray();
}

bool LmExifFile::editExif(const QString& path,
                          const std::function<void(Exiv2::ExifData&)>& edit,
                          const std::function<bool(const Exiv2::ExifData&)>& check)
{
    QByteArray bytes;
    if (!readAll(path, &bytes))
        return false;
    QByteArray result;
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            return false;
        image->readMetadata();
        // The edit works on a copy, and setExifData then puts it back into the image before
        // writeMetadata encodes it.
        Exiv2::ExifData exif = image->exifData();
        edit(exif);
        image->setExifData(exif);
        image->writeMetadata();
        // The image was opened from memory, so its io now holds the whole rewritten file and is
        // read out here.
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0)
            return false;
        const long size = io.size();
        if (size <= 0 || size > kMaxFileSize) {
            io.close();
            return false;
        }
        result.resize(int(size));
        // Reads from the start, because the position after writeMetadata is not assumed to be
        // there.
        io.seek(0, Exiv2::BasicIo::beg);
        const long got = io.read(reinterpret_cast<Exiv2::byte*>(result.data()), size);
        io.close();
        if (got != size)
            return false;
        if (check) {
            // The written bytes are parsed again rather than trusting exif, so any entries the
            // library dropped show up in the check.
            auto written = Exiv2::ImageFactory::open(
                reinterpret_cast<const Exiv2::byte*>(result.constData()), long(result.size()));
            if (!written.get())
                return false;
            written->readMetadata();
            if (!check(written->exifData()))
                return false;
        }
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
    // The file on disk is first touched here, once every step above has succeeded; commit replaces
    // it only after the whole write.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(result) != result.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool LmExifFile::writeValue(const QString& path, const char* key, const QByteArray& value)
{
    return editExif(path, [&](Exiv2::ExifData& exif) {
        const Exiv2::ExifKey exifKey(key);
        // Searches from the start after each erase, so every duplicate entry is removed and the
        // added value becomes the only one.
        for (auto it = exif.findKey(exifKey); it != exif.end(); it = exif.findKey(exifKey))
            exif.erase(it);
        Exiv2::DataValue data(Exiv2::undefined);
        data.read(reinterpret_cast<const Exiv2::byte*>(value.constData()), long(value.size()),
                  Exiv2::littleEndian);
        exif.add(exifKey, &data);
    }, [&](const Exiv2::ExifData& exif) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        // The sizes are compared first so that copying into stored cannot overrun it.
        if (it == exif.end() || it->size() != long(value.size()))
            return false;
        QByteArray stored(value.size(), '\0');
        it->copy(reinterpret_cast<Exiv2::byte*>(stored.data()), Exiv2::littleEndian);
        return stored == value;
    });
}
