#ifndef LMFONT_H
#define LMFONT_H

#include <QFont>
#include <QList>
#include <QString>

// Font numbers: six system families, then the font files of ":/fonts" in name order.
// A fixed underlying type: callers may pass numbers outside the table, which then give the default
// font.
enum eFontType : int {
    eFontArial = 0,
    eFontBrushScript = 1,
    eFontComicSans = 2,
    eFontHelvetica = 3,
    eFontSymbol = 4,
    eFontTimesNewRoman = 5,
    eFontAwesomeBrandsRegular = 6,
    eFontAwesomeProLight = 7,
    eFontAwesomeProRegular = 8,
    eFontAwesomeProSolid = 9,
    eFontLilitaOneRegular = 10,
    eFontQuicksandBold = 11,
    eFontQuicksandLight = 12,
    eFontQuicksandMedium = 13,
    eFontQuicksandRegular = 14,
    eFontQuicksandSemiBold = 15,
};

// Size levels: 16, 18, 24, 30, 36, 54 and 72 design pixels.
enum eFontLeval : int {
    eFontLeval0 = 0,
    eFontLeval1 = 1,
    eFontLeval2 = 2,
    eFontLeval3 = 3,
    eFontLeval4 = 4,
    eFontLeval5 = 5,
    eFontLeval6 = 6,
};

// Process-wide font registry; hands out copies scaled by g_windowRatio.
class LmFont
{
public:
    static LmFont& instance();

    void initFonts();
    // Same, reading the font files of another folder (tests).
    void initFonts(const QString& fontDir);
    // The same registry, but a font file is read only when its font is first asked for or
    // at registerPending(): the start-up's first frame waits for the files it draws alone.
    void initFontsOnDemand();
    // Reads every font file not read yet.
    void registerPending();
    int pendingCount() const;

    QFont openFont(const QString& path, const QString& styleWord);
    QFont getFont(const eFontType& type, const eFontLeval& level, const int& delta) const;
    QFont getFont(const eFontType& type, const int& px) const;

    int count() const { return fonts.size(); }
    // Weight of a file's style word (last word of its base name).
    static int weightOf(const QString& styleWord);
    static QString styleWordOf(const QString& fileName);

private:
    LmFont() = default;
    LmFont(const LmFont&) = delete;
    LmFont& operator=(const LmFont&) = delete;

    void listFonts(const QString& fontDir);
    // The font of number type, its file read first when still pending.
    const QFont& fontAt(int type) const;

    // Filled in by fontAt as files are read on demand.
    mutable QList<QFont> fonts;
    // Per font number, the file still to be read; empty once read (or for system families).
    mutable QStringList pending;
    QList<int> levels;
};

#endif
