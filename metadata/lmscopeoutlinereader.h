#ifndef LMSCOPEOUTLINEREADER_H
#define LMSCOPEOUTLINEREADER_H

#include "metadata/lmscopeoutline.h"

#include <QString>

// Reads the part outlines that a microscope picture carries in its Exif maker note.
// path may be a file or a compiled-in resource. A picture without them, or with a
// block that is not ours or damaged, gives an invalid outline; errors of the Exif
// library are logged.
class LmScopeOutlineReader
{
public:
    static LmScopeOutline read(const QString& path);
};

#endif
