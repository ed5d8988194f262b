/*
 * Writes a solid-colour JPEG with Qt, fills its Exif, IPTC, XMP and JPEG comment through Exiv2,
 * then reads chosen values back into a Contents record so tests can check which of them a file
 * still holds.
 */
#ifndef METADATAFIXTURE_H
#define METADATAFIXTURE_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include "metadata/lmexiv2compat.h"

#include <string>

// A JPEG as other programs leave it: camera Exif, IPTC, XMP and a comment of
// commentSize bytes, and, when userCommentSize is not 0, an Exif user comment that large.
namespace MetadataFixture {

inline bool write(const QString& path, int commentSize, int userCommentSize)
{
    // Returns false only when Qt cannot save the JPEG; Exiv2 errors after that are not caught and
    // reach the caller as exceptions.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (!image.save(path, "JPG", 90))
        return false;
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    Exiv2::ExifData& exif = file->exifData();
    exif["Exif.Image.Make"] = "Brenlow";
    exif["Exif.Image.Model"] = "Classroom scope";
    exif["Exif.Image.Artist"] = "Year 4";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:01:01 12:00:00";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // The charset prefix makes Exiv2 store an 8-byte ASCII character code before userCommentSize
    // bytes of 'u'.
    if (userCommentSize > 0)
        exif["Exif.Photo.UserComment"] = "charset=Ascii " + std::string(size_t(userCommentSize), 'u');
    file->iptcData()["Iptc.Application2.Caption"] = "onion skin";
    file->iptcData()["Iptc.Application2.Keywords"] = "cells";
    // The lang= prefix stores dc:title as a language alternative with an x-default entry.
    file->xmpData()["Xmp.dc.title"] = "lang=x-default Onion skin";
    file->xmpData()["Xmp.dc.creator"] = "Year 4";
    // A commentSize of 0 writes an empty comment.
    file->setComment(std::string(size_t(commentSize), 'c'));
    file->writeMetadata();
    return true;
}

// Each field keeps its default, 0 or empty, when the file lacks that item.
struct Contents
{
    int exifCount = 0;
    std::string artist;
    long userCommentSize = 0;
    std::string caption;
    std::string title;
    std::string comment;
};

inline Contents read(const QString& path)
{
    Contents c;
    auto file = Exiv2::ImageFactory::open(path.toStdString());
    file->readMetadata();
    const Exiv2::ExifData& exif = file->exifData();
    // Counts every Exif datum Exiv2 reads, so a rewrite that drops or adds tags changes it.
    c.exifCount = int(exif.count());
    auto artist = exif.findKey(Exiv2::ExifKey("Exif.Image.Artist"));
    c.artist = artist == exif.end() ? std::string() : artist->toString();
    auto user = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    // size() is the stored byte count, so it includes the user comment's character-code prefix.
    c.userCommentSize = user == exif.end() ? 0 : user->size();
    auto caption = file->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    c.caption = caption == file->iptcData().end() ? std::string() : caption->toString();
    auto title = file->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.title"));
    c.title = title == file->xmpData().end() ? std::string() : title->toString();
    c.comment = file->comment();
    return c;
}

} // namespace MetadataFixture

#endif
