#include "core/lmfont.h"

#include "core/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

namespace {

// Widened to double before rounding half up, so the results match the design tables.
void setScaledPixelSize(QFont& font, float scaled)
{
    const int px = int(double(scaled) + 0.5);
    if (px > 0) // the toolkit rejects sizes below one pixel
        font.setPixelSize(px);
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
    fonts.clear();
    levels.clear();

    for (const char* family : {"Arial", "Brush Script MT", "Comic Sans MS", "Helvetica", "Symbol",
                               "Times New Roman"})
        fonts.append(QFont(QString::fromLatin1(family)));

    const QFileInfoList files =
        QDir(fontDir).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files)
        fonts.append(openFont(info.filePath(), styleWordOf(info.fileName())));

    levels = {16, 18, 24, 30, 36, 54, 72};
}

QString LmFont::styleWordOf(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const int blank = base.lastIndexOf(QLatin1Char(' '));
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
    return QFont::Medium;
}

QFont LmFont::openFont(const QString& path, const QString& styleWord)
{
    QFont font;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return font;

    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        font.setFamily(families.first());
    file.close();

    font.setWeight(weightOf(styleWord));
    return font;
}

QFont LmFont::getFont(const eFontType& type, const eFontLeval& level, const int& delta) const
{
    if (type < 0 || type >= fonts.size())
        return QFont();
    QFont font = fonts.at(type);
    // Levels outside the table give the font without a pixel size rather than reading past it.
    if (level < 0 || level >= levels.size())
        return font;
    const float scaled = float(levels.at(level)) * g_windowRatio + float(delta);
    setScaledPixelSize(font, scaled);
    return font;
}

QFont LmFont::getFont(const eFontType& type, const int& px) const
{
    if (type < 0 || type >= fonts.size())
        return QFont();
    QFont font = fonts.at(type);
    setScaledPixelSize(font, float(px) * g_windowRatio);
    return font;
}
