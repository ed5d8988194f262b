#ifndef LMPICTUREFOLDER_H
#define LMPICTUREFOLDER_H

#include "core/taglm_finfo.h"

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
    // Creates dir with all missing parents, only inside the user's home; false when it
    // still is no folder.
    static bool ensureFolder(const QString& dir);
    // The user's home: HOME when it is an absolute path, otherwise the password
    // database's entry for the user; empty when neither gives one.
    static QString userHome();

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

    // Why a rename was refused, as the child is told.
    enum class RenameError { None, NameInUse, NameNotAllowed, FolderReadOnly, DiskFull, Failed };

    // Where renaming the picture at path to baseName would put it: shownName, the name
    // the file is shown under, is exchanged and the rest of the file name kept (without
    // shownName, the rest from its first '.'); empty when the name is refused: empty or
    // only blanks, "." or "..", a leading dot, a separator or NUL (not allowed), the name
    // of another file, or a name shown (up to its first '.') like another picture's,
    // letter case compared as the folder's file system compares it (in use).
    static QString renameTarget(const QString& path, const QString& baseName,
                                const QString& shownName = QString(), RenameError* why = nullptr);
    // Renames without ever replacing a file; false, with nothing changed, when refused
    // or when the file system says no (logged), and why.
    static bool renamePicture(const QString& path, const QString& baseName, QString* newPath,
                              const QString& shownName = QString(), RenameError* why = nullptr);
    // What a failed rename's errno means to the child.
    static RenameError renameErrorOf(int error);
    // How a removal went, as the child is told.
    enum class RemoveResult {
        Removed, // into the trash, or gone already
        DeletedForGood, // its volume has no trash
        TrashFailed, // a trash is there but cannot take it: kept
        Failed // still there
    };
    // Moves the picture to the desktop's trash (LmTrash); where its volume has none,
    // deletes it. A trash that fails keeps the picture: deleting it then would lose what
    // the teacher expects to restore. Every outcome but Removed is logged.
    static RemoveResult removePicture(const QString& path);

    // The whole picture at path for showing large, upright: regular files only, of at
    // most LmRegularFile::kMaxFileSize bytes and kMaxPicturePixels, passing LmPictureReader's
    // checks; null otherwise.
    static QImage readPicture(const QString& path);
};

#endif
