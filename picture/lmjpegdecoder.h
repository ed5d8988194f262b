#ifndef LMJPEGDECODER_H
#define LMJPEGDECODER_H

#include <QByteArray>
#include <QImage>

#include <functional>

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

    // Walks the segments of jpeg up to and including the first scan header, as the
    // library reads them: visit gets each marker with where its body starts and the size
    // its length gives (which may reach past the bytes there) and returns false to stop.
    // True when the scan header was reached.
    using SegmentVisit = std::function<bool(uchar marker, int body, int size)>;
    static bool walkSegments(const QByteArray& jpeg, const SegmentVisit& visit);
};

#endif
