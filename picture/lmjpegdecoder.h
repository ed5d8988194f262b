#ifndef LMJPEGDECODER_H
#define LMJPEGDECODER_H

#include <QByteArray>
#include <QImage>

// Decodes a whole JPEG with libjpeg-turbo straight into the 32-bit rows the view paints,
// which saves the toolkit's 24-to-32-bit pass over every row of a large picture. It gives
// what the toolkit's reader gives (pixels, format, colour profile, density, comments) for
// the JPEGs it takes, and a null picture for the rest (CMYK, or anything the library warns
// about or refuses), which the caller then hands to the toolkit, so a damaged picture keeps
// the toolkit's outcome.
class LmJpegDecoder
{
public:
    // The picture as stored, not turned by its orientation; null beyond maxPixels.
    static QImage decode(const QByteArray& jpeg, qint64 maxPixels);
};

#endif
