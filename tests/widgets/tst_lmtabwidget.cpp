/*
 * Tests LmTabWidget: a header of five painted LmTabItem tabs, a menu button and a coloured accent
 * bar above a page stack. The stack's LmContentWidget page is built by LmPageFactory::createPage.
 * Switching with setCurTab or a tab click replaces the page and recolours the bar, reselecting the
 * current tab keeps the page, and -1 clears it. initTestCase loads fonts and the MapLoader texts
 * the header shows, and cleanup restores g_windowRatio, which menuButtonFont changes. tabPaint
 * grabs a lone tab and samples pixels of its shape.
 */
#include "app/lmpagefactory.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "widgets/lmcontentwidget.h"
#include "widgets/lmtabitem.h"
#include "widgets/lmtabwidget.h"
#include "widgettesthelpers.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using WidgetTest::near;

namespace {
// Null when the stack is empty or its current widget is not an LmContentWidget.
LmContentWidget* shownPage(const LmTabWidget& tabs)
{
    return qobject_cast<LmContentWidget*>(tabs.pageStack->currentWidget());
}

// Records, in order, the destruction of a watched page and children added to the tab page.
class OrderLog : public QObject
{
public:
    // eventFilter adds "added" for each ChildAdded event. The "destroyed" entries come from the
    // connection made in oldPageGoesFirst.
    QStringList events;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            events << QStringLiteral("added");
        // Passing the event on unfiltered leaves the watched widget's own handling unchanged.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class tst_LmTabWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void header();
    void menuButtonFont_data();
    void menuButtonFont();
    void showsOneSection();
    void sameTabKeepsPage();
    void oldPageGoesFirst();
    void backToNoSection();
    void tabClickSwitches();
    void tabPaint();
};

void tst_LmTabWidget::initTestCase()
{
    LmFont::instance().initFonts();
    // The header test compares the menu text and tab 1's caption with these texts.
    MapLoader::instance().insert(QStringLiteral("id_menu"), QStringLiteral("MENU"), false);
    MapLoader::instance().insert(QStringLiteral("id_slide"), QStringLiteral("Slides"), false);
}

void tst_LmTabWidget::cleanupTestCase()
{
    MapLoader::instance().clear();
}

void tst_LmTabWidget::cleanup()
{
    // menuButtonFont sets the global ratio, so resetting it after each test keeps later widgets at
    // ratio 1.
    g_windowRatio = 1.0f;
}

void tst_LmTabWidget::header()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    QCOMPARE(tabs.currentTab(), -1);
    QCOMPARE(tabs.pageStack->count(), 0);
    QCOMPARE(tabs.tabItems.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs.tabItems.at(i)->tag, i);
        QCOMPARE(tabs.tabItems.at(i)->color, LmPageFactory::accentColor(i));
        // Captions are drawn in the tab's paint code, so the button text stays empty.
        QVERIFY(tabs.tabItems.at(i)->text().isEmpty()); // the caption is painted
    }
    QCOMPARE(tabs.tabItems.at(1)->caption, QStringLiteral("Slides")); // not in capitals
    QCOMPARE(tabs.menuButton->text(), QStringLiteral("MENU"));
    QCOMPARE(tabs.menuButton->size(), QSize(120, 45));
    QVERIFY(tabs.menuButton->styleSheet().contains(QStringLiteral("border-radius:5px;")));
    QCOMPARE(tabs.accentBar->height(), 9);
    QVERIFY(tabs.accentBar->autoFillBackground());

    tabs.resize(1920, 900);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The tabs stand directly on the accent bar.
    QCOMPARE(tabs.tabItems.at(0)->size(), QSize(225, 51));
    const QPoint barTop = tabs.accentBar->mapTo(&tabs, QPoint(0, 0));
    const QPoint tabBottom = tabs.tabItems.at(0)->mapTo(&tabs, QPoint(0, 51));
    QCOMPARE(tabBottom.y(), barTop.y());
    QCOMPARE(barTop.y(), 30 + 51);

    QSignalSpy menu(&tabs, &LmTabWidget::menuClicked);
    tabs.menuButton->click();
    QCOMPARE(menu.count(), 1);
}

void tst_LmTabWidget::menuButtonFont_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("r=1") << 1.0f << 20;
    // The menu font follows g_windowRatio: 20 pixels at ratio 1 and 14 at two thirds.
    QTest::newRow("r=2/3") << float(2.0 / 3.0) << 14;
}

void tst_LmTabWidget::menuButtonFont()
{
    QFETCH(float, ratio);
    QFETCH(int, pixels);
    g_windowRatio = ratio;
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    QCOMPARE(tabs.menuButton->font().pixelSize(), pixels);
}

void tst_LmTabWidget::showsOneSection()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.setCurTab(2);
    QCOMPARE(tabs.currentTab(), 2);
    QCOMPARE(tabs.pageStack->count(), 1);
    LmContentWidget* page = shownPage(tabs);
    QVERIFY(page);
    QCOMPARE(page->widgetType, eWidgetCamera);
    QCOMPARE(page->accentColor, LmPageFactory::accentColor(2));
    // Both the active and inactive palette groups carry the colour, so the bar keeps it when the
    // window loses focus.
    QCOMPARE(tabs.accentBar->palette().color(QPalette::Active, QPalette::Window),
             LmPageFactory::accentColor(2));
    QCOMPARE(tabs.accentBar->palette().color(QPalette::Inactive, QPalette::Window),
             LmPageFactory::accentColor(2));
}

void tst_LmTabWidget::sameTabKeepsPage()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.setCurTab(3);
    QPointer<LmContentWidget> page = shownPage(tabs);
    // A dynamic property marks this page instance. It would be lost if reselecting the tab built a
    // new page.
    page->setProperty("browsing", 7);
    tabs.setCurTab(3);
    tabs.onTabItemClicked(3);
    QCOMPARE(shownPage(tabs), page.data());
    QCOMPARE(page->property("browsing").toInt(), 7);
}

void tst_LmTabWidget::oldPageGoesFirst()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.setCurTab(0);
    QPointer<LmContentWidget> old = shownPage(tabs);
    OrderLog log;
    // The QPointer old clears once the page is deleted. The log shows the deletion happens before
    // anything is added to the tab widget.
    connect(old, &QObject::destroyed, &log, [&log] { log.events << QStringLiteral("destroyed"); });
    tabs.installEventFilter(&log);
    tabs.setCurTab(4);
    QVERIFY(!old);
    QVERIFY(!log.events.isEmpty());
    QCOMPARE(log.events.first(), QStringLiteral("destroyed"));
    QVERIFY(log.events.contains(QStringLiteral("added")));
    QCOMPARE(shownPage(tabs)->widgetType, eWidgetLibrary);
    QCOMPARE(tabs.accentBar->palette().color(QPalette::Window), LmPageFactory::accentColor(4));
    // log is declared after tabs and so is destroyed first; the filter is removed while log still
    // exists.
    tabs.removeEventFilter(&log);
}

void tst_LmTabWidget::backToNoSection()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.setCurTab(1);
    QPointer<LmContentWidget> page = shownPage(tabs);
    tabs.setCurTab(-1);
    QVERIFY(!page);
    QCOMPARE(tabs.pageStack->count(), 0);
    QCOMPARE(tabs.currentTab(), -1);
    // Clearing the section leaves the bar in the last section's colour.
    QCOMPARE(tabs.accentBar->palette().color(QPalette::Window), LmPageFactory::accentColor(1));
    tabs.setCurTab(-1);
    QCOMPARE(tabs.pageStack->count(), 0);
    // 9 is no section and, like a second -1, builds nothing.
    tabs.setCurTab(9);
    QCOMPARE(tabs.pageStack->count(), 0);
    // The same section again builds a fresh page.
    tabs.setCurTab(1);
    QVERIFY(shownPage(tabs));
}

void tst_LmTabWidget::tabClickSwitches()
{
    LmTabWidget tabs(nullptr, &LmPageFactory::createPage);
    tabs.setCurTab(0);
    QSignalSpy clicked(tabs.tabItems.at(3), &LmTabItem::clicked);
    // A press alone, even with the right button, makes the tab emit clicked with its tag and
    // switches the section.
    QTest::mousePress(tabs.tabItems.at(3), Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(tabs.currentTab(), 3);
    QCOMPARE(shownPage(tabs)->widgetType, eWidgetSample);
}

void tst_LmTabWidget::tabPaint()
{
    const QColor green(5, 168, 87);
    // A tab with tag 2, an empty caption and a green fill, never shown, rendered through grab.
    LmTabItem tab(2, QString(), green, nullptr);
    tab.setFixedHeight(51);
    const QImage img = tab.grab().toImage();
    // Pixels sampled inside the shape must be opaque green; near allows 10 per channel.
    QVERIFY(near(img.pixelColor(20, 45), green));
    QVERIFY(near(img.pixelColor(112, 25), green));
    QVERIFY(near(img.pixelColor(215, 48), green)); // the bottom reaches the right end
    QVERIFY(!near(img.pixelColor(215, 8), green)); // the right side leans inward at the top
    QVERIFY(near(img.pixelColor(2, 48), green));   // the pen widens the upright left side
    QVERIFY(near(img.pixelColor(112, 50), green)); // straight bottom on the bar
    QCOMPARE(tab.path.elementCount(), 5);
}

QTEST_MAIN(tst_LmTabWidget)
#include "tst_lmtabwidget.moc"
