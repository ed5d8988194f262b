#ifndef LMEXIFFILE_H
#define LMEXIFFILE_H

#include <QByteArray>
#include <QString>

#include "metadata/lmexiv2compat.h"

#include <exception>
#include <functional>
#include <string>

// The Exif library's side of picture files, kept in one place: files are read as regular
// files or compiled-in resources (LmRegularFile) and handed to the library as memory, and
// edited metadata goes back through QSaveFile, so a failure never leaves a half-written
// picture. Every library error is caught here and logged as "Exiv2:" and its message.
class LmExifFile
{
public:
    // What a file's first bytes say it is. The library picks its parser from the bytes,
    // whatever the file is called, and some of its parsers are not safe on malformed
    // input, so only JPEG, PNG and TIFF are ever handed to it. Foreign: a picture the
    // program lists (BMP, GIF, WebP) that is kept away from it.
    enum class Container { Other, Jpeg, Png, Tiff, Foreign };
    static constexpr int kSniffSize = 12;
    static Container sniff(const QByteArray& head);

    // The three metadata blocks of a picture file, and its comment.
    struct Metadata
    {
        Exiv2::ExifData exif;
        Exiv2::IptcData iptc;
        Exiv2::XmpData xmp;
        // A JPEG's comment segment; what the writers put in a JPEG's bytes.
        std::string comment;
    };
    // The longest comment a JPEG segment holds as the library writes it (with a closing zero).
    static constexpr size_t kMaxJpegComment = 0xffff - 3;
    // The metadata of the picture file at path; false, logged, when the file cannot be
    // read or the library fails. A picture kept away from the library has none (true).
    // XMP that the library's toolkit refuses only for a property given twice (as Windows
    // writes ratings) is read with the repeats left out.
    static bool readMetadata(const QString& path, Metadata* metadata);

    // The library's picture over bytes, or an exception when they are no container it
    // may see, or a PNG whose chunks are refused or inflate too far (LmPngChunks).
    static LmExiv2::ImagePtr openImage(const QByteArray& bytes);

    enum class Missing { Silent, Log };
    // The bytes of the Exif entry key of the picture file at path. Empty when the file
    // cannot be read (logged only when missing asks for it), has no such entry, or the
    // library fails (then logged).
    static QByteArray readValue(const QString& path, const char* key, Missing missing = Missing::Silent);

    // Lets edit change the Exif data of the picture at path and replaces the file with
    // the result. The library drops what does not fit a format (a JPEG holds 64 KiB of
    // Exif) with only a warning, so the result is read back first: every Exif entry of
    // the edited data, and the file's IPTC, XMP and comment, must be there as they were,
    // and check, when given, must accept it. False, with the file as it was, when
    // anything fails; a file that cannot be read is logged like a library error.
    static bool editExif(const QString& path, const std::function<void(Exiv2::ExifData&)>& edit,
                         const std::function<bool(const Exiv2::ExifData&)>& check = nullptr);
    // The same on a picture file's bytes in memory, replaced only when everything worked.
    static bool editExifBytes(QByteArray* bytes, const std::function<void(Exiv2::ExifData&)>& edit,
                              const std::function<bool(const Exiv2::ExifData&)>& check = nullptr);

    // Lets edit change all three blocks of a picture file's bytes, checked like
    // editExifBytes: every entry of the edited blocks must read back as it was.
    static bool editMetadataBytes(QByteArray* bytes, const std::function<void(Metadata&)>& edit,
                                  const std::function<bool(const Exiv2::ExifData&)>& check = nullptr);

    // Puts metadata in place of what a picture file's bytes carry (in a JPEG its comment
    // too), checked like editMetadataBytes. A JPEG as the encoder wrote it, with no metadata segments of its
    // own, gets the segments the library would write spliced in after its start markers:
    // the picture's bytes are never copied through the library, and only the written
    // segments are read back.
    static bool putMetadataBytes(QByteArray* bytes, const Metadata& metadata);

    // Stores value as the Exif entry key (type "undefined") of the picture at path, in
    // place of any earlier value; false, with the file as it was, when anything fails.
    static bool writeValue(const QString& path, const char* key, const QByteArray& value);

    static void logError(const std::exception& e);

private:
    // Where a bare JPEG's metadata segments go; -1 when the bytes carry metadata of
    // their own or are no sound JPEG head.
    static int spliceOffset(const QByteArray& jpeg);
    // Where a sound JPEG head's frame header starts; -1 when there is none before the scan.
    static int frameOffset(const QByteArray& jpeg);
    static bool spliceMetadata(QByteArray* jpeg, int offset, const Metadata& metadata);
    static void logUnreadable(const QString& path);
};

#endif
