/*
 * Tests the microscope guide, LmScopeWidget. The guide shows a cover of picture tiles and, once a
 * tile or page index is chosen, builds one present page at a time in a stack beside that cover.
 * Each test builds its own parentless guide, either on the compiled-in pictures under kRoot or on
 * a temporary folder of pictures and thumbnails, and checks items, names, tiles, button captions
 * and page lifetimes through the guide's fields. init installs a handler that gathers every log
 * line into one shared list. cleanup restores the old handler and fails on any gathered line
 * naming a .png, so every test also checks that paging logs no picture paths.
 */
#include "app/lmpagefactory.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "guides/lmcamerapresentwidget.h"
#include "guides/lmscopepresentwidget.h"
#include "guides/lmscopewidget.h"
#include "widgets/lmcoveritem.h"
#include "widgets/lmcoverobject.h"
#include "widgets/lmtabwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Resource folder of the compiled-in microscope pictures; picturePath joins file names onto it.
const QString kRoot = QStringLiteral(":/images/microscope");

// Looks a text id up in the loaded tables and upper-cases it, since the guide's names and button
// captions for the three built-in pictures are expected upper-cased.
QString upper(const char* id)
{
    return MapLoader::instance().value(id).toUpper();
}

// Caption expected on a button whose step leads off either end of the pages, back to the tiles.
QString back()
{
    return MapLoader::instance().value("id_back");
}

// A function-local static, so collect (a plain handler function with no captures) and cleanup work
// on the same list; init empties it before each test.
QStringList& logged()
{
    static QStringList lines;
    return lines;
}

// Ignores the message type and context and keeps only the text, which is all cleanup inspects.
void collect(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    logged().append(msg);
}

// Expected path of built-in picture 0, 1 or 2, in the order the guide lists its items; for
// example, index 1 gives kRoot + "/DIGITAL CAMERA.png".
QString picturePath(int index)
{
    static const char* const files[] = {"COMPOUND MICROSCOPE.png", "DIGITAL CAMERA.png",
                                        "STEREO MICROSCOPE.png"};
    return kRoot + QLatin1Char('/') + QLatin1String(files[index]);
}
} // namespace

// Apart from the log list and the saved handler, no state passes between slots, because each one
// builds its own guide.
class tst_LmScopeWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void picturesAndTiles();
    void captions_data();
    void captions();
    void pageSequence();
    void tileOpensItsPage_data();
    void tileOpensItsPage();
    void morePicturesThanNames();
    void foldersListPlainFilesByName();
    void missingFolders();
    void isTheFirstTab();

private:
    // The handler in force before init, put back by cleanup so collection stops between tests.
    QtMessageHandler previousHandler = nullptr;
};

// Fonts come first, then the text tables from the application directory in the C locale; a
// non-empty back() confirms the tables loaded before any caption is compared.
void tst_LmScopeWidget::initTestCase()
{
    LmFont::instance().initFonts();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    QVERIFY(!back().isEmpty());
}

void tst_LmScopeWidget::init()
{
    // Emptied before the handler is installed, so cleanup judges only this test's lines.
    logged().clear();
    previousHandler = qInstallMessageHandler(collect);
}

// Turning guide pages leaves the log alone: no line names a guide picture.
void tst_LmScopeWidget::cleanup()
{
    // Restored before the scan, so anything logged while checking does not append to the list
    // being walked.
    qInstallMessageHandler(previousHandler);
    for (const QString& line : qAsConst(logged()))
        QVERIFY2(!line.contains(QLatin1String(".png")), qPrintable(line));
}

// A fresh guide sits on its cover with no page and current at -1, both buttons hidden, three items
// in built-in order, and one tile per item.
void tst_LmScopeWidget::picturesAndTiles()
{
    LmScopeWidget guide(nullptr);
    QCOMPARE(guide.widgetType, eWidgetScope);
    QCOMPARE(guide.accentColor, QColor(249, 173, 46));
    QCOMPARE(guide.items.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(guide.items.at(i).path, picturePath(i));
    // An item's name is its file's base name; the upper-cased table texts live separately in names
    // and serve as captions.
    QCOMPARE(guide.items.at(1).name, QStringLiteral("DIGITAL CAMERA"));
    QCOMPARE(guide.names, (QStringList{upper("id_cm"), upper("id_dc"), upper("id_sm")}));
    QCOMPARE(guide.current, -1);
    QVERIFY(!guide.curPage);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
    QVERIFY(guide.leftBtn->isHidden());
    QVERIFY(guide.rightBtn->isHidden());

    // The loop pairs tile i with tag i, which relies on findChildren returning the tiles in the
    // order they were added.
    const QList<LmCoverItem*> tiles = guide.coverWidget->findChildren<LmCoverItem*>();
    QCOMPARE(tiles.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tiles.at(i)->tag, i);
        QCOMPARE(tiles.at(i)->size(), QSize(360, 540));
        QCOMPARE(tiles.at(i)->cover->caption, guide.names.at(i));
        // The cover of the tile is the thumbnail, shown whole in the tile's picture area.
        QCOMPARE(tiles.at(i)->cover->picture.size(), QSize(330, 438));
    }
}

// The left caption names the previous page and the right caption the next, with back() past either
// end; only index 1 opens a camera page.
void tst_LmScopeWidget::captions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("camera");

    QTest::newRow("compound") << 0 << back() << upper("id_dc") << false;
    QTest::newRow("camera") << 1 << upper("id_cm") << upper("id_sm") << true;
    QTest::newRow("stereo") << 2 << upper("id_dc") << back() << false;
}

void tst_LmScopeWidget::captions()
{
    QFETCH(int, index);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, camera);
    LmScopeWidget guide(nullptr);
    // Opening by index skips the tiles and must leave the same state a tile click does.
    guide.onScopeItemClicked(index);
    QCOMPARE(guide.current, index);
    QCOMPARE(guide.leftBtnLabel->text(), left);
    QCOMPARE(guide.rightBtnLabel->text(), right);
    QVERIFY(!guide.leftBtn->isHidden());
    QVERIFY(!guide.rightBtn->isHidden());
    QVERIFY(guide.curPage);
    QCOMPARE(guide.stack->currentWidget(), guide.curPage);
    QCOMPARE(guide.curPage->titleLabel->text(), guide.names.at(index));
    // qobject_cast yields null for the other type, so exactly one of these two checks holds for
    // each row.
    QCOMPARE(bool(qobject_cast<LmCameraPresentWidget*>(guide.curPage)), camera);
    QCOMPARE(bool(qobject_cast<LmScopePresentWidget*>(guide.curPage)), !camera);
}

// Each step deletes the page it leaves (its QPointer turns null), and the stack only ever holds
// the cover plus at most one page.
void tst_LmScopeWidget::pageSequence()
{
    LmScopeWidget guide(nullptr);
    guide.onScopeItemClicked(0);
    // QPointer clears itself when the page is deleted, which is how the test sees each old page
    // go.
    QPointer<LmPresentWidget> compound = guide.curPage;
    // The anatomy page read its outlines.
    QCOMPARE(qobject_cast<LmScopePresentWidget*>(compound.data())->scopeKind, 0);

    guide.rightBtn->click();
    QVERIFY(!compound);
    QPointer<LmPresentWidget> camera = guide.curPage;
    QVERIFY(qobject_cast<LmCameraPresentWidget*>(camera.data()));

    guide.rightBtn->click();
    QVERIFY(!camera);
    // The stereo page is scope kind 1 and the compound page kind 0; a stack count of 2 means the
    // cover plus one page.
    QCOMPARE(qobject_cast<LmScopePresentWidget*>(guide.curPage)->scopeKind, 1);
    QCOMPARE(guide.stack->count(), 2);

    // Past the last page: back to the tiles.
    QPointer<LmPresentWidget> stereo = guide.curPage;
    // Right from index 2 runs past the last picture: the page is deleted and the cover returns.
    guide.rightBtn->click();
    QVERIFY(!stereo);
    QCOMPARE(guide.current, -1);
    QVERIFY(!guide.curPage);
    QCOMPARE(guide.stack->count(), 1);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
    QVERIFY(guide.leftBtn->isHidden());
    QVERIFY(guide.rightBtn->isHidden());

    // Stepping left from the camera page builds the compound page anew; left again returns.
    guide.onScopeItemClicked(1);
    // From the camera page (index 1) left builds index 0 again; a second left runs off the front
    // and returns to the cover.
    guide.leftBtn->click();
    QCOMPARE(guide.current, 0);
    QVERIFY(qobject_cast<LmScopePresentWidget*>(guide.curPage));
    guide.leftBtn->click();
    QCOMPARE(guide.current, -1);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
}

void tst_LmScopeWidget::tileOpensItsPage_data()
{
    QTest::addColumn<int>("tile");
    QTest::newRow("compound") << 0;
    QTest::newRow("camera") << 1;
    QTest::newRow("stereo") << 2;
}

// A real mouse click on the tile's viewport must reach the guide and open the page matching that
// tile's position.
void tst_LmScopeWidget::tileOpensItsPage()
{
    QFETCH(int, tile);
    LmScopeWidget guide(nullptr);
    LmCoverItem* item = guide.coverWidget->findChildren<LmCoverItem*>().at(tile);
    QTest::mouseClick(item->viewport(), Qt::LeftButton);
    QCOMPARE(guide.current, tile);
    QCOMPARE(guide.curPage->titleLabel->text(), guide.names.at(tile));
}

// Four pictures against three table names: the fourth takes its file's base name as caption and
// title. For example, at index 3 the left caption is upper("id_sm") and the right is back().
void tst_LmScopeWidget::morePicturesThanNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("thumbnail")));
    // The picture's content does not matter; only the file names and the folder layout do.
    QImage picture(60, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QStringList files = {"A.png", "B.png", "C.png", "D.png"};
    for (const QString& f : files) {
        QVERIFY(picture.save(dir.filePath(f)));
        // Each picture gets a same-named thumbnail, because tiles are built only from the
        // thumbnail folder (see missingFolders).
        QVERIFY(picture.save(dir.filePath(QStringLiteral("thumbnail/") + f)));
    }

    LmScopeWidget guide(nullptr, dir.path());
    QCOMPARE(guide.items.size(), 4);
    const QList<LmCoverItem*> tiles = guide.coverWidget->findChildren<LmCoverItem*>();
    QCOMPARE(tiles.size(), 4);
    // A fourth picture is captioned by its file's base name.
    QCOMPARE(tiles.at(3)->cover->caption, QStringLiteral("D"));

    guide.onScopeItemClicked(2);
    QCOMPARE(guide.rightBtnLabel->text(), QStringLiteral("D"));
    guide.rightBtn->click();
    QCOMPARE(guide.current, 3);
    QCOMPARE(guide.curPage->titleLabel->text(), QStringLiteral("D"));
    QCOMPARE(guide.leftBtnLabel->text(), upper("id_sm"));
    QCOMPARE(guide.rightBtnLabel->text(), back());
    guide.rightBtn->click();
    QCOMPARE(guide.current, -1);
}

// Pictures and thumbnails: files only, no folders and no symbolic links, in the
// toolkit's case-sensitive name order (capitals first).
void tst_LmScopeWidget::foldersListPlainFilesByName()
{
    // Sorted case-sensitively, the real files give B, C, a, b. "0 folder" and "0 link.png" would
    // sort first if they counted, so their absence from names shows both are skipped.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("thumbnail")));
    QVERIFY(root.mkpath(QStringLiteral("0 folder")));
    QImage picture(60, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (const char* f : {"b.png", "B.png", "a.png", "C.png"})
        QVERIFY(picture.save(root.filePath(f)));
    QVERIFY(QFile::link(root.filePath("b.png"), root.filePath("0 link.png")));
    // Two thumbnails and two links to them: two tiles.
    QVERIFY(picture.save(root.filePath("thumbnail/x.png")));
    QVERIFY(picture.save(root.filePath("thumbnail/y.png")));
    // The links in the thumbnail folder are skipped too: four entries, two tiles.
    QVERIFY(QFile::link(root.filePath("thumbnail/x.png"), root.filePath("thumbnail/0.png")));
    QVERIFY(QFile::link(root.filePath("thumbnail/y.png"), root.filePath("thumbnail/z.png")));

    LmScopeWidget guide(nullptr, dir.path());
    QStringList names;
    for (const auto& item : guide.items)
        names << item.name;
    QCOMPARE(names, (QStringList{"B", "C", "a", "b"}));
    QCOMPARE(guide.items.first().path, root.filePath("B.png"));
    // Two tiles come from the two plain thumbnail files, while the picture folder gives four
    // items.
    QCOMPARE(guide.coverWidget->findChildren<LmCoverItem*>().size(), 2);
}

void tst_LmScopeWidget::missingFolders()
{
    QTemporaryDir dir;
    QImage picture(60, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(dir.filePath("A.png")));
    // Pictures without a thumbnail folder: no tiles.
    LmScopeWidget noThumbnails(nullptr, dir.path());
    QCOMPARE(noThumbnails.items.size(), 1);
    QVERIFY(noThumbnails.coverWidget->findChildren<LmCoverItem*>().isEmpty());
    // A folder that does not exist gives neither items nor tiles.
    LmScopeWidget nothing(nullptr, dir.filePath("absent"));
    QVERIFY(nothing.items.isEmpty());
    QVERIFY(nothing.coverWidget->findChildren<LmCoverItem*>().isEmpty());
    // A page index outside the pictures does nothing.
    nothing.presentAt(0);
    QVERIFY(!nothing.curPage);
}

// The tab bar's first section is the guide. SCOPORA_SCREENSHOTS names a folder for
// pictures of the tiles and of every page, as a 1920 x 1080 window shows them.
void tst_LmScopeWidget::isTheFirstTab()
{
    // Builds the real tab widget with the application's page factory, so the guide under tab 0 is
    // made exactly as the program makes it.
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.resize(1920, 1050);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    tabs.setCurTab(0);
    auto* guide = qobject_cast<LmScopeWidget*>(tabs.pageStack->currentWidget());
    QVERIFY(guide);
    QCOMPARE(guide->parent(), tabs.pageStack);
    // Screenshots are saved only when this variable names a folder, so ordinary runs write
    // nothing.
    const QString shots = qEnvironmentVariable("SCOPORA_SCREENSHOTS");
    // Grabs the whole tab widget, not just the guide, so each picture shows the tab bar as well.
    auto shoot = [&](const QString& name) {
        if (!shots.isEmpty())
            tabs.grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    // Lets pending layout and paint events run before the grab.
    QCoreApplication::processEvents();
    shoot(QStringLiteral("guide-tiles"));
    // Page 0 opens by index and pages 1 and 2 by the right button, so the full-size run also
    // covers button stepping.
    for (int i = 0; i < 3; ++i) {
        if (i == 0)
            guide->onScopeItemClicked(0);
        else
            guide->rightBtn->click();
        QCOMPARE(guide->current, i);
        QCoreApplication::processEvents();
        shoot(QStringLiteral("guide-page%1").arg(i));
    }
    // Another tab deletes the guide.
    QPointer<LmScopeWidget> gone = guide;
    // Switching to tab 2 must delete the guide; the QPointer turning null proves it.
    tabs.setCurTab(2);
    QVERIFY(!gone);
}

QTEST_MAIN(tst_LmScopeWidget)
#include "tst_lmscopewidget.moc"
