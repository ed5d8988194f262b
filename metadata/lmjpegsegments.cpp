/*
 * Steps from marker to marker, handing each segment that has a length to visit, until the scan
 * header, a stray byte or the end of the bytes.
 */
#include "metadata/lmjpegsegments.h"

bool LmJpegSegments::walk(const QByteArray& jpeg, const Visit& visit)
{
    // Skips the two start bytes without checking them.
    int pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (uchar(jpeg[pos]) != 0xff)
            return false;
        const uchar marker = uchar(jpeg[pos + 1]);
        if (marker == 0xff) { // fill
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) { // no length
            pos += 2;
            continue;
        }
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (length < 2 || !visit(marker, pos + 4, length - 2))
            return false;
        if (marker == kScan)
            return true;
        // The length counts its own two bytes: a length of 16 at position 2 moves on to position
        // 20.
        pos += 2 + length;
    }
    return false;
}
