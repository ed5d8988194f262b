#ifndef LMSTICKERPATH_H
#define LMSTICKERPATH_H

#include <QLatin1String>
#include <QString>

// Which paths may name a sticker picture. Stored shapes carry the path as read from a
// file, so only a picture directly inside the program's own sticker folder is accepted:
// no file-system path, no other resource, no sub folder, nothing that climbs out.
// Qt Core only and inline, so the shape-list reader and its fuzzer can share it.
class LmStickerPath
{
public:
    static constexpr const char* kFolder = ":/images/main/measure/stamp/";
    static constexpr int kMaxLength = 256;

    static bool isValid(const QString& path)
    {
        if (path.size() > kMaxLength || !path.startsWith(QLatin1String(kFolder)))
            return false;
        const QString name = path.mid(QLatin1String(kFolder).size());
        return !name.isEmpty() && !name.contains(QLatin1Char('/'))
            && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..")
            && name != QLatin1String(".");
    }

    LmStickerPath() = delete;
};

#endif
