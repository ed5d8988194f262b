#ifndef LMARTPACKER_H
#define LMARTPACKER_H

#include <QString>

// Writes the packed pixels of a rendered picture: the PNG is read back by the toolkit's
// own reader, the one the program would decode it with, so the pack holds its pixels.
class LmArtPacker
{
public:
    static bool write(const QString& picturePath, const QString& outputPath, QString* error);
};

#endif
