/*
 * Derives an entry's file type and JPEG quality from its alias and options.
 */
#include "tools/artgen/lmartentry.h"

QString LmArtEntry::suffixOf(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "Logo.PNG" gives "png". "a.b/c" gives an empty suffix, since its last dot at 1 lies before
    // its last slash at 3.
    return dot > slash ? path.mid(dot + 1).toLower() : QString();
}

bool LmArtEntry::isJpeg() const
{
    const QString suffix = suffixOf(alias);
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

int LmArtEntry::quality() const
{
    return options.contains(QStringLiteral("quality")) ? options.value(QStringLiteral("quality")).toInt()
                                                       : -1;
}
