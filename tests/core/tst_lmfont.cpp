/*
 * Checks the font registry singleton: which families and weights it registers from the font folder
 * and in what order, how a weight follows from the last word of a file name, how level and free
 * sizes scale with g_windowRatio, and what out-of-range, broken or missing inputs give. All slots
 * share one registry and the one global ratio. initTestCase loads the default folder once, cleanup
 * sets the ratio back to 1 after each slot, and each slot that reloads the registry leaves it with
 * all 16 entries. Weights are compared as plain numbers, such as 75 for Bold and 57 for Medium.
 */
#include "core/globals.h"
#include "core/lmfont.h"

#include <QFontMetrics>
#include <QtTest>

class tst_LmFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void registryOrder();
    void weightRule_data();
    void weightRule();
    void levelSizes_data();
    void levelSizes();
    void freeSizes_data();
    void freeSizes();
    void outOfRange_data();
    void outOfRange();
    void iconGlyph();
    void brokenFiles();
    void readOnDemand();
};

void tst_LmFont::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmFont::cleanup()
{
    // Later slots rely on this reset: readOnDemand expects level 2 to give 24 px, which holds only
    // at a ratio of 1.
    g_windowRatio = 1.0f;
}

void tst_LmFont::registryOrder()
{
    const LmFont& f = LmFont::instance();
    // Sixteen entries: the six system families that brokenFiles finds with no folder, plus the ten
    // font files listed below.
    QCOMPARE(f.count(), 16);
    // Each family is the one the file itself reports, and each weight comes from the last word of
    // the file name; "Solid" is no known word, so that face gets Medium.
    const struct { eFontType type; const char* family; int weight; } expected[] = {
        {eFontAwesomeBrandsRegular, "Font Awesome 5 Brands", QFont::Normal},
        {eFontAwesomeProLight, "Font Awesome 5 Free", QFont::Light},
        {eFontAwesomeProRegular, "Font Awesome 5 Free", QFont::Normal},
        {eFontAwesomeProSolid, "Font Awesome 5 Free", QFont::Medium},
        {eFontLilitaOneRegular, "Lilita One", QFont::Normal},
        {eFontQuicksandBold, "Quicksand", QFont::Bold},
        {eFontQuicksandLight, "Quicksand", QFont::Light},
        {eFontQuicksandMedium, "Quicksand", QFont::Medium},
        {eFontQuicksandRegular, "Quicksand", QFont::Normal},
        {eFontQuicksandSemiBold, "Quicksand", QFont::DemiBold},
    };
    for (const auto& e : expected) {
        const QFont font = f.getFont(e.type, 20);
        QCOMPARE(font.family(), QString::fromLatin1(e.family));
        QCOMPARE(font.weight(), e.weight);
    }
    QCOMPARE(f.getFont(eFontArial, 20).family(), QStringLiteral("Arial"));
    QCOMPARE(f.getFont(eFontTimesNewRoman, 20).family(), QStringLiteral("Times New Roman"));
}

void tst_LmFont::weightRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("weight");
    QTest::newRow("Regular") << "Quicksand Regular.ttf" << 50;
    QTest::newRow("Light") << "Awesome Pro Light.otf" << 25;
    QTest::newRow("Bold") << "Quicksand Bold.ttf" << 75;
    QTest::newRow("SemiBold") << "Quicksand SemiBold.ttf" << 63;
    QTest::newRow("Medium") << "Quicksand Medium.ttf" << 57;
    // Any word outside the five known ones falls back to 57, Medium.
    QTest::newRow("Solid is not a known word") << "Awesome Pro Solid.otf" << 57;
    // Without a blank, the whole name before the extension is the word.
    QTest::newRow("no blank, whole name") << "Bold.ttf" << 75;
    QTest::newRow("no blank, other word") << "Quicksand.ttf" << 57;
    // "bold" with a small b matches nothing, so it gets the fallback.
    QTest::newRow("case-sensitive") << "Quicksand bold.ttf" << 57;
    QTest::newRow("last word counts") << "My Bold Font Light.ttf" << 25;
}

void tst_LmFont::weightRule()
{
    QFETCH(QString, file);
    QFETCH(int, weight);
    QCOMPARE(LmFont::weightOf(LmFont::styleWordOf(file)), weight);
}

void tst_LmFont::levelSizes_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("px");
    const float twoThirds = 2.0f / 3.0f;
    // Level 6 is 72 px at ratio 1 and 48 px at 2/3, so a level's size is multiplied by the ratio.
    QTest::newRow("title at 1") << 1.0f << 10 << 6 << 0 << 72;
    QTest::newRow("title at 2/3") << twoThirds << 10 << 6 << 0 << 48;
    QTest::newRow("body at 2/3") << twoThirds << 13 << 4 << 0 << 24;
    QTest::newRow("level 0 at 2/3") << twoThirds << 14 << 0 << 0 << 11;
    QTest::newRow("level 1 delta 2 at 2/3") << twoThirds << 14 << 1 << 2 << 14;
    QTest::newRow("level 2 at 2/3") << twoThirds << 14 << 2 << 0 << 16;
    QTest::newRow("level 5 at 1.2916666") << 1.2916666f << 11 << 5 << 0 << 70;
}

void tst_LmFont::levelSizes()
{
    QFETCH(float, ratio);
    QFETCH(int, type);
    QFETCH(int, level);
    QFETCH(int, delta);
    QFETCH(int, px);
    g_windowRatio = ratio;
    const QFont font = LmFont::instance().getFont(eFontType(type), eFontLeval(level), delta);
    QCOMPARE(font.pixelSize(), px);
}

void tst_LmFont::freeSizes_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("px");
    QTest::newRow("12 at 2/3") << 2.0f / 3.0f << 12 << 8;
    // 12 × 2/3 is exactly 8, while 50 × 2/3 = 33.3 comes out as 33.
    QTest::newRow("50 at 2/3") << 2.0f / 3.0f << 50 << 33;
    QTest::newRow("50 at 1") << 1.0f << 50 << 50;
    QTest::newRow("20 at 2") << 2.0f << 20 << 40;
}

void tst_LmFont::freeSizes()
{
    QFETCH(float, ratio);
    QFETCH(int, size);
    QFETCH(int, px);
    g_windowRatio = ratio;
    QCOMPARE(LmFont::instance().getFont(eFontQuicksandRegular, size).pixelSize(), px);
}

void tst_LmFont::outOfRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::newRow("type 16") << 16 << 0;
    QTest::newRow("type -1") << -1 << 0;
    // A valid type with a level outside 0..6 still gives that type's family but sets no pixel
    // size.
    QTest::newRow("level 7") << 10 << 7;
    QTest::newRow("level -1") << 10 << -1;
}

void tst_LmFont::outOfRange()
{
    QFETCH(int, type);
    QFETCH(int, level);
    const QFont font = LmFont::instance().getFont(eFontType(type), eFontLeval(level), 0);
    QCOMPARE(font.pixelSize(), -1); // no pixel size was set
    // Valid types run from 0 to 15, since the count is 16; an invalid type gives the
    // default-constructed font.
    if (type < 0 || type >= 16)
        QCOMPARE(font, QFont());
    else
        QCOMPARE(font.family(), QStringLiteral("Lilita One"));
    // The free-size call treats an invalid type the same way, whatever the size.
    QCOMPARE(LmFont::instance().getFont(eFontType(16), 30), QFont());
}

void tst_LmFont::iconGlyph()
{
    // The presentation pages draw the information glyph from the icon font.
    const QFont font = LmFont::instance().getFont(eFontAwesomeProRegular, eFontLeval1, 0);
    // inFont is false if the font resolved to a family without this glyph, so this shows the icon
    // font file was really registered.
    QVERIFY(QFontMetrics(font).inFont(QChar(0xF05A)));
}

void tst_LmFont::brokenFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile good(":/fonts/Quicksand Light.ttf");
    // The names make the junk file sort first: file fonts take the indices after the six system
    // families in name order, so A Bold is type 6 and B Light is type 7.
    QVERIFY(good.copy(dir.filePath("B Light.ttf")));
    QFile junk(dir.filePath("A Bold.ttf"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a font");
    junk.close();

    // Rejected data keeps the default family but takes the weight of its word.
    LmFont& f = LmFont::instance();
    f.initFonts(dir.path());
    // Six system families plus both files, the rejected one included.
    QCOMPARE(f.count(), 8);
    QCOMPARE(f.getFont(eFontType(6), 20).family(), QFont().family());
    QCOMPARE(f.getFont(eFontType(6), 20).weight(), int(QFont::Bold));
    QCOMPARE(f.getFont(eFontType(7), 20).family(), QStringLiteral("Quicksand"));
    // Type 8 is one past the last entry, so it gives the default font.
    QCOMPARE(f.getFont(eFontType(8), 20), QFont());

    // A file that cannot be opened gives the default font unchanged.
    QCOMPARE(f.openFont(dir.filePath("missing.ttf"), "Bold"), QFont());

    // No font folder at all: only the system families.
    f.initFonts(dir.filePath("nowhere"));
    QCOMPARE(f.count(), 6);
    // Restores the full registry for readOnDemand, which QtTest runs after this slot.
    f.initFonts();
    QCOMPARE(f.count(), 16);
}

// A file is read when its font is first asked for, or with all others still pending; the
// registry then is the one read at once.
void tst_LmFont::readOnDemand()
{
    LmFont& f = LmFont::instance();
    // Registers all sixteen entries but leaves the ten file fonts unread.
    f.initFontsOnDemand();
    QCOMPARE(f.count(), 16);
    QCOMPARE(f.pendingCount(), 10);
    QCOMPARE(f.getFont(eFontArial, 20).family(), QStringLiteral("Arial"));
    // A system family reads no file, so the pending count is unchanged.
    QCOMPARE(f.pendingCount(), 10);
    const QFont bold = f.getFont(eFontQuicksandBold, eFontLeval2, 0);
    // Only the file asked for was read.
    QCOMPARE(f.pendingCount(), 9);
    QCOMPARE(bold.family(), QStringLiteral("Quicksand"));
    QCOMPARE(bold.weight(), int(QFont::Bold));
    QCOMPARE(bold.pixelSize(), 24);
    // Reads every remaining file at once; after that the registry matches the one initFonts
    // builds.
    f.registerPending();
    QCOMPARE(f.pendingCount(), 0);
    QCOMPARE(f.getFont(eFontLilitaOneRegular, 20).family(), QStringLiteral("Lilita One"));
    QCOMPARE(f.getFont(eFontAwesomeProSolid, 20).family(), QStringLiteral("Font Awesome 5 Free"));
    QCOMPARE(f.getFont(eFontAwesomeProSolid, 20).weight(), int(QFont::Medium));
}

QTEST_MAIN(tst_LmFont)
#include "tst_lmfont.moc"
