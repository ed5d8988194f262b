/*
 * Checks that the launch page looks pixel for pixel the same whether its English string table is
 * intact or damaged in any of eight ways. initTestCase copies the table installed beside the test
 * binary into a temporary app folder and grabs the page drawn with it as the reference. It also
 * checks that a grab with no table differs, so a pixel comparison can see the words at all. Each
 * data row then builds a damaged copy in a folder of its own, named after the row, and compares
 * its grab with the reference.
 */
#include "widgets/lmlaunchwidget.h"

#include "core/lmfont.h"
#include "core/maploader.h"
#include "tests/picture/filetesthelpers.h"

#include <QtTest>

#include <sys/stat.h>

// The launch screen as the program shows it, whatever became of the English table
// beside it.
class tst_LmLaunchWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void damagedTableLooksTheSame_data();
    void damagedTableLooksTheSame();

private:
    // The page drawn with the tables of a program in app, or with an empty table.
    QImage shot(const QString& app);
    QTemporaryDir dir;
    QImage good;
};

QImage tst_LmLaunchWidget::shot(const QString& app)
{
    // The loader is one shared instance, so it is cleared before every grab; each grab then starts
    // from no strings, which is also what an empty app string leaves it with.
    MapLoader::instance().clear();
    if (!app.isEmpty())
        MapLoader::instance().init(app, QLocale::c());
    LmLaunchWidget page(nullptr);
    // A fixed 1920 x 1080 size gives every grab the same size, so the images can be compared
    // whole.
    page.resize(1920, 1080);
    page.show();
    // If the window is never exposed, a null image is returned, which the callers' null and size
    // checks then reject.
    if (!QTest::qWaitForWindowExposed(&page))
        return QImage();
    return page.grab().toImage();
}

void tst_LmLaunchWidget::initTestCase()
{
    QVERIFY(dir.isValid());
    LmFont::instance().initFonts();
    // The table the build installs beside the program.
    QFile shipped(QCoreApplication::applicationDirPath() + "/i18n/en.xml");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray table = shipped.readAll();
    // Requiring the id_title key guards against an empty or unrelated file being taken as the
    // reference.
    QVERIFY(table.contains("id_title"));
    QDir().mkpath(dir.filePath("good/i18n"));
    writeFile(dir.filePath("good/i18n/en.xml"), table);
    good = shot(dir.filePath("good"));
    QVERIFY(!good.isNull());
    // Its words show: without them the page differs.
    const QImage wordless = shot(QString());
    QCOMPARE(wordless.size(), good.size());
    QVERIFY(wordless != good);
}

void tst_LmLaunchWidget::damagedTableLooksTheSame_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("missing") << "missing";
    QTest::newRow("no i18n folder") << "nofolder";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a FIFO in its place") << "fifo";
    QTest::newRow("a picture in its place") << "picture";
    QTest::newRow("nested too deeply") << "deep";
    QTest::newRow("an undeclared entity") << "entity";
}

void tst_LmLaunchWidget::damagedTableLooksTheSame()
{
    QFETCH(QString, damage);
    const QString app = dir.filePath(damage);
    const QString folder = app + "/i18n";
    const QString path = folder + "/en.xml";
    // For nofolder only the app folder is made, so there is no i18n folder; every other row makes
    // the i18n folder first. The missing row then does nothing more, leaving the folder empty.
    QVERIFY(QDir().mkpath(damage == "nofolder" ? app : folder));
    QFile shipped(dir.filePath("good/i18n/en.xml"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray table = shipped.readAll();
    // cut keeps the first half of the bytes (3000 become 1500), ending the XML mid-element. deep
    // puts 100 nested x elements before every closing string tag. entity writes an undeclared nbsp
    // entity into each STEM.
    if (damage == "cut")
        writeFile(path, table.left(table.size() / 2));
    else if (damage == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (damage == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (damage == "picture")
        writeFile(path, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\0'));
    else if (damage == "deep")
        writeFile(path, QByteArray(table).replace("</string>", QByteArray("<x>").repeated(100)
                                                                  + QByteArray("</x>").repeated(100) + "</string>"));
    else if (damage == "entity")
        writeFile(path, QByteArray(table).replace("STEM", "ST&nbsp;EM"));

    const QImage damaged = shot(app);
    QCOMPARE(damaged.size(), good.size());
    // Any change in text, font or layout caused by the damage shows up as a pixel difference from
    // the reference.
    QVERIFY(damaged == good);
}

QTEST_MAIN(tst_LmLaunchWidget)
#include "tst_lmlaunchwidget.moc"
