/*
 * Keeps the process-wide font list: six named system families, then one entry per file in the font
 * folder. Each file entry keeps its path in pending until fontAt reads it. initFonts reads every
 * file at once, while initFontsOnDemand only lists them, and fontAt, reached through getFont or
 * registerPending, registers a file with the font database on first use. getFont copies the stored
 * font and sets a pixel size scaled by g_windowRatio. A listing must run before getFont, which
 * otherwise finds an empty list and returns a default font.
 */
#include "core/lmfont.h"

#include "core/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>

namespace {

// Widened to double before rounding half up, so the results match the design tables.
void setScaledPixelSize(QFont& font, float scaled)
{
    // For example, 24 * 1.5 = 36 stays 36, 16 * 0.75 + 0.3 = 12.3 gives 12, and 12.5 gives 13.
    const int px = int(double(scaled) + 0.5);
    if (px > 0) // the toolkit rejects sizes below one pixel
        font.setPixelSize(px);
}

QFont fontOfFile(const QString& path, const QString& styleWord)
{
    QFont font;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return font;

    // When the data is no font, the family list is empty and the font keeps the default family,
    // with only its weight set.
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        font.setFamily(families.first());
    file.close();

    font.setWeight(LmFont::weightOf(styleWord));
    return font;
}

} // namespace

LmFont& LmFont::instance()
{
    static LmFont sharedInstance;
    return sharedInstance;
}

void LmFont::initFonts()
{
    initFonts(QStringLiteral(":/fonts"));
}

void LmFont::initFonts(const QString& fontDir)
{
    listFonts(fontDir);
    registerPending();
}

void LmFont::initFontsOnDemand()
{
    listFonts(QStringLiteral(":/fonts"));
}

void LmFont::listFonts(const QString& fontDir)
{
    // Clearing all three lists keeps fonts and pending aligned index by index when the registry is
    // listed again.
    fonts.clear();
    pending.clear();
    levels.clear();

    for (const char* family :
         {"Arial", "Brush Script MT", "Comic Sans MS", "Helvetica", "Symbol", "Times New Roman"}) {
        fonts.append(QFont(QString::fromLatin1(family)));
        pending.append(QString());
    }

    const QFileInfoList files =
        QDir(fontDir).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        fonts.append(QFont());
        pending.append(info.filePath());
    }

    // Indexed by eFontLeval, 0 to 6.
    levels = {16, 18, 24, 30, 36, 54, 72};
}

void LmFont::registerPending()
{
    for (int type = 0; type < fonts.size(); ++type)
        fontAt(type);
}

int LmFont::pendingCount() const
{
    return int(std::count_if(pending.cbegin(), pending.cend(),
                             [](const QString& path) { return !path.isEmpty(); }));
}

const QFont& LmFont::fontAt(int type) const
{
    // type must be in range; getFont checks it and registerPending stays within the size. Although
    // the method is const, it fills the mutable lists, and clearing the path marks the file as
    // read, so each file is added to the font database at most once.
    QString& path = pending[type];
    if (!path.isEmpty()) {
        fonts[type] = fontOfFile(path, styleWordOf(QFileInfo(path).fileName()));
        path.clear();
    }
    return fonts.at(type);
}

QString LmFont::styleWordOf(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const int blank = base.lastIndexOf(QLatin1Char(' '));
    // "Quicksand SemiBold.ttf" gives "SemiBold"; a name without a blank gives its whole base name.
    return blank < 0 ? base : base.mid(blank + 1);
}

int LmFont::weightOf(const QString& styleWord)
{
    if (styleWord == QLatin1String("Regular"))
        return QFont::Normal;
    if (styleWord == QLatin1String("Light"))
        return QFont::Light;
    if (styleWord == QLatin1String("Bold"))
        return QFont::Bold;
    if (styleWord == QLatin1String("SemiBold"))
        return QFont::DemiBold;
    // Any other word, "Medium" among them, maps to QFont::Medium.
    return QFont::Medium;
}

QFont LmFont::openFont(const QString& path, const QString& styleWord)
{
    return fontOfFile(path, styleWord);
}

QFont LmFont::getFont(const eFontType& type, const eFontLeval& level, const int& delta) const
{
    if (type < 0 || type >= fonts.size())
        return QFont();
    QFont font = fontAt(type);
    // Levels outside the table give the font without a pixel size rather than reading past it.
    if (level < 0 || level >= levels.size())
        return font;
    // At level 2 with a ratio of 1.5 and a delta of -2, this is 24 * 1.5 - 2 = 34 pixels; delta is
    // added after scaling, so it is not itself scaled.
    const float scaled = float(levels.at(level)) * g_windowRatio + float(delta);
    setScaledPixelSize(font, scaled);
    return font;
}

QFont LmFont::getFont(const eFontType& type, const int& px) const
{
    if (type < 0 || type >= fonts.size())
        return QFont();
    QFont font = fontAt(type);
    setScaledPixelSize(font, float(px) * g_windowRatio);
    return font;
}
