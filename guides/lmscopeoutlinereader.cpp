/*
 * Reads the picture's EXIF maker-note value and parses it into a part outline.
 */
#include "guides/lmscopeoutlinereader.h"

#include "metadata/lmmakernote.h"
#include "metadata/lmexiffile.h"

LmScopeOutline LmScopeOutlineReader::read(const QString& path)
{
    return LmScopeOutline::fromMakerNote(LmExifFile::readValue(path, LmMakerNote::kExifKey));
}
