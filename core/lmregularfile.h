#ifndef LMREGULARFILE_H
#define LMREGULARFILE_H

#include <QByteArray>
#include <QString>

class QFile;

// Reading a file a user or the system put in a folder: only a regular file or a
// compiled-in resource is opened, so a FIFO or device never blocks the caller and a
// folder is refused.
class LmRegularFile
{
public:
    // Files larger than this are not read into memory.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    // Opens path into file for reading; false when it is no regular file or resource.
    static bool open(const QString& path, QFile* file);

    // The whole file; false when it cannot be opened, is no regular file or is too large.
    static bool readAll(const QString& path, QByteArray* bytes);

    // The rest of an opened file, read at the file's own size (so a small file never asks
    // for the largest buffer); false when it is or grows too large.
    static bool readOpened(QFile* file, QByteArray* bytes);
};

#endif
