/*
 * Exercises LmThumbWidget, a paged grid of LmThumbItem tiles, each an LmThumbImage above an
 * LmThumbLabel caption, with a side strip of square thumbnails and previous and next page buttons.
 * Items are added with addItem and pages are shown with setPageIndex. Pages are built only when
 * shown and far ones are let go, so thumbItems holds null for items on pages not built. Pictures
 * are read on worker threads through the grid's loader and land via the event loop, hence the
 * waits on thumbnailsPending. Removing a tile emits thumbRemoved and moves later items forward
 * across pages.
 */
#include "picture/lmthumbwidget.h"

#include "core/globals.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumblabel.h"
#include "tests/testtime.h"
#include "widgets/lmheldkeyfilter.h"
#include "widgets/lmlistwidget.h"
#include "widgets/lmtablewidget.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <algorithm>

namespace {

// Reading runs on worker threads, slow under the sanitizers on a busy machine.
constexpr int kReadTimeout = 60000;

// count PNGs of one colour each, hue i * hueStep.
QStringList writePictures(const QTemporaryDir& dir, const QString& prefix, int count, const QSize& size,
                          int hueStep, int saturation)
{
    // Any save failing returns an empty list, which initTestCase's size checks catch.
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * hueStep, saturation, saturation));
        const QString path = dir.filePath(QString("%1%2.png").arg(prefix).arg(i));
        if (!image.save(path))
            return QStringList();
        paths << path;
    }
    return paths;
}

int filled(const LmListWidget* page)
{
    // Counts a page's items from the row and column of its last filled cell: row 1, column 3 in
    // four columns gives 1 * 4 + 3 + 1 = 8.
    return page->curRow * page->columnCount() + page->curCol + 1;
}

LmThumbItem* itemAt(LmThumbWidget& grid, int index)
{
    // value() yields null for an index out of range and for an item whose page is not built, so
    // callers check before use.
    return static_cast<LmThumbItem*>(grid.thumbItems.value(index));
}

} // namespace

class tst_LmThumbWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyGrid();
    void removal_data();
    void removal();
    void sideClick();
    void sideColumnReachesEveryItem();
    void readOnly();
    void rename();
    void deleteKey();
    void heldDeleteKey_data();
    void heldDeleteKey();
    void refusedRemoval();
    void removeOutsideIgnored_data();
    void removeOutsideIgnored();
    void reflowIntoBuiltPage();
    void itemsAfterShown();
    void eachPictureReadOnce();
    void farPagesLetGo();
    void workWhileReading();

private:
    void fill(LmThumbWidget& grid, int count);
    QTemporaryDir m_dir;
    QStringList m_files;
    // Pictures big enough to be still reading while the test acts.
    QStringList m_large;
};

void tst_LmThumbWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    // The small pictures read quickly for most tests. The large ones use hue steps of 15 at full
    // saturation, so workWhileReading can tell each tile's file by its colour.
    m_files = writePictures(m_dir, "pic", 20, QSize(64, 48), 17, 200);
    m_large = writePictures(m_dir, "large", 24, QSize(1600, 1200), 15, 255);
    QCOMPARE(m_files.size(), 20);
    QCOMPARE(m_large.size(), 24);
}

void tst_LmThumbWidget::fill(LmThumbWidget& grid, int count)
{
    // Two rows of four gives eight items a page, which every expected count below assumes.
    grid.setPageSize(2, 4);
    for (int i = 0; i < count; ++i)
        grid.addItem(tagLM_FInfo{m_files.at(i), QString("pic%1").arg(i)});
    grid.setPageIndex(0);
}

namespace {

QStringList captions(LmThumbWidget& grid, int page)
{
    QStringList out;
    LmListWidget* list = grid.pages.at(page);
    // Walks the cells up to the last filled one, row by row across grid.cols columns. Each cell's
    // layout holds its tile as the first item.
    for (int i = 0; i <= list->curRow * list->columnCount() + list->curCol; ++i) {
        QLayoutItem* item = list->cellWidget(i / grid.cols, i % grid.cols)->layout()->itemAt(0);
        out << static_cast<LmThumbItem*>(item->widget())->thumbLabel->label->text();
    }
    return out;
}

QStringList picNames(int first, int end)
{
    QStringList out;
    for (int i = first; i < end; ++i)
        out << QString("pic%1").arg(i);
    return out;
}

// One event of the Delete key as the window system hands it to the window; stamp is
// the window system's time of it (0 for none).
void sendDelete(QWidget* w, QEvent::Type type, bool repeat, ulong stamp = 0)
{
    // Sent to the window handle rather than to a widget, so it enters the application the way a
    // key from the window system does.
    QKeyEvent event(type, Qt::Key_Delete, Qt::NoModifier, QString(), repeat);
    event.setTimestamp(stamp);
    QApplication::sendEvent(w->windowHandle(), &event);
}

// Long enough up for the next press to be a new one.
void letKeyUp()
{
    // 50 ms past the filter's release time, as a margin for timer slack.
    QTest::qWait(LmHeldKeyFilter::upTimeMs() + 50);
}

void hover(LmThumbImage* image)
{
    QTest::mouseMove(image, QPoint(20, 20));
    // mouseMove alone need not give the tile an Enter event, so one is sent and underMouse is
    // awaited.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(image, &enter);
    QTRY_VERIFY_WITH_TIMEOUT(image->underMouse(), LmTestTime::ms(5000));
}

} // namespace

void tst_LmThumbWidget::emptyGrid()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 0);
    // With no items no page is built and currentPage stays -1. Both buttons stay enabled, but
    // clicking them moves nothing.
    QCOMPARE(grid.pageCount(), 0);
    QCOMPARE(grid.pageStack->count(), 0);
    QVERIFY(grid.prevPageBtn->isEnabled());
    QVERIFY(grid.nextPageBtn->isEnabled());
    grid.nextPageBtn->click();
    grid.prevPageBtn->click();
    QCOMPARE(grid.currentPage(), -1);
}

void tst_LmThumbWidget::removal_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QList<int>>("perPage");
    QTest::addColumn<int>("shownAfter");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QStringList>("firstPage");
    // Each row gives the item count, the page shown before removing, the removed index, the items
    // per page, the page shown after, and whether previous and next are enabled. For example,
    // removing item 9 of 17 while page 1 shows leaves two full pages, with page 1 still shown and
    // only previous enabled.
    QTest::newRow("9, item 3 from page 0") << 9 << 0 << 3 << QList<int>{8} << 0 << false << false
                                           << QStringList{"pic0", "pic1", "pic2", "pic4", "pic5", "pic6", "pic7", "pic8"};
    QTest::newRow("9, item 8 from page 1") << 9 << 1 << 8 << QList<int>{8} << 0 << false << false
                                           << QStringList{"pic0", "pic1", "pic2", "pic3", "pic4", "pic5", "pic6", "pic7"};
    QTest::newRow("1, the only item") << 1 << 0 << 0 << QList<int>{0} << 0 << false << false << QStringList{};
    QTest::newRow("17, item 0 from page 0") << 17 << 0 << 0 << QList<int>{8, 8} << 0 << false << true
                                            << QStringList{"pic1", "pic2", "pic3", "pic4", "pic5", "pic6", "pic7", "pic8"};
    QTest::newRow("17, item 9 from page 1") << 17 << 1 << 9 << QList<int>{8, 8} << 1 << true << false
                                            << QStringList{"pic0", "pic1", "pic2", "pic3", "pic4", "pic5", "pic6", "pic7"};
    QTest::newRow("12, item 2 from page 0") << 12 << 0 << 2 << QList<int>{8, 3} << 0 << false << true
                                            << QStringList{"pic0", "pic1", "pic3", "pic4", "pic5", "pic6", "pic7", "pic8"};
}

void tst_LmThumbWidget::removal()
{
    QFETCH(int, items);
    QFETCH(int, shown);
    QFETCH(int, removed);
    QFETCH(QList<int>, perPage);
    QFETCH(int, shownAfter);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    QFETCH(QStringList, firstPage);

    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, items);
    // Eight to a page, rounded up: 9 items make 2 pages and 17 make 3.
    QCOMPARE(grid.pageCount(), (items + 7) / 8);
    QVERIFY(!grid.prevPageBtn->isEnabled());
    QCOMPARE(grid.nextPageBtn->isEnabled(), items > 8);
    for (int i = 0; i < shown; ++i)
        grid.nextPageBtn->click();
    QCOMPARE(grid.currentPage(), shown);
    // The side strip starts with at most 16 rows and makes more only when scrolled.
    QCOMPARE(grid.sideStrip->rowCount(), qMin(items, 16));
    // Reads finish first, so the side thumbnails compared at the end carry their pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!grid.thumbnailsPending(), LmTestTime::ms(kReadTimeout));

    QSignalSpy removedSpy(&grid, &LmThumbWidget::thumbRemoved);
    QPointer<LmThumbItem> item = itemAt(grid, removed);
    QVERIFY(item);
    item->thumbImage->removeBtn->click();
    QCOMPARE(removedSpy.size(), 1);
    QCOMPARE(removedSpy.at(0).at(0).toInt(), removed);
    // Deleted after its own click, not inside it.
    QVERIFY(item);
    // Only flushing the deferred deletes frees the tile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!item);

    QCOMPARE(grid.itemCount, items - 1);
    QCOMPARE(grid.pageCount(), perPage.size());
    QCOMPARE(grid.currentPage(), shownAfter);
    QCOMPARE(grid.prevPageBtn->isEnabled(), prev);
    QCOMPARE(grid.nextPageBtn->isEnabled(), next);
    QCOMPARE(grid.sideStrip->rowCount(), qMin(items - 1, 16));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Pages are built up to the one that was shown, so the stack holds shown + 1 of them unless
    // the removal dropped the last page.
    QCOMPARE(grid.pageStack->count(), grid.pageCount() > shown ? shown + 1 : grid.pageCount());

    // Every page, visited now, holds its share in index order.
    QStringList shownFirst;
    for (int p = 0; p < grid.pageCount(); ++p) {
        // Showing each page builds it, which lets filled() count its cells.
        grid.setPageIndex(p);
        QCOMPARE(filled(grid.pages.at(p)), perPage.at(p));
    }
    for (int i = 0; i < qMin(8, grid.itemCount); ++i) {
        QVERIFY(itemAt(grid, i));
        shownFirst << itemAt(grid, i)->thumbLabel->label->text();
        QCOMPARE(grid.pages.at(0)->cellWidget(i / 4, i % 4)->layout()->itemAt(0)->widget(), itemAt(grid, i));
    }
    QCOMPARE(shownFirst, firstPage);
    QTRY_VERIFY_WITH_TIMEOUT(!grid.thumbnailsPending(), LmTestTime::ms(kReadTimeout));
    for (int i = 0; i < grid.sideStrip->rowCount(); ++i) {
        const auto* side = static_cast<LmThumbImage*>(grid.sideStrip->widgetAt(i));
        // A side row whose item has no built tile is compared with itself, so it always passes.
        QCOMPARE(side->image, itemAt(grid, i) ? itemAt(grid, i)->thumbImage->image : side->image);
    }
}

void tst_LmThumbWidget::sideClick()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 12);
    grid.resize(1400, 900);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(&grid, &LmThumbWidget::thumbClicked);
    // widgetAt gives the side row's LmThumbImage widget.
    auto* fifth = grid.sideStrip->widgetAt(4);
    QVERIFY(fifth);
    QTest::mouseClick(fifth, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 4);
    QCOMPARE(grid.currentPage(), 0);

    // The side row of an item on a page not shown yet leads to it too.
    QTest::mouseClick(grid.sideStrip->widgetAt(10), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.at(1).at(0).toInt(), 10);
    QTest::mouseClick(itemAt(grid, 2)->thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.at(2).at(0).toInt(), 2);
    // A side thumbnail is the picture cropped to its square.
    const auto* side = static_cast<LmThumbImage*>(fifth);
    QVERIFY(!side->keepAspect);
    QCOMPARE(side->size(), QSize(120, 120));
    // The side tile holds the whole thumbnail, 216 pixels wide, not a square copy of it.
    QTRY_COMPARE_WITH_TIMEOUT(side->image.width(), 216, LmTestTime::ms(kReadTimeout));
}

// The side column makes its rows as it is scrolled down to them, until every picture
// has its row.
void tst_LmThumbWidget::sideColumnReachesEveryItem()
{
    const int count = 45;
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    grid.setPageSize(2, 4);
    for (int i = 0; i < count; ++i)
        grid.addItem(tagLM_FInfo{m_files.at(i % m_files.size()), QString("pic%1").arg(i)});
    grid.setPageIndex(0);
    grid.resize(1400, 900);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Fewer rows than items at first shows that rows are made lazily.
    QVERIFY(grid.sideStrip->rowCount() < count);
    QScrollBar* bar = grid.sideStrip->verticalScrollBar();
    // Each pass scrolls to the bottom and lets the strip react. Capping the passes at count stops
    // the loop if the strip stops growing.
    for (int tries = 0; tries < count && grid.sideStrip->rowCount() < count; ++tries) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid.sideStrip->rowCount(), count);
    QSignalSpy clicked(&grid, &LmThumbWidget::thumbClicked);
    auto* last = static_cast<LmThumbImage*>(grid.sideStrip->widgetAt(count - 1));
    QVERIFY(last);
    // Rows made late still get their pictures read.
    QTRY_VERIFY_WITH_TIMEOUT(!last->image.isNull(), LmTestTime::ms(kReadTimeout));
    QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), count - 1);
    // Index 44 lies on page 5, yet the shown page stays 0.
    QCOMPARE(grid.currentPage(), 0);
}

void tst_LmThumbWidget::readOnly()
{
    LmThumbWidget grid(false, "SAMPLE LIBRARY", nullptr);
    fill(grid, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    LmThumbItem* item = itemAt(grid, 0);
    // Built with false, the grid makes tiles that are neither removable nor editable.
    QVERIFY(!item->thumbImage->removable);
    QVERIFY(!item->thumbLabel->editable);
    QTest::mouseMove(item->thumbImage);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(item->thumbImage, &enter);
    QVERIFY(item->thumbImage->removeBtn->isHidden());
    QTest::mouseDClick(item->thumbLabel, Qt::LeftButton);
    QVERIFY(item->thumbLabel->lineEdit->isHidden());
    // Delete goes to the window as in deleteKey, and nothing is removed.
    QTest::keyClick(grid.windowHandle(), Qt::Key_Delete);
    QCOMPARE(grid.itemCount, 3);
}

void tst_LmThumbWidget::rename()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy renamed(&grid, &LmThumbWidget::thumbRenamed);
    LmThumbItem* item = itemAt(grid, 1);
    QTest::mouseDClick(item->thumbLabel, Qt::LeftButton);
    QVERIFY(item->thumbLabel->lineEdit->isVisible());
    // Selecting all makes the typed text replace the old caption.
    item->thumbLabel->lineEdit->selectAll();
    QTest::keyClicks(item->thumbLabel->lineEdit, "leaf");
    QTest::keyClick(item->thumbLabel->lineEdit, Qt::Key_Return);
    QCOMPARE(renamed.size(), 1);
    QCOMPARE(renamed.at(0).at(0).toInt(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QString("leaf"));
    // The grid's own record follows the rename, not only the caption.
    QCOMPARE(grid.itemInfos.at(1).name, QString("leaf"));

    // setItemInfo pushes a name back into the tile's caption.
    grid.setItemInfo(1, tagLM_FInfo{m_files.at(1), "pic1"});
    QCOMPARE(item->thumbLabel->label->text(), QString("pic1"));
}

void tst_LmThumbWidget::deleteKey()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 5);
    grid.resize(1400, 900);
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    QSignalSpy removed(&grid, &LmThumbWidget::thumbRemoved);
    // With no tile hovered, Delete removes nothing.
    QTest::keyClick(grid.windowHandle(), Qt::Key_Delete);
    QCOMPARE(removed.size(), 0);
    LmThumbItem* item = itemAt(grid, 2);
    hover(item->thumbImage);
    // Backspace removes nothing, even over a hovered tile.
    QTest::keyClick(grid.windowHandle(), Qt::Key_Backspace);
    QCOMPARE(removed.size(), 0);
    // The wait makes the Delete below count as a new press.
    letKeyUp();
    QTest::keyClick(grid.windowHandle(), Qt::Key_Delete);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 2);
    QCOMPARE(grid.itemCount, 4);

    // While a caption is being renamed the key is the field's.
    letKeyUp();
    hover(itemAt(grid, 1)->thumbImage);
    LmThumbLabel* caption = itemAt(grid, 1)->thumbLabel;
    QTest::mouseDClick(caption, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(caption->lineEdit->hasFocus(), LmTestTime::ms(5000));
    // With the cursor at 0, Delete removes the character after it: pic1 becomes ic1, and no tile
    // goes.
    caption->lineEdit->setCursorPosition(0);
    hover(itemAt(grid, 1)->thumbImage);
    QTest::keyClick(grid.windowHandle(), Qt::Key_Delete);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(caption->lineEdit->text(), QString("ic1"));
}

void tst_LmThumbWidget::heldDeleteKey_data()
{
    QTest::addColumn<bool>("flagged");  // the repeats carry the toolkit's repeat flag
    QTest::addColumn<int>("stampGap");  // window system's ms from release to press, -1: no times
    QTest::addColumn<int>("handledGap"); // ms the program takes from the release to the press
    QTest::addColumn<int>("removals");

    // A release longer than the filter's time makes the following press a new one.
    const int up = LmHeldKeyFilter::upTimeMs() + 50;
    // Only releases longer than the filter's time, by the clock or by the stamps, make each press
    // count, and then all five remove a tile. In every other row the four later presses are taken
    // as the key still held, and only one tile goes.
    QTest::newRow("flagged repeats") << true << -1 << 0 << 1;
    QTest::newRow("unflagged pairs 30 ms apart") << false << 30 << 30 << 1;
    QTest::newRow("unflagged pairs without times, back to back") << false << -1 << 0 << 1;
    QTest::newRow("unflagged pairs at one time, handled late") << false << 0 << up << 1;
    QTest::newRow("unflagged pairs 30 ms apart by their times, handled at once") << false << 30 << 0 << 1;
    QTest::newRow("let up longer each time: every press") << false << -1 << up << 5;
    QTest::newRow("let up longer by their times, handled at once") << false << up << 0 << 5;
}

// Holding the key removes one picture, however long it is held and however the
// repeats are flagged; letting it up for long enough makes the next press a new one.
void tst_LmThumbWidget::heldDeleteKey()
{
    QFETCH(bool, flagged);
    QFETCH(int, stampGap);
    QFETCH(int, handledGap);
    QFETCH(int, removals);

    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 8);
    grid.resize(1400, 900);
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    QSignalSpy removed(&grid, &LmThumbWidget::thumbRemoved);
    letKeyUp();

    // A nonzero start time, since a stamp of 0 means no time at all.
    ulong stamp = stampGap < 0 ? 0 : 100000;
    hover(itemAt(grid, 1)->thumbImage);
    sendDelete(&grid, QEvent::KeyPress, false, stamp);
    QCOMPARE(removed.size(), 1);
    for (int i = 0; i < 4; ++i) {
        // The next tile has moved under the mouse while the key was down.
        hover(itemAt(grid, 1)->thumbImage);
        // Times advance only while stamps are used: each release comes 40 ms after its press, and
        // the next press comes stampGap after that.
        stamp += stamp ? 40 : 0;
        sendDelete(&grid, QEvent::KeyRelease, flagged, stamp);
        if (handledGap > 0)
            QTest::qWait(handledGap);
        stamp += stamp ? stampGap : 0;
        sendDelete(&grid, QEvent::KeyPress, flagged, stamp);
    }
    QCOMPARE(removed.size(), removals);
    QCOMPARE(grid.itemCount, 8 - removals);
}

void tst_LmThumbWidget::refusedRemoval()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 3);
    QList<int> asked;
    // acceptRemoval is asked with the index before anything changes. Returning false keeps the
    // item, its page cell and its side row.
    grid.acceptRemoval = [&](int index) {
        asked << index;
        return false;
    };
    QSignalSpy removed(&grid, &LmThumbWidget::thumbRemoved);
    itemAt(grid, 1)->thumbImage->removeBtn->click();
    QCOMPARE(asked, QList<int>{1});
    QCOMPARE(removed.size(), 0);
    QCOMPARE(grid.itemCount, 3);
    QCOMPARE(filled(grid.pages.at(0)), 3);
    QCOMPARE(grid.sideStrip->rowCount(), 3);
}

void tst_LmThumbWidget::removeOutsideIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("before the first") << -1;
    QTest::newRow("the count") << 9;
    QTest::newRow("beyond") << 12;
}

void tst_LmThumbWidget::removeOutsideIgnored()
{
    QFETCH(int, index);
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 9);
    // Indices below 0, equal to itemCount or beyond it change nothing.
    grid.removeItemAt(index);
    QCOMPARE(grid.itemCount, 9);
    QCOMPARE(grid.pageCount(), 2);
    QCOMPARE(grid.sideStrip->rowCount(), 9);
    QCOMPARE(captions(grid, 0), picNames(0, 8));
    grid.setPageIndex(1);
    QCOMPARE(captions(grid, 1), picNames(8, 9));
}

// A removal on page 0 while page 1 is built: page 1 passes its first item back and takes
// the first of page 2, which was never built.
void tst_LmThumbWidget::reflowIntoBuiltPage()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 17);
    // Visiting page 1 builds it; page 2 is never shown, so it stays unbuilt.
    grid.nextPageBtn->click();
    grid.prevPageBtn->click();
    QVERIFY(grid.pages.at(1));
    QVERIFY(!grid.pages.at(2));
    itemAt(grid, 3)->thumbImage->removeBtn->click();
    QCOMPARE(grid.pageCount(), 2);
    // Removing item 3 leaves 16 items. Page 0 takes pic8 from page 1, and page 1 takes pic16 from
    // page 2, which then goes away.
    QCOMPARE(captions(grid, 0), picNames(0, 3) + picNames(4, 9));
    QCOMPARE(captions(grid, 1), picNames(9, 17));
    QCOMPARE(grid.currentPage(), 0);
    QVERIFY(!grid.prevPageBtn->isEnabled());
    QVERIFY(grid.nextPageBtn->isEnabled());
}

// An owner that fills the grid over several turns: items added after the first page is
// shown land where a grid filled at once has them, and the page buttons follow.
void tst_LmThumbWidget::itemsAfterShown()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 4);
    QCOMPARE(grid.pageCount(), 1);
    QVERIFY(!grid.nextPageBtn->isEnabled());
    // Items added after setPageIndex(0) fill the shown page first and then make new pages: 18
    // items give 3.
    for (int i = 4; i < 18; ++i)
        grid.addItem(tagLM_FInfo{m_files.at(i), QString("pic%1").arg(i)});
    QCOMPARE(grid.pageCount(), 3);
    QCOMPARE(grid.currentPage(), 0);
    QVERIFY(!grid.prevPageBtn->isEnabled());
    QVERIFY(grid.nextPageBtn->isEnabled());
    QCOMPARE(captions(grid, 0), picNames(0, 8));
    // Here too the side strip stops at 16 rows.
    QCOMPARE(grid.sideStrip->rowCount(), 16);
    grid.nextPageBtn->click();
    QCOMPARE(captions(grid, 1), picNames(8, 16));
    QVERIFY(grid.prevPageBtn->isEnabled());
    QVERIFY(grid.nextPageBtn->isEnabled());
}

// The side column and the pages share one read of each picture.
void tst_LmThumbWidget::eachPictureReadOnce()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    fill(grid, 16);
    QCOMPARE(grid.sideStrip->rowCount(), 16);
    QTRY_VERIFY_WITH_TIMEOUT(!grid.thumbnailsPending(), LmTestTime::ms(kReadTimeout));
    // 16 reads for 16 items, even though the side strip and page 0 both show pictures.
    QCOMPARE(grid.loader->readCount(), 16);
    grid.nextPageBtn->click();
    // Known already: no empty tile in between.
    QVERIFY(!itemAt(grid, 8)->thumbImage->image.isNull());
    QVERIFY(!grid.thumbnailsPending());
    // Turning to page 1 starts no new read.
    QCOMPARE(grid.loader->readCount(), 16);
    QCOMPARE(itemAt(grid, 8)->thumbImage->image,
             static_cast<LmThumbImage*>(grid.sideStrip->widgetAt(8))->image);
}

// However many pages are visited, only those next to the shown one stay built.
void tst_LmThumbWidget::farPagesLetGo()
{
    LmThumbWidget grid(true, "MY LIBRARY", nullptr);
    grid.setPageSize(2, 4);
    // 60 items make 8 pages, the last holding 4.
    for (int i = 0; i < 60; ++i)
        grid.addItem(tagLM_FInfo{m_files.at(i % m_files.size()), QString("pic%1").arg(i)});
    grid.setPageIndex(0);
    for (int p = 1; p < grid.pageCount(); ++p) {
        grid.nextPageBtn->click();
        // Pages let go are deleted later; flushing lets the counts below see it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(grid.pageStack->count() <= 2 * LmThumbWidget::kKeptPages + 1);
        QVERIFY(std::count_if(grid.thumbItems.cbegin(), grid.thumbItems.cend(), [](QWidget* w) { return w; })
                <= (2 * LmThumbWidget::kKeptPages + 1) * 8);
    }
    // On the last page only it and the page before stay built here, giving 4 + 8 tiles.
    QCOMPARE(grid.findChildren<LmThumbItem*>().size(), 12);
    // A page let go is built again when it is shown.
    grid.setPageIndex(0);
    QCOMPARE(captions(grid, 0), picNames(0, 8));
    QCOMPARE(grid.currentPage(), 0);
}

// Removing, renaming, turning pages and closing the grid while pictures are still
// being read: every tile ends with its own picture, and nothing freed is touched.
void tst_LmThumbWidget::workWhileReading()
{
    auto* grid = new LmThumbWidget(true, "MY LIBRARY", nullptr);
    grid->setPageSize(2, 4);
    for (int i = 0; i < m_large.size(); ++i)
        grid->addItem(tagLM_FInfo{m_large.at(i), QString("large%1").arg(i)});
    grid->setPageIndex(0);
    grid->resize(1400, 900);
    grid->show();
    // Results come back through the event loop, which has not run yet.
    QVERIFY(grid->thumbnailsPending());
    QVERIFY(itemAt(*grid, 0)->thumbImage->image.isNull());

    // Removing item 0 shifts every later item back one, so item i now shows file i + 1.
    itemAt(*grid, 0)->thumbImage->removeBtn->click();
    LmThumbLabel* label = itemAt(*grid, 1)->thumbLabel;
    label->lineEdit->setText("renamed");
    // Calling onEditFinished directly commits the rename without a field to focus.
    label->onEditFinished();
    // Next, next, previous leaves page 1 shown, where item 9 is removed.
    grid->nextPageBtn->click();
    grid->nextPageBtn->click();
    grid->prevPageBtn->click();
    itemAt(*grid, 9)->thumbImage->removeBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!grid->thumbnailsPending(), LmTestTime::ms(kReadTimeout));
    // 24 files less two removals.
    QCOMPARE(grid->itemCount, 22);
    // Item i shows file i + 1 up to the second removal, file i + 2 after it.
    for (int i = 8; i < 16; ++i) {
        const QImage& image = itemAt(*grid, i)->thumbImage->image;
        QVERIFY2(!image.isNull(), qPrintable(QString::number(i)));
        // Item 8 shows file 9. From item 9 on, the file removed second is skipped, so item 9 shows
        // file 11.
        const int file = i < 9 ? i + 1 : i + 2;
        // Each file is filled with hue file * 15, so the pixel names the file.
        QCOMPARE(image.pixel(5, 5), QColor::fromHsv(file * 15, 255, 255).rgb());
    }
    grid->setPageIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(!grid->thumbnailsPending(), LmTestTime::ms(kReadTimeout));
    // Page 0, built again, shows file 1 at item 0.
    QCOMPARE(itemAt(*grid, 0)->thumbImage->image.pixel(5, 5), QColor::fromHsv(15, 255, 255).rgb());

    delete grid;

    // Closed with reading under way; what finishes later goes nowhere.
    grid = new LmThumbWidget(true, "MY LIBRARY", nullptr);
    grid->setPageSize(2, 4);
    for (int i = 0; i < m_large.size(); ++i)
        grid->addItem(tagLM_FInfo{m_large.at(i), QString("large%1").arg(i)});
    grid->setPageIndex(0);
    QVERIFY(grid->thumbnailsPending());
    // Once the first read is back, with the others still under way.
    const int queued = grid->loader->pendingCount();
    QTRY_VERIFY_WITH_TIMEOUT(grid->loader->pendingCount() < queued, LmTestTime::ms(kReadTimeout));
    delete grid;
    // The wait gives those late results time to arrive with nothing left to land on.
    QTest::qWait(500);
}

QTEST_MAIN(tst_LmThumbWidget)
#include "tst_lmthumbwidget.moc"
