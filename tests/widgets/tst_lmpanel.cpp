/*
 * Tests LmPanel, which puts a red ribbon head carrying the title above a contentWidget, and
 * LmPanelWidget, the card that stacks panels. The first setContent creates a vertical column
 * layout on contentWidget, and that column holds the content widgets. Sizes scale with the global
 * g_windowRatio, which cleanup resets to 1 after each test so that one data row's ratio cannot
 * leak into the next. The content tests check that replacing, removing or inserting a widget hides
 * or shows it without deleting it, and that calls made before the column exists, or with null,
 * change nothing.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmpanel.h"
#include "widgets/lmpanelwidget.h"
#include "widgets/panelhead.h"
#include "widgettesthelpers.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

using WidgetTest::near;

namespace {
QVBoxLayout* column(LmPanel& panel)
{
    // This returns null until the first setContent has created the layout.
    return qobject_cast<QVBoxLayout*>(panel.contentWidget->layout());
}
} // namespace

class tst_LmPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void headSizes_data();
    void headSizes();
    void emptyTitleHidesRibbon();
    void setContentDisplacesWithoutDeleting();
    void removeAndReinsert();
    void insertIndexAndNull();
    void operationsBeforeColumnDoNothing();
    void ribbonPixels();
    void cardPixels();
};

void tst_LmPanel::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmPanel::cleanup()
{
    g_windowRatio = 1.0f;
}

void tst_LmPanel::headSizes_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("headHeight");
    QTest::addColumn<int>("bandHeight");
    QTest::addColumn<int>("fold");
    // At r = 1 the head is 45, the band 30 and the fold 15; at r = 2/3 each one is scaled: 45 to
    // 30, 30 to 20, 15 to 10.
    QTest::newRow("r=1") << 1.0f << 45 << 30 << 15;
    QTest::newRow("r=2/3") << float(2.0 / 3.0) << 30 << 20 << 10;
}

void tst_LmPanel::headSizes()
{
    QFETCH(float, ratio);
    QFETCH(int, headHeight);
    QFETCH(int, bandHeight);
    QFETCH(int, fold);
    // The ratio is set before the panel is built, so every size the panel computes uses it.
    g_windowRatio = ratio;

    LmPanel panel(QStringLiteral("Adjust"), nullptr);
    panel.resize(300, 200);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QCOMPARE(panel.head->height(), headHeight);
    QCOMPARE(panel.head->foldSize, fold);
    QCOMPARE(panel.head->titleLabel->height(), bandHeight);
    QCOMPARE(panel.head->titleLabel->geometry().top(), 0);
    QCOMPARE(panel.head->titleLabel->text(), QStringLiteral("Adjust"));
    // The content is one fold narrower than the ribbon on each side.
    QCOMPARE(panel.contentWidget->geometry().left(), fold);
    QCOMPARE(panel.contentWidget->width(), 300 - 2 * fold);
    QCOMPARE(panel.contentWidget->geometry().top(), headHeight);
}

void tst_LmPanel::emptyTitleHidesRibbon()
{
    LmPanel panel(QString(), nullptr);
    auto* w = new QLabel(QStringLiteral("tools"));
    panel.setContent(w);
    panel.resize(200, 200);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QVERIFY(!panel.head->isVisible());
    // A hidden head takes no room, so the content moves up to the top.
    QCOMPARE(panel.contentWidget->geometry().top(), 0);

    panel.setTitle(QStringLiteral("Color"));
    QVERIFY(panel.head->isVisible());
    QCOMPARE(panel.head->titleLabel->text(), QStringLiteral("Color"));
    // Activating the layout by hand puts the new geometry in place without waiting for the event
    // loop.
    panel.layout()->activate();
    QCOMPARE(panel.contentWidget->geometry().top(), 45);

    panel.setTitle(QString());
    QVERIFY(!panel.head->isVisible());
}

void tst_LmPanel::setContentDisplacesWithoutDeleting()
{
    LmPanel panel(QStringLiteral("P"), nullptr);
    panel.show();
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    panel.setContent(a);
    QVERIFY(column(panel));
    // At r = 1 the column has a spacing of 15 and side margins of 15, with none at top or bottom.
    QCOMPARE(column(panel)->spacing(), 15);
    QCOMPARE(column(panel)->contentsMargins(), QMargins(15, 0, 15, 0));
    QCOMPARE(a->parentWidget(), panel.contentWidget);
    QVERIFY(a->isVisible());

    panel.setContent(b);
    QVERIFY(a);
    // a is hidden but still parented to contentWidget, so it stays alive and is deleted along with
    // the panel unless it is used again.
    QVERIFY(!a->isVisible());
    QCOMPARE(a->parentWidget(), panel.contentWidget);
    QCOMPARE(column(panel)->count(), 1);
    QCOMPARE(column(panel)->itemAt(0)->widget(), b.data());
    QVERIFY(b->isVisible());

    // The current content again: it stays, shown, once.
    panel.setContent(b);
    QCOMPARE(column(panel)->count(), 1);
    QVERIFY(b->isVisible());
}

void tst_LmPanel::removeAndReinsert()
{
    LmPanel panel(QStringLiteral("P"), nullptr);
    panel.show();
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    panel.setContent(first);
    // An index of -1 appends, placing second after first.
    panel.insertContent(second, -1);
    QCOMPARE(column(panel)->count(), 2);
    QCOMPARE(column(panel)->indexOf(second), 1);

    // removeContent hides the widget and takes it out of the column, but keeps it alive.
    panel.removeContent(first);
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    QCOMPARE(column(panel)->count(), 1);
    QCOMPARE(column(panel)->indexOf(first), -1);

    // Inserting the widget again shows it, here at the front.
    panel.insertContent(first, 0);
    QVERIFY(first->isVisible());
    QCOMPARE(column(panel)->count(), 2);
    QCOMPARE(column(panel)->indexOf(first), 0);
    QCOMPARE(column(panel)->indexOf(second), 1);

    // Removing a widget that is not in the column leaves it alone.
    QLabel stranger;
    stranger.show();
    panel.removeContent(&stranger);
    QVERIFY(stranger.isVisible());
    QCOMPARE(column(panel)->count(), 2);
}

void tst_LmPanel::insertIndexAndNull()
{
    LmPanel panel(QStringLiteral("P"), nullptr);
    auto* a = new QLabel;
    auto* b = new QLabel;
    auto* c = new QLabel;
    panel.setContent(a);
    panel.insertContent(b, 99); // past the end appends
    QCOMPARE(column(panel)->indexOf(b), 1);
    // Inserting at index 1 pushes b from 1 to 2.
    panel.insertContent(c, 1);
    QCOMPARE(column(panel)->indexOf(c), 1);
    QCOMPARE(column(panel)->indexOf(b), 2);
    // An insert of a widget already in the column moves it.
    panel.insertContent(b, 0);
    QCOMPARE(column(panel)->count(), 3);
    QCOMPARE(column(panel)->indexOf(b), 0);

    // All three calls ignore null, so the three widgets stay.
    panel.insertContent(nullptr, 0);
    panel.removeContent(nullptr);
    panel.setContent(nullptr);
    QCOMPARE(column(panel)->count(), 3);
}

void tst_LmPanel::operationsBeforeColumnDoNothing()
{
    LmPanel panel(QStringLiteral("P"), nullptr);
    QLabel w;
    w.show();
    // Without the column, neither call reparents or hides w.
    panel.insertContent(&w, 0);
    panel.removeContent(&w);
    QVERIFY(!panel.contentWidget->layout());
    QCOMPARE(w.parentWidget(), nullptr);
    QVERIFY(w.isVisible());
}

void tst_LmPanel::ribbonPixels()
{
    LmPanel panel(QStringLiteral("X"), nullptr);
    panel.resize(225, 100);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    const QImage head = panel.head->grab().toImage();
    // The head spans the panel's full 225 width and is 45 high at r = 1.
    QCOMPARE(head.size(), QSize(225, 45));
    const QColor red(239, 32, 41);
    const QColor fold(Qt::darkRed);
    // The band fills the top 30 rows, and the folds hang in the 15 rows below it at each end, so
    // row 38 in the middle belongs to neither.
    QVERIFY(near(head.pixelColor(100, 3), red));      // the band
    QVERIFY(near(head.pixelColor(12, 33), fold));     // left fold
    QVERIFY(near(head.pixelColor(225 - 12, 33), fold)); // right fold
    QVERIFY(!near(head.pixelColor(100, 38), red));    // strip under the band
    QVERIFY(!near(head.pixelColor(100, 38), fold));
    QVERIFY(!near(head.pixelColor(3, 42), fold));     // outside the fold's triangle
}

void tst_LmPanel::cardPixels()
{
    LmPanelWidget side(nullptr);
    // The card's border is inset by edgeInset: at a width of 225 it shows at x 16 and 208, with
    // nothing at 12 or 213.
    QCOMPARE(side.edgeInset, 15);
    QCOMPARE(side.panelLayout->spacing(), 15);
    QCOMPARE(side.panelLayout->contentsMargins(), QMargins(0, 15, 0, 15));
    side.resize(225, 120);
    const QImage img = side.grab().toImage();
    const QColor fill(248, 206, 129);
    const QColor border(249, 173, 46);
    QVERIFY(near(img.pixelColor(112, 60), fill));
    QVERIFY(near(img.pixelColor(20, 60), fill));
    QVERIFY(near(img.pixelColor(16, 60), border));  // card runs from x = 16 ...
    QVERIFY(near(img.pixelColor(208, 60), border)); // ... to x = 209
    QVERIFY(!near(img.pixelColor(12, 60), fill));
    QVERIFY(!near(img.pixelColor(12, 60), border));
    QVERIFY(!near(img.pixelColor(213, 60), fill));
    QVERIFY(!near(img.pixelColor(213, 60), border));

    auto* panel = new LmPanel(QStringLiteral("A"), nullptr);
    side.addPanel(panel, 1);
    QCOMPARE(side.panelLayout->count(), 1);
    // A null panel is not added, so the count stays at 1.
    side.addPanel(nullptr, 0);
    QCOMPARE(side.panelLayout->count(), 1);
    // addStrech adds one more layout item after the panels.
    side.addStrech();
    QCOMPARE(side.panelLayout->count(), 2);
    // The layout is activated so the panel has been placed before its parent and width are read.
    side.layout()->activate();
    QCOMPARE(panel->parentWidget(), &side);
    QCOMPARE(panel->width(), 225); // the ribbons span the card's full width
}

QTEST_MAIN(tst_LmPanel)
#include "tst_lmpanel.moc"
