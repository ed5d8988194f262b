#ifndef LMJPEGSEGMENTS_H
#define LMJPEGSEGMENTS_H

#include <QByteArray>

#include <functional>

// The segments of a JPEG before its first scan, as the JPEG library reads them.
class LmJpegSegments
{
public:
    // Walks the segments of jpeg up to and including the first scan header: visit gets
    // each marker with where its body starts and the size its length gives (which may
    // reach past the bytes there) and returns false to stop. True when the scan header
    // was reached.
    using Visit = std::function<bool(uchar marker, int body, int size)>;
    static bool walk(const QByteArray& jpeg, const Visit& visit);

    // A start-of-frame marker (SOF0 to SOF15, less DHT, JPG and DAC, which share the range).
    static bool isFrame(uchar marker)
    {
        return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    }

    static constexpr uchar kScan = 0xda;
};

#endif
