/*
 * Reads the maker-note Exif value at path and parses it as a scope outline.
 */
#include "metadata/lmscopeoutlinereader.h"

#include "metadata/lmexiffile.h"
#include "metadata/lmmakernote.h"

LmScopeOutline LmScopeOutlineReader::read(const QString& path)
{
    return LmScopeOutline::fromMakerNote(LmExifFile::readValue(path, LmMakerNote::kExifKey));
}
