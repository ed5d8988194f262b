#ifndef LMPNGCHUNKS_H
#define LMPNGCHUNKS_H

#include <QSize>
#include <QString>

class QIODevice;

// Walks a PNG's chunks before any decoder or the Exif library sees it. Every chunk up to
// IEND must fit in the bytes that follow it, and the chunks that the decoders hold in
// memory beside the picture (text, profiles, palettes) may take kMaxAncillaryBytes in the
// file. Text and colour profiles (tEXt, zTXt, iTXt, iCCP), which the toolkit's reader
// and Exiv2 each unpack and copy in full, are counted as they inflate, as far as
// kMaxInflatedBytes: a kilobyte of zTXt can inflate to megabytes.
class LmPngChunks
{
public:
    // libpng's own limit per chunk, which the toolkit lifts; here for all of them.
    static constexpr qint64 kMaxAncillaryBytes = 8000000;
    // What text and profiles may take once inflated, all together, for a reader that
    // keeps them: ample for a picture's texts and colour profile, and read quickly.
    static constexpr qint64 kMaxInflatedBytes = 1024 * 1024;

    struct Walk
    {
        // Empty when the file may reach a decoder; otherwise why not.
        QString refusal;
        QSize size;
        int depth = 0;
        int colourType = 0;
        bool transparentColour = false;
        // Whether text and profiles take more than kMaxInflatedBytes: the pixels may
        // still be read by a decoder that skips them.
        bool inflatesTooFar = false;
    };

    // The chunks of the PNG on device from start (past its signature); device must
    // allow seeking, and is left at an unspecified position.
    static Walk walk(QIODevice* device, qint64 start);
};

#endif
