#ifndef LMSAVEMETADATA_H
#define LMSAVEMETADATA_H

#include "metadata/lmexiffile.h"

#include <QDateTime>
#include <QSize>
#include <QString>

// The metadata every picture the program saves carries, made in one place: a complete
// Exif block over whatever the picture it replaces carried, less what the save makes
// untrue (its layout, its stored pictures, its turn and its size).
class LmSaveMetadata
{
public:
    // The density written everywhere a saved picture states one (Exif and JFIF): the
    // usual one of cameras, never the screen's.
    static constexpr int kDotsPerInch = 72;
    static constexpr int kDotsPerMeter = 2835; // 72 dpi, as the JPEG writer rounds it back

    struct Facts
    {
        // The saved pixels' size.
        QSize size;
        // When the picture was frozen: its date taken, unless the replaced picture has one.
        QDateTime frozen;
        // When it is saved.
        QDateTime saved;
        // The program and its version.
        QString software;
        // The format of the saved file.
        LmExifFile::Container container = LmExifFile::Container::Jpeg;
    };

    // Turns metadata (the replaced picture's, or empty for a new one) into what the saved
    // picture carries.
    static void fill(LmExifFile::Metadata* metadata, const Facts& facts);

    // A time as Exif writes it, "yyyy:MM:dd hh:mm:ss".
    static std::string exifTime(const QDateTime& time);
};

#endif
