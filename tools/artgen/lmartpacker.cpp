/*
 * Packs a rendered picture's pixels for the program. It reads the picture with the toolkit's
 * reader, packs it with LmPixelPack, and refuses the result unless unpacking yields an identical
 * image. The pack is then saved through QSaveFile, creating its folder if needed.
 */
#include "tools/artgen/lmartpacker.h"

#include "core/lmpixelpack.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

bool LmArtPacker::write(const QString& picturePath, const QString& outputPath, QString* error)
{
    QImageReader reader(picturePath);
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("%1: %2").arg(picturePath, reader.errorString());
        return false;
    }
    const QByteArray packed = LmPixelPack::pack(image);
    // An empty pack means the size or format cannot be packed; the message gives the numeric
    // format so it can be looked up.
    if (packed.isEmpty()) {
        *error = QStringLiteral("%1: a %2 x %3 picture of format %4 cannot be packed")
                     .arg(picturePath)
                     .arg(image.width())
                     .arg(image.height())
                     .arg(int(image.format()));
        return false;
    }
    // Read back before it is kept: a pack the program would refuse is never written.
    QString unpackError;
    if (LmPixelPack::unpack(packed, &unpackError) != image) {
        *error = QStringLiteral("%1: the pack does not read back (%2)").arg(picturePath, unpackError);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(outputPath).absolutePath())) {
        *error = QStringLiteral("%1: cannot create the folder").arg(outputPath);
        return false;
    }
    // QSaveFile replaces the output only on commit, so a failed write leaves any earlier pack in
    // place.
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(packed) != packed.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(outputPath, file.errorString());
        return false;
    }
    return true;
}
