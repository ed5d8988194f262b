#include "guides/lmscopeoutlinereader.h"

#include "guides/lmmakernote.h"
#include "picture/lmexiffile.h"

LmScopeOutline LmScopeOutlineReader::read(const QString& path)
{
    return LmScopeOutline::fromMakerNote(LmExifFile::readValue(path, LmMakerNote::kExifKey));
}
