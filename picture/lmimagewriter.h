#ifndef LMIMAGEWRITER_H
#define LMIMAGEWRITER_H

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
    // The format a path's suffix names, lower case; empty without a suffix.
    static QByteArray formatOf(const QString& path);
};

#endif
