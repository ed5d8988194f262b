#ifndef LMEXIFFILE_H
#define LMEXIFFILE_H

#include <QByteArray>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <functional>

// The Exif library's side of picture files, kept in one place: files are read through
// QFile (so compiled-in resources work too) and handed to the library as memory, and
// edited metadata goes back through QSaveFile, so a failure never leaves a half-written
// picture. Every library error is caught here and logged as "Exiv2:" and its message.
class LmExifFile
{
public:
    // Picture files larger than this are not read into memory.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    // The whole file; false when it cannot be opened or is too large.
    static bool readAll(const QString& path, QByteArray* bytes);

    // The bytes of the Exif entry key of the picture file at path. Empty when the file
    // cannot be read, has no such entry, or the library fails (then logged).
    static QByteArray readValue(const QString& path, const char* key);

    // Lets edit change the Exif data of the picture at path and replaces the file with
    // the result. The library drops what does not fit a format (a JPEG holds 64 KiB of
    // Exif) with only a warning, so check, when given, reads the result back first and
    // must accept it. False, with the file as it was, when anything fails.
    static bool editExif(const QString& path, const std::function<void(Exiv2::ExifData&)>& edit,
                         const std::function<bool(const Exiv2::ExifData&)>& check = nullptr);

    // Stores value as the Exif entry key (type "undefined") of the picture at path, in
    // place of any earlier value; false, with the file as it was, when anything fails.
    static bool writeValue(const QString& path, const char* key, const QByteArray& value);

    static void logError(const std::exception& e);
};

#endif
