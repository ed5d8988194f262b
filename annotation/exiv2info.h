#ifndef EXIV2INFO_H
#define EXIV2INFO_H

#include <QByteArray>

// A stored shape block as the shape store hands it on: the maker-note value after its
// kind signature. Owns its bytes.
struct Exiv2Info
{
    QByteArray data;
};

#endif
