#ifndef LMPICTUREREADER_H
#define LMPICTUREREADER_H

#include "metadata/lmpngchunks.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;

// Reads a user's or a sample picture for showing, the one way every page does it: the
// container is checked before any decoder sees it (a PNG's chunks walked, a BMP's rows
// counted against the file), the decoded pixels stay within the caller's budget, the
// picture is turned upright by its Exif or TIFF orientation, and the PNGs that the
// toolkit decodes wrongly, or whose text and profiles inflate too far, go through
// libpng without them. A refused file yields a null picture and a log line.
class LmPictureReader
{
public:
    // Known chunks the PNG decoder keeps in memory (text, palettes, profiles...) may add
    // up to this in the file.
    static constexpr qint64 kMaxPngAncillaryBytes = LmPngChunks::kMaxAncillaryBytes;
    // A run-length BMP gives at most 255 pixels for two bytes; twice that per byte is
    // generous for rows ended early, and stops a few bytes claiming a huge picture.
    static constexpr qint64 kMaxBmpRlePixelsPerByte = 255;

    // device is read from its current position, must allow seeking and stay open while
    // the reader is used; name only appears in the log.
    LmPictureReader(QIODevice* device, const QString& name);

    // Whether the container may reach a decoder; checked once.
    bool isSound();
    // How the stored pixels must be turned to stand upright.
    QImageIOHandler::Transformations transformation();

    // The whole picture, upright; null when refused, unreadable or larger than maxPixels.
    // A JPEG decodes through LmJpegDecoder where it can, else through the toolkit.
    QImage read(qint64 maxPixels);

    enum class Turn { Upright, AsStored };
    // The picture scaled (ignoring its aspect ratio) to sizeFor(its full size), where both
    // sizes are upright unless turn is AsStored. A JPEG decodes at a reduced size (down to
    // an eighth each way) and counts those pixels, unless its decoder keeps the whole
    // picture; other formats count all their pixels. Null beyond maxPixels.
    QImage readScaled(const std::function<QSize(const QSize&)>& sizeFor, qint64 maxPixels,
                      Turn turn = Turn::Upright);

    // image turned by t, as the toolkit's automatic transform would.
    static QImage turned(const QImage& image, QImageIOHandler::Transformations t);

private:
    enum class Check { Unchecked, Sound, OwnPng, Refused };
    void check();
    QImage decode(const std::function<QSize(const QSize&)>* sizeFor, qint64 maxPixels, Turn turn);
    void refuse(const QString& why);
    // The whole JPEG by libjpeg-turbo's own interface; null where the toolkit must read it.
    QImage readJpeg(qint64 maxPixels);

    QIODevice* device;
    QString name;
    qint64 start = 0;
    Check state = Check::Unchecked;
    QSize pngSize;
};

#endif
