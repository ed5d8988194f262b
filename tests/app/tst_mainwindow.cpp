/*
 * Drives a whole main window through its pages: the launch screen, the menu on a background page,
 * and a tab page showing one section page at a time. The tests check that widget sizes scale with
 * the factor the window is built with, that each tile opens its own section and the menu button
 * returns to the menu, and that pages which are left are destroyed. initTestCase prepares the
 * settings, the fonts and the age text once. init resets the global window ratio before every
 * test, so each constructor's write to it can be checked.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "app/mainwindow.h"
#include "widgets/lmbackgroundwidget.h"
#include "widgets/lmcontentwidget.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtabitem.h"
#include "widgets/lmtabwidget.h"
#include "tests/camera/cameratestsettings.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Returns the tab page's current section page, or null when its stack is empty or holds another
// kind of widget.
LmContentWidget* sectionPage(const MainWindow& w)
{
    return qobject_cast<LmContentWidget*>(w.tabPage->pageStack->currentWidget());
}
} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sizesFollowFactor_data();
    void sizesFollowFactor();
    void navigationThroughEveryTile();
    void tabsSwitchInsideTabPage();

private:
    // The camera tab stores the camera's settings when it closes.
    std::unique_ptr<QTemporaryDir> settingsDir;
};

// Gives the age label known text, so the menu's label can be compared with "Ages 8+".
void tst_MainWindow::initTestCase()
{
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    LmFont::instance().initFonts();
    MapLoader::instance().insert(QStringLiteral("id_age"), QStringLiteral("Ages 8+"), false);
}

void tst_MainWindow::init()
{
    // Without this reset, a ratio left by the previous test could make the check after
    // construction pass even if the constructor never set it.
    g_windowRatio = 1.0f;
}

void tst_MainWindow::sizesFollowFactor_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("people");
    QTest::addColumn<QSize>("menuCorner");
    QTest::addColumn<QSize>("tabCorner");
    QTest::addColumn<int>("tile");

    // int(n * factor) in single precision: 360 x 90 button, 460 x 75 logo, 480 and 800
    // squares, 360 tiles; the corner picture keeps the aspect of its previous size.
    QTest::newRow("2/3") << float(2.0 / 3.0) << QSize(1280, 720) << QSize(240, 60)
                         << QSize(306, 50) << 320 << 533 << QSize(408, 240) << QSize(272, 160)
                         << 240;
    // Window 1920 × 1080 times the factor gives 2480 × 1395. The menu corner keeps 612 / 360 and
    // becomes 790 × 465.
    QTest::newRow("1.2916666") << 1.2916666f << QSize(2480, 1395) << QSize(465, 116)
                               << QSize(594, 96) << 620 << 1033 << QSize(790, 465)
                               << QSize(526, 310) << 465;
}

void tst_MainWindow::sizesFollowFactor()
{
    QFETCH(float, factor);
    QFETCH(QSize, window);
    QFETCH(QSize, button);
    QFETCH(QSize, logo);
    QFETCH(int, camera);
    QFETCH(int, people);
    QFETCH(QSize, menuCorner);
    QFETCH(QSize, tabCorner);
    QFETCH(int, tile);

    MainWindow w(factor, nullptr);
    QCOMPARE(g_windowRatio, factor);
    // A fixed size makes the launch page match the row's window size whatever screen the test runs
    // on.
    w.setFixedSize(window);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    LmLaunchWidget* launch = w.launchPage;
    QCOMPARE(launch->size(), window);
    QCOMPARE(launch->startButton->size(), button);
    QCOMPARE(launch->logo->size(), logo);
    // The camera square sits in the bottom-left corner: 720 − 320 = 400 in the 2/3 row.
    QCOMPARE(launch->cameraPicture->geometry(),
             QRect(0, window.height() - camera, camera, camera));
    QCOMPARE(launch->peoplePicture->geometry(),
             QRect(window.width() - people, 0, people, people));

    // Starting leaves the launch page and shows the menu inside the background page, with the
    // larger corner picture.
    launch->startButton->click();
    LmBackgroundWidget* background = w.backgroundPage;
    QCOMPARE(background->cornerPicture->size(), menuCorner);
    const QList<LmMenuItem*> tiles = w.menuPage->findChildren<LmMenuItem*>();
    QCOMPARE(tiles.size(), 5);
    QCOMPARE(tiles.at(0)->size(), QSize(tile, tile));

    // Pressing a tile's viewport opens that section, which switches the corner picture to its
    // smaller tab size.
    QTest::mousePress(tiles.at(1)->viewport(), Qt::LeftButton);
    QCOMPARE(background->cornerPicture->size(), tabCorner);
    // Both sizes are anchored to the background's bottom-right corner.
    QCOMPARE(background->cornerPicture->geometry().bottomRight(),
             background->rect().bottomRight());
}

void tst_MainWindow::navigationThroughEveryTile()
{
    MainWindow window(1.0f, nullptr);
    QCOMPARE(g_windowRatio, 1.0f);
    window.setFixedSize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Launch.
    QPointer<LmLaunchWidget> launch = window.launchPage;
    QVERIFY(launch);
    QCOMPARE(window.mainStack->currentWidget(), launch.data());
    // The background page does not exist until start is pressed.
    QVERIFY(!window.backgroundPage);
    QTest::mouseClick(launch->startButton, Qt::LeftButton);

    // Menu.
    QVERIFY(!window.launchPage);
    QTRY_VERIFY(!launch); // deleted once control is back in the event loop
    LmBackgroundWidget* background = window.backgroundPage;
    QVERIFY(background);
    QCOMPARE(window.mainStack->currentWidget(), background);
    // The launch page has left the stack, so only the background remains.
    QCOMPARE(window.mainStack->count(), 1);
    QCOMPARE(background->pageStack->currentWidget(), window.menuPage);
    QCOMPARE(background->cornerPicture->size(), QSize(612, 360));
    QCOMPARE(background->ageLabel->text(), QStringLiteral("Ages 8+"));
    // The tab page is built only when a tile is first pressed.
    QVERIFY(!window.tabPage);

    const QList<LmMenuItem*> tiles = window.menuPage->findChildren<LmMenuItem*>();
    QCOMPARE(tiles.size(), 5);
    LmTabWidget* firstTabPage = nullptr;
    QPointer<LmContentWidget> previousPage;
    // Every tile, then the first one again: each visit builds a fresh section page.
    const QList<int> order{0, 1, 2, 3, 4, 0};
    for (int index : order) {
        // The press lands at (100, 100), inside the tile's viewport.
        QTest::mousePress(tiles.at(index)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(100, 100));
        QVERIFY(window.tabPage);
        if (!firstTabPage)
            firstTabPage = window.tabPage;
        QCOMPARE(window.tabPage, firstTabPage); // made once, then reused
        QCOMPARE(background->pageStack->currentWidget(), window.tabPage);
        // Tile order matches tab index and section type, so tile n opens tab n with a page of type
        // n.
        QCOMPARE(window.tabPage->currentTab(), index);
        LmContentWidget* page = sectionPage(window);
        QVERIFY(page);
        QCOMPARE(int(page->widgetType), index);
        QVERIFY(page->isVisible());
        // On the first pass the pointer is still empty. On later passes it held the page of the
        // previous visit, which the menu click destroyed.
        QVERIFY(!previousPage); // the page of the last visit is gone
        QCOMPARE(background->cornerPicture->size(), QSize(408, 240));
        QVERIFY(background->ageLabel->text().isEmpty());

        previousPage = page;
        QTest::mouseClick(window.tabPage->menuButton, Qt::LeftButton);
        // Unlike the launch page, the section page is gone at once, with no wait for the event
        // loop.
        QVERIFY(!previousPage);
        QCOMPARE(window.tabPage->pageStack->count(), 0);
        QCOMPARE(window.tabPage->currentTab(), -1);
        QCOMPARE(background->pageStack->currentWidget(), window.menuPage);
        // The tab page is taken out of the background's stack, not just covered, and it stays
        // hidden until the next tile press.
        QVERIFY(background->pageStack->indexOf(window.tabPage) < 0);
        QVERIFY(window.tabPage->isHidden());
        QVERIFY(window.menuPage->isVisible());
        QCOMPARE(background->cornerPicture->size(), QSize(612, 360));
        QCOMPARE(background->ageLabel->text(), QStringLiteral("Ages 8+"));
        QCOMPARE(background->cornerPicture->geometry().bottomRight(),
                 background->rect().bottomRight());
    }

    // While the menu shows, the tab page's menu button is not connected to the window.
    emit window.tabPage->menuClicked();
    QCOMPARE(background->cornerPicture->size(), QSize(612, 360));
}

void tst_MainWindow::tabsSwitchInsideTabPage()
{
    MainWindow window(1.0f, nullptr);
    window.setFixedSize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.launchPage->startButton->click();
    // Tile 2 opens the camera section, whose tab stores the camera settings when it closes.
    LmMenuItem* camera = window.menuPage->findChildren<LmMenuItem*>().at(2);
    QTest::mousePress(camera->viewport(), Qt::LeftButton);
    QCOMPARE(window.tabPage->currentTab(), 2);

    // Another tab changes the section without passing through the menu look.
    QPointer<LmContentWidget> cameraPage = sectionPage(window);
    // Presses the tab item itself, not a viewport.
    QTest::mousePress(window.tabPage->tabItems.at(4), Qt::LeftButton);
    // Switching tabs destroys the previous section page at once.
    QVERIFY(!cameraPage);
    QCOMPARE(int(sectionPage(window)->widgetType), 4);
    // The corner picture keeps its tab size, because the menu look is never shown in between.
    QCOMPARE(window.backgroundPage->cornerPicture->size(), QSize(408, 240));

    QTest::mouseClick(window.tabPage->menuButton, Qt::LeftButton);
    QCOMPARE(window.backgroundPage->pageStack->currentWidget(), window.menuPage);
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
