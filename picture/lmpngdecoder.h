#ifndef LMPNGDECODER_H
#define LMPNGDECODER_H

#include <QImage>

class QIODevice;

// Decodes a PNG through libpng itself, for the kinds the toolkit's reader gets wrong:
// 16-bit RGB and grey pictures with a transparent colour (tRNS) come out of it squeezed,
// with unset memory beside; and pictures whose text or profile chunks inflate too far,
// which the toolkit would unpack in full. Text and profiles are skipped unread. Samples are rounded to 8 bits and the transparent colour becomes
// alpha, interlaced or not. The caller has walked the file's chunks and checked the size.
class LmPngDecoder
{
public:
    // The picture on device (read from its current position) as ARGB32; null on any error.
    static QImage decode(QIODevice* device);
};

#endif
