#ifndef LMPICTUREFOLDER_H
#define LMPICTUREFOLDER_H

#include "picture/taglm_finfo.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The folders the program browses, listed safely whatever they hold: regular files
// only (no links, FIFOs, devices or folders, whatever their names), no hidden files.
// Also the checked file work on saved pictures: renaming and deleting.
class LmPictureFolder
{
public:
    // The most pixels an opened picture may have; beyond it the picture shows empty.
    static constexpr qint64 kMaxPicturePixels = 100LL * 1000 * 1000;

    // Documents folder + "/Scopora", where pictures are saved and listed.
    static QString libraryPath();
    // "sample" beside the executable.
    static QString samplePath();
    // Creates dir with all missing parents; false when it still is no folder.
    static bool ensureFolder(const QString& dir);

    // "*.bmp", "*.jpg", "*.jpeg", "*.png", "*.tiff", any letter case.
    static QStringList pictureFilters();
    // Pictures of dir matching the filters, newest first; name = base name (up to the
    // first '.').
    static QList<tagLM_FInfo> listPictures(const QString& dir);
    // Every file of dir in name order, letter case counting; name by sampleName.
    static QList<tagLM_FInfo> listSamples(const QString& dir);
    // A sample's display name: the base name without its first three characters,
    // '_' shown as a blank ("01_red_onion.jpg" is "red onion").
    static QString sampleName(const QString& fileName);

    // Where renaming the picture at path to baseName would put it: shownName, the name
    // the file is shown under, is exchanged and the rest of the file name kept (without
    // shownName, the rest from its first '.'); empty when the name is refused: empty,
    // "." or "..", a leading dot, a separator or NUL, the name of another file, or a name
    // shown (up to its first '.') like another picture's, letter case compared as the
    // folder's file system compares it.
    static QString renameTarget(const QString& path, const QString& baseName,
                                const QString& shownName = QString());
    // Renames without ever replacing a file; false, with nothing changed, when refused
    // or when the file system says no (logged).
    static bool renamePicture(const QString& path, const QString& baseName, QString* newPath,
                              const QString& shownName = QString());
    // Deletes the picture; false, logged, when it is still there.
    static bool removePicture(const QString& path);

    // The whole picture at path for showing large, upright: regular files only, of at
    // most LmExifFile::kMaxFileSize bytes and kMaxPicturePixels, passing LmPictureReader's
    // checks; null otherwise.
    static QImage readPicture(const QString& path);
};

#endif
