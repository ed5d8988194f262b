#ifndef LMIMAGEWRITER_H
#define LMIMAGEWRITER_H

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes pictures to disk the one safe way: into a temporary file beside the target,
// which replaces the target only when the whole picture was written.
class LmImageWriter
{
public:
    static constexpr int kQuality = 100;

    // The picture in the format that the path's suffix names. False, with the reason in
    // the debug log, when nothing was written; an existing file is then left as it was.
    static bool write(const QImage& image, const QString& path, int quality = kQuality);
    // The two halves of write, for a caller that adds to the file's bytes in between:
    // the picture encoded as write would store it (empty, logged, when it cannot be), and
    // the bytes written to path. systemError, when given, gets the system's error number
    // of a failed write (0 when the system gave none).
    static QByteArray encode(const QImage& image, const QString& path, int quality = kQuality);
    static bool writeBytes(const QByteArray& bytes, const QString& path, int* systemError = nullptr);
    // The format a path's suffix names, lower case; empty without a suffix.
    static QByteArray formatOf(const QString& path);
};

#endif
