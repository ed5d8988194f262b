/*
 * Tests the picture-library page against a real folder under a temporary home: listing it off the
 * window's thread, opening a picture in the view and going back, moving pictures to the trash,
 * renaming them inline, and coping with files that are no pictures. initTestCase points HOME and
 * the XDG variables at the temporary directory before any text map or page exists. init then makes
 * an empty picture folder for each test, and cleanup removes the whole Documents tree. Each test
 * writes its files first and only then builds a page, since the page lists the folder when it is
 * made. Most tests wait on listed before touching the grid.
 */
#include "picture/lmlibrarywidget.h"

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurewidget.h"
#include "core/globals.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpicturelister.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumblabel.h"
#include "picture/lmthumbmanager.h"
#include "picture/lmthumbwidget.h"
#include "tests/picture/filetesthelpers.h"
#include "tests/testtime.h"
#include "tests/picture/privatemounts.h"
#include "widgets/lmtablewidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Encodes a solid-colour image as JPEG at quality 90 into memory. The default 320 x 240 is the
// size openAndBack expects in the view. JPEG is lossy, so tests check colours against thresholds
// rather than exact values.
QByteArray jpeg(const QColor& colour, const QSize& size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Maps each entry's name, hidden and system entries included, to its bytes, or to the marker
// "<other>" for anything that is not a regular file or cannot be opened. Comparing two snapshots
// shows any entry that was created, removed, renamed or rewritten.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> out;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        QFile file(info.filePath());
        // isFile is tested first, so open is never tried on a folder or a pipe. For a symbolic
        // link, QFileInfo looks at its target.
        out.insert(info.fileName(), info.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                                    : QByteArray("<other>"));
    }
    return out;
}

// The folder is listed off the window's thread: the grid fills a little after the page is made.
bool listed(LmLibraryWidget& page)
{
    // qWaitFor keeps processing events while it polls, so the listing's result can arrive. It
    // returns false on timeout, which is why every caller wraps it in QVERIFY.
    return QTest::qWaitFor([&page] { return !page.isListing(); }, LmTestTime::ms(10000));
}

LmThumbItem* itemAt(LmLibraryWidget& page, int index)
{
    // The static_cast assumes every entry in thumbItems is an LmThumbItem.
    return static_cast<LmThumbItem*>(page.thumbWidget->thumbItems.value(index));
}

// Edits a caption the way a user would: a double click opens the line edit, the old text is
// cleared, the new name is typed and Return commits it. Because QVERIFY returns only from this
// helper, the calling test carries on after a failure here.
void renameByKeyboard(LmThumbItem* item, const QString& name)
{
    QTest::mouseDClick(item->thumbLabel, Qt::LeftButton);
    QLineEdit* edit = item->thumbLabel->lineEdit;
    QVERIFY(edit->isVisible());
    // Selecting all and then pressing Backspace empties the field, so the typed name replaces the
    // old one. With an empty name the field stays empty, which is the "empty" row of
    // refusedRename.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each private slot is one test case. QtTest runs initTestCase once, then wraps every other slot
// in init and cleanup.
class tst_LmLibraryWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newFolder();
    void listing();
    void listedAfterShown();
    void leavePageWhileListing();
    void removeWhileFilling();
    void openAndBack();
    void openAnotherWhileReading();
    void leavePageWhileReading();
    void refreshAfterOverwrite();
    void deleteFirst();
    void deleteKept();
    void removalOutcomeShown_data();
    void removalOutcomeShown();
    void renameToLeaf();
    void renameWithDots();
    void refusedRename_data();
    void refusedRename();
    void hostileFolder();

private:
    // The path that initTestCase checks LmPictureFolder::libraryPath against, and that init
    // recreates before each test.
    QString folder() const { return m_home.path() + "/Documents/Scopora"; }
    // Stands in as HOME for the whole run. The picture folder and the trash both live under it.
    QTemporaryDir m_home;
    // True only when the test runs as root and enterPrivateMounts succeeded. The "read-only top"
    // row of removalOutcomeShown is skipped otherwise.
    bool m_mounts = false;
};

void tst_LmLibraryWidget::initTestCase()
{
    // Set before any page is built.
    g_windowRatio = 1.0f;
    // HOME must be set before MapLoader and the library path are first used, so that every path
    // resolves inside the temporary directory.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Removed pictures go to this home's trash, never to a real one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/.local/share"));
    qunsetenv("XDG_CONFIG_HOME");
    // Loads the texts with the C locale. Tests later look texts up by id and compare them with
    // captions and notices.
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    // With XDG_DOCUMENTS_DIR unset, the next line expects the library to sit in
    // HOME/Documents/Scopora.
    qunsetenv("XDG_DOCUMENTS_DIR");
    QCOMPARE(LmPictureFolder::libraryPath(), folder());
    // The && short-circuits, so private mounts are attempted only as root.
    m_mounts = ::getuid() == 0 && enterPrivateMounts();
}

void tst_LmLibraryWidget::init()
{
    // mkpath also succeeds when the folder exists. Since cleanup removed it, each test starts with
    // an empty folder.
    QVERIFY(QDir(m_home.path()).mkpath("Documents/Scopora"));
}

void tst_LmLibraryWidget::cleanup()
{
    // Only Documents is removed. The trash under .local/share keeps what earlier tests put there.
    QDir(m_home.path() + "/Documents").removeRecursively();
}

void tst_LmLibraryWidget::newFolder()
{
    // Removes the folder that init made, so the page itself must create it.
    QDir(m_home.path() + "/Documents").removeRecursively();
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    QVERIFY(QFileInfo(folder()).isDir());
    QCOMPARE(page.thumbWidget->itemCount, 0);
    QVERIFY(page.fileList.isEmpty());
    // In the grid the right button is hidden, and its label still reads BACK.
    QVERIFY(page.rightBtn->isHidden());
    QCOMPARE(page.rightBtnLabel->text(), QString("BACK"));
}

void tst_LmLibraryWidget::listing()
{
    // The expected list shows which names are taken: .JPG, .jpeg and .png are listed, while .gif,
    // .webp and the hidden dot file are left out.
    const QStringList files{"IMG_1.JPG", "IMG_2.jpeg", "IMG_3.gif", "IMG_4.webp", ".IMG_5.jpg", "IMG_6.png"};
    int age = 100;
    for (const QString& name : files) {
        writeFile(folder() + "/" + name, jpeg(Qt::red));
        // age -= 10 runs before the call, so IMG_1 gets 90 and IMG_6 gets 40. The expected order
        // IMG_6, IMG_2, IMG_1 puts the smallest age first.
        setAge(folder() + "/" + name, age -= 10);
    }
    // A folder and a symbolic link, both named like pictures, must not show up either.
    QVERIFY(QDir(folder()).mkdir("IMG_7.jpg"));
    QVERIFY(QFile::link(folder() + "/IMG_1.JPG", folder() + "/IMG_8.jpg"));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    QCOMPARE(names(page.fileList), QStringList({"IMG_6", "IMG_2", "IMG_1"}));
    QCOMPARE(page.thumbWidget->itemCount, 3);
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("IMG_6"));
    // Tiles in the library can be removed.
    QVERIFY(itemAt(page, 0)->thumbImage->removable);
}

// The page shows before its folder is listed; the grid fills once the list is there.
void tst_LmLibraryWidget::listedAfterShown()
{
    for (int i = 0; i < 12; ++i) {
        writeFile(folder() + QString("/IMG_%1.jpg").arg(i), jpeg(Qt::red));
        // Ages run from 100 for IMG_0 down to 89 for IMG_11, so IMG_11 is expected first.
        setAge(folder() + QString("/IMG_%1.jpg").arg(i), 100 - i);
    }
    LmLibraryWidget page(nullptr);
    QSignalSpy shown(&page, &LmLibraryWidget::pictureListShown);
    // Checked straight after construction, before the event loop has run: listing is still under
    // way and the grid is empty.
    QVERIFY(page.isListing());
    QCOMPARE(page.thumbWidget->itemCount, 0);
    // Whoever waits for the grid's pictures waits for the list as well.
    QVERIFY(page.thumbWidget->thumbnailsPending());
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, LmTestTime::ms(10000));
    QVERIFY(!page.isListing());
    QCOMPARE(page.fileList.size(), 12);
    QCOMPARE(page.fileList.first().name, QString("IMG_11"));
    QCOMPARE(page.thumbWidget->itemCount, 12);
    // Twelve items fill two pages at this window size, and the grid opens on the first one.
    QCOMPARE(page.thumbWidget->pageCount(), 2);
    QCOMPARE(page.thumbWidget->currentPage(), 0);
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("IMG_11"));
    // Thumbnails are decoded after the list is shown, hence the separate, longer wait.
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    QVERIFY(!itemAt(page, 0)->thumbImage->image.isNull());
}

// The child leaves the tab while the folder is listed: the list goes nowhere, and the
// next page lists as ever.
void tst_LmLibraryWidget::leavePageWhileListing()
{
    const QByteArray picture = jpeg(Qt::red);
    // Three hundred files keep the listing busy long enough for each page below to be destroyed
    // before it is done.
    for (int i = 0; i < 300; ++i)
        writeFile(folder() + QString("/IMG_%1.jpg").arg(i), picture);
    for (int i = 0; i < 10; ++i) {
        // The unique_ptr deletes the page at the end of each pass while isListing is still true.
        auto page = std::make_unique<LmLibraryWidget>(nullptr);
        QVERIFY(page->isListing());
    }
    // No ages are set, so only the counts are checked, not the order.
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    QCOMPARE(page.fileList.size(), 300);
    QCOMPARE(page.thumbWidget->itemCount, 300);
}

// The grid fills over a few turns of the event loop; a picture removed from its first
// tiles meanwhile leaves the grid and the list agreeing, no picture skipped or doubled.
void tst_LmLibraryWidget::removeWhileFilling()
{
    const QByteArray picture = jpeg(Qt::red);
    for (int i = 0; i < 40; ++i) {
        writeFile(folder() + QString("/IMG_%1.jpg").arg(i), picture);
        // Ages run from 100 down to 61, so IMG_39 is first and is the one removed from inside the
        // slot.
        setAge(folder() + QString("/IMG_%1.jpg").arg(i), 100 - i);
    }
    LmLibraryWidget page(nullptr);
    QSignalSpy shown(&page, &LmLibraryWidget::pictureListShown);
    // Right after the page's own handling of the list: its first tiles are in the grid.
    QString removed;
    // Slots run in connection order, so this lambda runs after the page's own handler for listed,
    // which was connected in the constructor. At that point some tiles are in the grid, but not
    // all 40.
    connect(page.lister, &LmPictureLister::listed, this, [&] {
        QVERIFY(page.thumbWidget->itemCount > 0);
        QVERIFY(page.thumbWidget->itemCount < 40);
        removed = page.fileList.first().path;
        // A QVERIFY failing in this lambda only returns from the lambda. The checks after listed
        // still run.
        itemAt(page, 0)->thumbImage->removeBtn->click();
    });
    QVERIFY(listed(page));
    QVERIFY(!removed.isEmpty());
    QVERIFY(!QFileInfo::exists(removed));
    // The list is shown once even though a picture left it while the grid was filling.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(page.fileList.size(), 39);
    QCOMPARE(page.thumbWidget->itemCount, 39);
    // Every remaining tile must carry the path of the record at the same index.
    for (int i = 0; i < 39; ++i)
        QCOMPARE(page.thumbWidget->itemInfos.at(i).path, page.fileList.at(i).path);
    QCOMPARE(page.fileList.first().name, QString("IMG_38"));
    QCOMPARE(page.fileList.last().name, QString("IMG_0"));
}

void tst_LmLibraryWidget::openAndBack()
{
    writeFile(folder() + "/IMG_1.jpg", jpeg(Qt::blue));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The click lands inside the tile's image, which opens the picture.
    QTest::mouseClick(itemAt(page, 0)->thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(page.displayWidget);
    QCOMPARE(page.stackWidget->currentWidget(), page.displayWidget);
    QVERIFY(page.rightBtn->isVisible());
    QVERIFY(!page.displayWidget->live);
    QCOMPARE(page.displayWidget->captionLabel->text(), QString("IMG_1"));
    QCOMPARE(page.displayWidget->imagePath, folder() + "/IMG_1.jpg");
    // The picture is read off the window's thread: the view shows at once, without it,
    // and takes no drawing until it is there.
    const auto tools = page.displayWidget->measureBar->findChildren<QPushButton*>();
    const auto anyToolOn = [&tools] {
        return std::any_of(tools.cbegin(), tools.cend(), [](QPushButton* b) { return b->isEnabled(); });
    };
    QVERIFY(page.displayWidget->imageWidget->image.isNull());
    QVERIFY(!anyToolOn());
    QVERIFY(!page.displayWidget->imageWidget->measureWidget->isEnabled());
    // The size of jpeg's default image: the decoded picture has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(page.displayWidget->imageWidget->image.size(), QSize(320, 240), LmTestTime::ms(10000));
    // The tool bar is on: a tool other than undo and redo can be chosen.
    QVERIFY(anyToolOn());
    QVERIFY(page.displayWidget->imageWidget->measureWidget->isEnabled());
    // A QPointer becomes null once the widget is deleted, so it can watch the view after the page
    // drops it.
    QPointer<QWidget> view = page.displayWidget;
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    // The page forgets its view as soon as BACK is clicked.
    QVERIFY(!page.displayWidget);
    QVERIFY(page.rightBtn->isHidden());
    QCOMPARE(page.stackWidget->currentWidget(), page.thumbWidget);
    // Deferred deletes are flushed so the next check also covers a view removed with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!view);
}

// BACK while a large picture is still read, then another picture: the view shows the
// second one, never the first.
void tst_LmLibraryWidget::openAnotherWhileReading()
{
    // A 4000 x 3000 picture keeps the opener busy long enough to press BACK during the read.
    writeFile(folder() + "/IMG_1.jpg", jpeg(Qt::blue, QSize(4000, 3000)));
    writeFile(folder() + "/IMG_2.jpg", jpeg(Qt::green, QSize(300, 200)));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The files have no ages set, so the tiles are found by name, not by position.
    const int large = names(page.fileList).indexOf("IMG_1");
    const int small = names(page.fileList).indexOf("IMG_2");
    QVERIFY(large >= 0 && small >= 0);
    QTest::mouseClick(itemAt(page, large)->thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(page.opener->isBusy());
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    // BACK ends the pending read at once.
    QVERIFY(!page.opener->isBusy());
    QTest::mouseClick(itemAt(page, small)->thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(page.displayWidget);
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(20000));
    QCOMPARE(page.displayWidget->imagePath, folder() + "/IMG_2.jpg");
    QCOMPARE(page.displayWidget->imageWidget->image.size(), QSize(300, 200));
    // Green above 200 shows the second picture, not the blue first one.
    QVERIFY(QColor(page.displayWidget->imageWidget->image.pixel(10, 10)).green() > 200);
    QVERIFY(page.displayWidget->imageWidget->measureWidget->isEnabled());
}

// A page deleted while its picture is read (the child leaves the tab) goes quietly; the
// next page opens pictures as ever.
void tst_LmLibraryWidget::leavePageWhileReading()
{
    writeFile(folder() + "/IMG_1.jpg", jpeg(Qt::blue, QSize(4000, 3000)));
    // Twice over: a page opens the large picture and is destroyed while the read is still running.
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_unique<LmLibraryWidget>(nullptr);
        QVERIFY(listed(*page));
        // Calling the slot directly opens the first item without showing the page.
        page->onLibraryItemClicked(0);
        QVERIFY(page->displayWidget);
        QVERIFY(page->opener->isBusy());
    }
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.onLibraryItemClicked(0);
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(30000));
    // The last page reads the large picture in full.
    QCOMPARE(page.displayWidget->imageWidget->image.size(), QSize(4000, 3000));
}

// A picture saved over from the picture view shows its new look once back in the grid.
void tst_LmLibraryWidget::refreshAfterOverwrite()
{
    const QString path = folder() + "/IMG_1.jpg";
    writeFile(path, jpeg(Qt::blue));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    LmThumbImage* tile = itemAt(page, 0)->thumbImage;
    // The side strip shows the same picture, so both views are checked after the overwrite.
    auto* side = static_cast<LmThumbImage*>(page.thumbWidget->sideStrip->widgetAt(0));
    QCOMPARE(QColor(tile->image.pixel(10, 10)).blue() > 200, true);
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(page.displayWidget);
    // The picture is rewritten on disk while the view is open, and the grid is not told.
    writeFile(path, jpeg(Qt::green, QSize(400, 300)));
    setAge(path, -5);
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    // Both the tile and the side strip must now show green, not the old blue.
    for (LmThumbImage* shown : QList<LmThumbImage*>{tile, side}) {
        const QColor colour(shown->image.pixel(10, 10));
        QVERIFY2(colour.green() > 200 && colour.blue() < 60, qPrintable(colour.name()));
    }
}

void tst_LmLibraryWidget::deleteFirst()
{
    for (int i = 0; i < 10; ++i) {
        // Hues 0 to 270 give each file its own colour. Ages from 1000 down to 910 put IMG_9 first.
        writeFile(folder() + QString("/IMG_%1.jpg").arg(i), jpeg(QColor::fromHsv(i * 30, 200, 200)));
        setAge(folder() + QString("/IMG_%1.jpg").arg(i), 1000 - i * 10);
    }
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    QCOMPARE(page.fileList.first().name, QString("IMG_9"));
    itemAt(page, 0)->thumbImage->removeBtn->click();
    // The file leaves the folder as soon as the button is clicked.
    QVERIFY(!QFileInfo::exists(folder() + "/IMG_9.jpg"));
    // Into the trash, whole.
    QFile trashed(m_home.path() + "/.local/share/Trash/files/IMG_9.jpg");
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    // The trashed bytes are compared with a fresh encoding of the same colour and size.
    QCOMPARE(trashed.readAll(), jpeg(QColor::fromHsv(9 * 30, 200, 200)));
    QCOMPARE(names(page.fileList), QStringList({"IMG_8", "IMG_7", "IMG_6", "IMG_5", "IMG_4", "IMG_3",
                                                 "IMG_2", "IMG_1", "IMG_0"}));
    QCOMPARE(page.thumbWidget->itemCount, 9);
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 9);
    // Removed tiles may go with deleteLater, so deferred deletes are flushed before checking which
    // tile now comes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The grid and the list still agree: the item now first is the list's first.
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("IMG_8"));
    QCOMPARE(page.thumbWidget->itemInfos.at(7).path, page.fileList.at(7).path);
}

void tst_LmLibraryWidget::deleteKept()
{
    writeFile(folder() + "/IMG_1.jpg", jpeg(Qt::red));
    writeFile(folder() + "/IMG_2.jpg", jpeg(Qt::green));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    // Replaced behind the page's back by something a delete cannot take.
    const QString first = page.fileList.first().path;
    // A folder with content replaces the listed file after listing, so the page still holds its
    // record.
    QVERIFY(QFile::remove(first));
    QVERIFY(QDir().mkpath(first + "/inner"));
    QSignalSpy removed(page.thumbWidget, &LmThumbWidget::thumbRemoved);
    itemAt(page, 0)->thumbImage->removeBtn->click();
    // The page emits thumbRemoved only for a removal that took place. Here the list, the grid and
    // the folder all stay as they were.
    QCOMPARE(removed.size(), 0);
    QCOMPARE(page.fileList.size(), 2);
    QCOMPARE(page.thumbWidget->itemCount, 2);
    QVERIFY(QFileInfo(first).isDir());
}

void tst_LmLibraryWidget::removalOutcomeShown_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("tileNotice"); // text id under the kept tile, or empty
    QTest::addColumn<QString>("pageNotice"); // text id above the pages, or empty
    // setup names what the test spoils first: nothing; the trash's info folder replaced by a file;
    // the picture replaced by a folder; or a read-only volume with only the picture folder
    // writable.
    QTest::newRow("into the trash") << "" << true << "" << "";
    QTest::newRow("trash damaged") << "info a file" << false << "id_remove_trash_failed" << "";
    QTest::newRow("a folder in its place") << "folder" << false << "id_remove_failed" << "";
    // The picture is gone even without a trash, and the page notice says it was deleted for good.
    QTest::newRow("no trash on its volume") << "read-only top" << true << "" << "id_remove_deleted";
}

// What became of a removed picture is on the page, not only in the log, until the next
// thing done in the grid.
void tst_LmLibraryWidget::removalOutcomeShown()
{
    QFETCH(QString, setup);
    QFETCH(bool, removed);
    QFETCH(QString, tileNotice);
    QFETCH(QString, pageNotice);
    TestMount mount;
    const QString info = m_home.path() + "/.local/share/Trash/info";
    // A tmpfs over Documents puts the picture folder on a volume of its own. The folder is made
    // again on the fresh tmpfs.
    if (setup == "read-only top") {
        if (!m_mounts)
            QSKIP("needs mounts of the test's own (root)");
        QVERIFY(mount.tmpfs(m_home.path() + "/Documents", "size=4m"));
        QVERIFY(QDir().mkpath(folder()));
    }
    for (int i = 0; i < 10; ++i) {
        writeFile(folder() + QString("/IMG_%1.jpg").arg(i), jpeg(QColor::fromHsv(i * 30, 200, 200)));
        setAge(folder() + QString("/IMG_%1.jpg").arg(i), 1000 - i * 10);
    }
    if (setup == "read-only top") {
        // Pupils may write only into the picture folder: no trash can be made on the volume.
        QVERIFY(mount.bind(folder()));
        QVERIFY(TestMount::remountReadOnly(m_home.path() + "/Documents"));
    } else if (setup == "info a file") {
        // A plain file where the trash expects its info folder.
        QDir(info).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path() + "/.local/share/Trash"));
        writeFile(info, "not a folder");
    }
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString path = page.fileList.first().path;
    // Replaced after listing, so the page still holds a record for this path.
    if (setup == "folder") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + "/inner"));
    }
    const QString caption = itemAt(page, 0)->thumbLabel->label->text();
    const QString next = itemAt(page, 1)->thumbLabel->label->text();
    if (!setup.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept|deleted for good|could not be deleted"));
    itemAt(page, 0)->thumbImage->removeBtn->click();
    // The trash is repaired right after the click, so later tests get one that works.
    if (setup == "info a file")
        QFile::remove(info);
    QCOMPARE(page.fileList.size(), removed ? 9 : 10);
    QCOMPARE(QFileInfo::exists(path), !removed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const MapLoader& texts = MapLoader::instance();
    LmThumbLabel* first = itemAt(page, 0)->thumbLabel;
    // With a tile notice, the first caption shows that text. Otherwise it shows the next picture's
    // name if the first one was removed, or its own unchanged name if it was kept.
    QCOMPARE(first->label->text(), tileNotice.isEmpty() ? (removed ? next : caption) : texts.value(tileNotice.toLatin1().constData()));
    QLabel* notice = page.thumbWidget->pageNotice;
    // notice may be null. It must be visible exactly when a page notice is expected.
    QCOMPARE(notice && notice->isVisible(), !pageNotice.isEmpty());
    if (!pageNotice.isEmpty())
        QCOMPARE(notice->text(), texts.value(pageNotice.toLatin1().constData()));
    // A page turn is the next thing done: the page says nothing more.
    page.thumbWidget->nextPageBtn->click();
    QVERIFY(!notice || !notice->isVisible());
    QVERIFY(!first->noticeShown());
}

void tst_LmLibraryWidget::renameToLeaf()
{
    // The rename keeps the .JPG suffix and replaces only the name before it.
    writeFile(folder() + "/IMG_20240101120000.JPG", jpeg(Qt::green));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    renameByKeyboard(itemAt(page, 0), "leaf");
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList("leaf.JPG"));
    QCOMPARE(page.fileList.first().path, folder() + "/leaf.JPG");
    QCOMPARE(page.fileList.first().name, QString("leaf"));
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("leaf"));
    // Later work follows the new name.
    itemAt(page, 0)->thumbImage->removeBtn->click();
    QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// The typed name is the record's name, dots and all, and the next rename exchanges
// exactly that name, keeping the suffix.
void tst_LmLibraryWidget::renameWithDots()
{
    writeFile(folder() + "/IMG_20240101120000.JPG", jpeg(Qt::green));
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    renameByKeyboard(itemAt(page, 0), "leaf.v2");
    // The suffix is appended after all of the typed name, dots included.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList("leaf.v2.JPG"));
    QCOMPARE(page.fileList.first().name, QString("leaf.v2"));
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("leaf.v2"));
    // The second rename replaces "leaf.v2" as a whole, giving stem.JPG.
    renameByKeyboard(itemAt(page, 0), "stem");
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList("stem.JPG"));
    QCOMPARE(page.fileList.first().path, folder() + "/stem.JPG");
    QCOMPARE(itemAt(page, 0)->thumbLabel->label->text(), QString("stem"));
}

void tst_LmLibraryWidget::refusedRename_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // text id of what the caption says meanwhile
    // Each row names a caption text that must be refused, with the id of the text shown instead.
    // "leaf" clashes with leaf.JPG in the same folder.
    QTest::newRow("up and out") << "../x" << "id_rename_not_allowed";
    QTest::newRow("into a folder") << "a/b" << "id_rename_not_allowed";
    QTest::newRow("empty") << "" << "id_rename_not_allowed";
    QTest::newRow("only blanks") << "   " << "id_rename_not_allowed";
    QTest::newRow("dot") << "." << "id_rename_not_allowed";
    QTest::newRow("dot dot") << ".." << "id_rename_not_allowed";
    QTest::newRow("hidden") << ".hidden" << "id_rename_not_allowed";
    QTest::newRow("another picture's name") << "leaf" << "id_rename_in_use";
}

void tst_LmLibraryWidget::refusedRename()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    writeFile(folder() + "/IMG_1.JPG", jpeg(Qt::green));
    writeFile(folder() + "/leaf.JPG", jpeg(Qt::red));
    // leaf.JPG is given an age and IMG_1 is not, and the test expects IMG_1 first.
    setAge(folder() + "/leaf.JPG", 100);
    const auto before = snapshot(folder());
    // The Documents snapshot would show a name such as "../x" escaping the picture folder.
    const auto documents = snapshot(m_home.path() + "/Documents");
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.fileList.first().name, QString("IMG_1"));
    renameByKeyboard(itemAt(page, 0), name);
    QCOMPARE(snapshot(folder()), before);
    QCOMPARE(snapshot(m_home.path() + "/Documents"), documents);
    // The caption says why, in place of the name, until the next thing done.
    const QString why = MapLoader::instance().value(reason.toLatin1().constData());
    QVERIFY(!why.isEmpty());
    LmThumbLabel* caption = itemAt(page, 0)->thumbLabel;
    QCOMPARE(caption->label->text(), why);
    // The next double click counts as the next thing done: the editor offers the real name again
    // and the reason leaves the caption.
    QTest::mouseDClick(caption, Qt::LeftButton);
    QCOMPARE(caption->lineEdit->text(), QString("IMG_1"));
    QCOMPARE(caption->label->text(), QString("IMG_1"));
    // Committing the unchanged name leaves the name and the path as they were.
    QTest::keyClick(caption->lineEdit, Qt::Key_Return);
    QCOMPARE(caption->label->text(), QString("IMG_1"));
    QCOMPARE(page.fileList.first().name, QString("IMG_1"));
    QCOMPARE(page.fileList.first().path, folder() + "/IMG_1.JPG");
    // And the picture is still opened and deleted under its own name.
    itemAt(page, 0)->thumbImage->removeBtn->click();
    QVERIFY(!QFileInfo::exists(folder() + "/IMG_1.JPG"));
    QVERIFY(QFileInfo::exists(folder() + "/leaf.JPG"));
}

// Whatever lands in the folder: the page opens, shows what it can, and survives.
void tst_LmLibraryWidget::hostileFolder()
{
    const QString f = folder();
    // An empty file, text under .png, and JPEGs cut short, one after a third of its bytes and one
    // after 40 bytes.
    writeFile(f + "/empty.jpg", QByteArray());
    writeFile(f + "/words.png", "just some words, no picture");
    const QByteArray good = jpeg(Qt::yellow, QSize(640, 480));
    writeFile(f + "/cut.jpg", good.left(good.size() / 3));
    writeFile(f + "/cut_header.jpg", good.left(40));
    // A PNG header claiming 60000 x 60000 pixels.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29);
    png += QByteArray("\0\0\0\0", 4);
    writeFile(f + "/huge.png", png);
    // A named pipe, a folder and a dangling symbolic link, all named like pictures.
    QCOMPARE(::mkfifo(QFile::encodeName(f + "/pipe.jpg").constData(), 0600), 0);
    QVERIFY(QDir(f).mkdir("folder.jpg"));
    QVERIFY(QFile::link(f + "/nowhere.jpg", f + "/dangling.jpg"));
    writeFile(f + "/name with spaces.jpg", good);
    // Non-ASCII characters and a newline inside file names.
    writeFile(f + QString::fromUtf8("/Zwiebelhäutchen_月.jpg"), good);
    writeFile(f + "/new\nline.jpg", good);
    // Another format under a picture's name, and other formats the Exif library parses.
    QImage gif(100, 60, QImage::Format_Indexed8);
    gif.setColorCount(2);
    gif.setColor(0, qRgb(255, 0, 0));
    gif.setColor(1, qRgb(0, 0, 255));
    gif.fill(0);
    // Falls back to BMP when no GIF writer is available. Either way the .jpg name does not match
    // the content.
    QVERIFY(gif.save(f + "/really_gif.jpg", "GIF") || gif.save(f + "/really_gif.jpg", "BMP"));
    writeFile(f + "/psd.jpg", QByteArray("8BPS\0\x01\0\0\0\0\0\0\0\x03\xff\xff\xff\xff", 18) + QByteArray(200, '\xff'));
    writeFile(f + "/riff.png", QByteArray("RIFF\xff\xff\xff\x7fWEBPVP8X", 16) + QByteArray(64, '\xee'));
    writeFile(f + "/tiff.tiff", QByteArray("II*\0\x08\0\0\0\xff\xff", 10) + QByteArray(64, '\x01'));
    writeFile(f + "/jpeg_exif_junk.jpg",
              QByteArray("\xff\xd8\xff\xe1\xff\xf0" "Exif\0\0II*\0\x08\0\0\0\xff\xff", 22) + QByteArray(300, '\x07'));

    // The time bound covers building, listing and showing the page.
    QElapsedTimer timer;
    timer.start();
    LmLibraryWidget page(nullptr);
    QVERIFY(listed(page));
    page.resize(1800, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(timer.elapsed() < LmTestTime::ms(20000));

    QStringList listed = names(page.fileList);
    listed.sort();
    QStringList expected{"cut", "cut_header", "empty", "huge", "jpeg_exif_junk", "name with spaces",
                         "new\nline", "psd", "really_gif", "riff", "tiff", "words",
                         QString::fromUtf8("Zwiebelhäutchen_月")};
    expected.sort();
    // Pipe, folder and dangling link are absent. Every regular file is listed, whatever it holds,
    // .tiff included.
    QCOMPARE(listed, expected);
    // Every page shown, every item painted.
    for (int p = 0; p < page.thumbWidget->pageCount(); ++p) {
        // Grabbing each page paints every tile on it.
        page.thumbWidget->setPageIndex(p);
        QVERIFY(!page.grab().isNull());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    int pictures = 0;
    for (int i = 0; i < page.thumbWidget->itemCount; ++i) {
        auto* item = itemAt(page, i);
        QVERIFY(item);
        const QString name = page.fileList.at(i).name;
        if (!item->thumbImage->image.isNull())
            ++pictures;
        // These three must yield no thumbnail. The spaced, the newline and the mislabelled GIF
        // files must yield one.
        if (name == "huge" || name == "empty" || name == "words")
            QVERIFY2(item->thumbImage->image.isNull(), qPrintable(name));
        if (name == "name with spaces" || name == "really_gif" || name.startsWith("new"))
            QVERIFY2(!item->thumbImage->image.isNull(), qPrintable(name));
    }
    // At least four thumbnails decoded, counting those three.
    QVERIFY(pictures >= 4);
    // Opening each one in turn works or shows an empty picture.
    for (int i = 0; i < page.thumbWidget->itemCount; ++i) {
        // Each item is opened by index, left to read until the opener is idle, then closed with
        // the right button.
        page.onLibraryItemClicked(i);
        QVERIFY(page.displayWidget);
        QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(10000));
        // The tools are on whatever the picture gave, as for a picture that shows.
        QVERIFY(page.displayWidget->imageWidget->measureWidget->isEnabled());
        page.onRightBtnClicked();
    }
    // Odd names rename and delete like any other.
    const int spaced = names(page.fileList).indexOf("name with spaces");
    // The slot is called directly. The .jpg suffix is kept under the new name.
    page.onLibraryItemRenamed(spaced, QString::fromUtf8("mit Leerzeichen ü"));
    QVERIFY(QFileInfo::exists(f + QString::fromUtf8("/mit Leerzeichen ü.jpg")));
    const int newline = names(page.fileList).indexOf("new\nline");
    itemAt(page, newline)->thumbImage->removeBtn->click();
    QVERIFY(!QFileInfo::exists(f + "/new\nline.jpg"));
    // The things that are no pictures are still there, untouched.
    QVERIFY(QFileInfo(f + "/folder.jpg").isDir());
    QVERIFY(QFileInfo(f + "/dangling.jpg").isSymLink());
    QVERIFY(QFileInfo::exists(f + "/pipe.jpg"));
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_LmLibraryWidget)
#include "tst_lmlibrarywidget.moc"
