#ifndef LMTRASH_H
#define LMTRASH_H

#include <QByteArray>
#include <QString>

// The desktop's trash, where a file manager restores a removed picture from: the home
// trash for files on the home's file system, otherwise the trash at the top of the
// file's own volume ("$top/.Trash/$uid" when an administrator set that up safely, else
// "$top/.Trash-$uid"). Every step either succeeds or reports why at once: nothing
// retries without end, and nothing is made outside a trash.
class LmTrash
{
public:
    enum class Result {
        Trashed,
        // The file's volume has no trash and none can be made there; the file is untouched.
        NoTrash,
        // A trash is there but cannot take the file (damaged, read-only or full); the
        // file is untouched.
        Failed
    };

    // At most this many names are tried when the file's own name is taken in the trash.
    static constexpr int kMaxNameTries = 1000;

    // Moves the regular file at path into its trash. systemError, when given, gets the
    // system's error number of a failure (0 when there is none).
    static Result moveToTrash(const QString& path, int* systemError = nullptr);

    // The trash that would take a file on the volume of folder, made when missing;
    // empty, with the reason in systemError, when there is none. topOut gets the folder
    // that relative paths in the trash start from (empty for the home trash, whose
    // paths are absolute). noTrash tells a volume without a trash from a damaged one.
    static QString trashFor(const QString& folder, QString* topOut, bool* noTrash, int* systemError);

    // A path as the trash's information file writes it: percent-encoded bytes, '/' kept.
    static QByteArray encodePath(const QByteArray& path);
};

#endif
