/*
 * Tests LmSlideWidget, the slide-preparation guide. It has a cover of three kind tiles (dry, wet,
 * stained) over a warning banner, and builds one LmSlideContentWidget page at a time from a kind's
 * folder of step pictures. initTestCase puts plain texts for the guide's ids into MapLoader and
 * writes three four-picture step folders under a temporary root. Most tests use that root; others
 * use their own folder to vary file names, counts or absence. Pages open by clicking tiles, by
 * presentAt, or through the left and right buttons, and QPointer shows each step deleting the page
 * it leaves.
 */
#include "app/lmpagefactory.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "guides/lmslidecontentwidget.h"
#include "guides/lmslideitem.h"
#include "guides/lmslidewidget.h"
#include "slidetesthelpers.h"
#include "widgets/lmcoveritem.h"
#include "widgets/lmcoverobject.h"
#include "widgets/lmpopoverwidget.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedPointer>
#include <QSvgRenderer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Id and text pairs loaded by initTestCase; the texts are mixed case, so the checks can tell the
// guide uses them as given. Each kind's step1 to step4 feed the bubble text of steps 0 to 3.
const char* const kTexts[][2] = {
    {"id_back", "Back"},
    {"id_ds", "Dry Slide"},
    {"id_ws", "Wet Slide"},
    {"id_ss", "Stained Slide"},
    {"id_ds_how", "How dry"},
    {"id_ws_how", "How wet"},
    {"id_ss_how", "How stained"},
    {"id_ds_tip", "Dry tip"},
    {"id_ws_tip", "Wet tip"},
    {"id_ss_tip", "Stained tip"},
    {"id_ds_step1", "dry 1"}, {"id_ds_step2", "dry 2"}, {"id_ds_step3", "dry 3"}, {"id_ds_step4", "dry 4"},
    {"id_ws_step1", "wet 1"}, {"id_ws_step2", "wet 2"}, {"id_ws_step3", "wet 3"}, {"id_ws_step4", "wet 4"},
    {"id_ss_step1", "stained 1"}, {"id_ss_step2", "stained 2"}, {"id_ss_step3", "stained 3"},
    {"id_ss_step4", "stained 4"},
};

// The label text in step j's bubble, or an empty string when the bubble has no label, so a
// mismatch fails the comparison instead of crashing.
QString bubbleText(LmSlideContentWidget* page, int j)
{
    auto* label = page->stepPopovers.at(j)->findChild<QLabel*>();
    return label ? label->text() : QString();
}

// Sorted left to right, so index i is the i-th tile on screen whatever order the children are in;
// the test class has a slot of the same name, hence the ::tiles calls.
QList<LmCoverItem*> tiles(LmSlideWidget& guide)
{
    QList<LmCoverItem*> list = guide.coverWidget->findChildren<LmCoverItem*>();
    std::sort(list.begin(), list.end(), [](LmCoverItem* a, LmCoverItem* b) { return a->x() < b->x(); });
    return list;
}

// Clicks the centre of the tile's viewport.
void clickTile(LmCoverItem* tile)
{
    QTest::mouseClick(tile->viewport(), Qt::LeftButton, Qt::NoModifier, tile->viewport()->rect().center());
}
} // namespace

class tst_LmSlideWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tiles();
    void captions_data();
    void captions();
    void stepping();
    void tileOpensItsKind_data();
    void tileOpensItsKind();
    void stepsInNameOrder();
    void stepCount_data();
    void stepCount();
    void missingFolder();
    void ignoresOtherSenders();
    void compiledInGuide_data();
    void compiledInGuide();

private:
    // Shared folder holding the dry, wet and stain step folders for the whole run.
    QTemporaryDir root;
};

// Folders named dry, wet and stain are what the guide reads for kinds 0, 1 and 2, as the other
// tests' use of dry for index 0 and wet for index 1 bears out.
void tst_LmSlideWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
    for (const auto& text : kTexts)
        MapLoader::instance().insert(QLatin1String(text[0]), QString::fromUtf8(text[1]), false);
    QVERIFY(root.isValid());
    QVERIFY(SlideTest::writeStepFolder(root.filePath(QStringLiteral("dry")), 4));
    QVERIFY(SlideTest::writeStepFolder(root.filePath(QStringLiteral("wet")), 4));
    QVERIFY(SlideTest::writeStepFolder(root.filePath(QStringLiteral("stain")), 4));
}

// The tiles carry the kinds' names as the tables give them (not upper-cased) and their covers.
void tst_LmSlideWidget::tiles()
{
    LmSlideWidget guide(root.path(), nullptr);
    QCOMPARE(guide.widgetType, eWidgetSlide);
    QCOMPARE(guide.accentColor, QColor(239, 32, 41));
    QCOMPARE(guide.current, -1);
    QVERIFY(!guide.curPage);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
    QVERIFY(guide.leftBtn->isHidden());
    QVERIFY(guide.rightBtn->isHidden());

    const QStringList names = {"Dry Slide", "Wet Slide", "Stained Slide"};
    const QStringList covers = {"DRY SLIDE.png", "WET SLIDE.png", "STAIN SLIDE.png"};
    QCOMPARE(guide.items.size(), 3);
    const QList<LmCoverItem*> list = ::tiles(guide);
    QCOMPARE(list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(guide.items.at(i).name, names.at(i));
        QCOMPARE(guide.items.at(i).path, QDir(root.path()).filePath(covers.at(i)));
        QCOMPARE(list.at(i)->tag, i);
        QCOMPARE(list.at(i)->cover->caption, names.at(i));
        QCOMPARE(list.at(i)->size(), QSize(360, 540));
    }

    // The banner has a fixed size and takes warning.png from the root folder as its border image.
    QCOMPARE(guide.warningLabel->size(), QSize(800, 45));
    QCOMPARE(guide.warningLabel->styleSheet(),
             QStringLiteral("border-image:url(%1)").arg(QDir(root.path()).filePath("warning.png")));
}

void tst_LmSlideWidget::captions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tip");

    QTest::newRow("dry") << 0 << "Back" << "Wet Slide" << "How dry" << "Dry tip";
    QTest::newRow("wet") << 1 << "Dry Slide" << "Stained Slide" << "How wet" << "Wet tip";
    QTest::newRow("stained") << 2 << "Wet Slide" << "Back" << "How stained" << "Stained tip";
}

void tst_LmSlideWidget::captions()
{
    QFETCH(int, index);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, title);
    QFETCH(QString, tip);

    LmSlideWidget guide(root.path(), nullptr);
    // current is set by hand and presentAt then builds the page, leaving the state a tile click
    // leaves (tileOpensItsKind checks current equals the tile).
    guide.current = index;
    guide.presentAt(index);
    QCOMPARE(guide.leftBtnLabel->text(), left);
    QCOMPARE(guide.rightBtnLabel->text(), right);
    QVERIFY(!guide.leftBtn->isHidden());
    QVERIFY(!guide.rightBtn->isHidden());
    QVERIFY(guide.curPage);
    QCOMPARE(guide.stack->currentWidget(), guide.curPage);
    QCOMPARE(guide.curPage->titleLabel->text(), title);
    QCOMPARE(guide.curPage->tipLabel->text(), tip);
}

// Right steps dry, wet, stained and back to the tiles, each page built anew; left from
// the first kind goes back too. The banner stays under it all.
void tst_LmSlideWidget::stepping()
{
    // Shown at full size so the tiles have real geometry for the clicks.
    LmSlideWidget guide(root.path(), nullptr);
    guide.resize(1860, 945);
    guide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    QLabel* banner = guide.warningLabel;

    clickTile(::tiles(guide).at(0));
    QCOMPARE(guide.current, 0);
    QPointer<LmSlideContentWidget> dry = guide.curPage;
    QVERIFY(dry);

    QTest::mouseClick(guide.rightBtn, Qt::LeftButton);
    QCOMPARE(guide.current, 1);
    QVERIFY(!dry);
    QPointer<LmSlideContentWidget> wet = guide.curPage;
    QVERIFY(wet);
    QCOMPARE(wet->titleLabel->text(), QStringLiteral("How wet"));
    // Cover plus one page: wet replaced dry rather than stacking on it.
    QCOMPARE(guide.stack->count(), 2);
    QVERIFY(banner->isVisible());

    QTest::mouseClick(guide.rightBtn, Qt::LeftButton);
    QCOMPARE(guide.current, 2);
    QVERIFY(!wet);
    QPointer<LmSlideContentWidget> stained = guide.curPage;

    QTest::mouseClick(guide.rightBtn, Qt::LeftButton);
    QVERIFY(!stained);
    QCOMPARE(guide.current, -1);
    QVERIFY(!guide.curPage);
    QCOMPARE(guide.stack->count(), 1);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
    QVERIFY(guide.leftBtn->isHidden());
    QVERIFY(guide.rightBtn->isHidden());
    // Past the stained page the cover returns, and the banner stays visible throughout.
    QVERIFY(banner->isVisible());

    // From stained, left twice reaches dry; a third left runs off the front and deletes that page.
    clickTile(::tiles(guide).at(2));
    QCOMPARE(guide.current, 2);
    QTest::mouseClick(guide.leftBtn, Qt::LeftButton);
    QCOMPARE(guide.current, 1);
    QTest::mouseClick(guide.leftBtn, Qt::LeftButton);
    QCOMPARE(guide.current, 0);
    QPointer<LmSlideContentWidget> first = guide.curPage;
    QTest::mouseClick(guide.leftBtn, Qt::LeftButton);
    QVERIFY(!first);
    QCOMPARE(guide.current, -1);
    QCOMPARE(guide.stack->currentWidget(), guide.coverWidget);
    QVERIFY(guide.leftBtn->isHidden());
    // The banner is the same object throughout, not rebuilt by any step.
    QCOMPARE(guide.warningLabel, banner);
}

void tst_LmSlideWidget::tileOpensItsKind_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<QString>("title");
    QTest::newRow("dry") << 0 << "How dry";
    QTest::newRow("wet") << 1 << "How wet";
    QTest::newRow("stained") << 2 << "How stained";
}

void tst_LmSlideWidget::tileOpensItsKind()
{
    QFETCH(int, tile);
    QFETCH(QString, title);

    LmSlideWidget guide(root.path(), nullptr);
    guide.resize(1860, 945);
    guide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    clickTile(::tiles(guide).at(tile));
    QCOMPARE(guide.current, tile);
    QVERIFY(guide.curPage);
    QCOMPARE(guide.curPage->titleLabel->text(), title);
}

// The files of a kind's folder in case-sensitive name order give the steps; step j takes
// text j and colour j.
void tst_LmSlideWidget::stepsInNameOrder()
{
    // Files a, B, c, D carry picture colours 0 to 3; sorted case-sensitively they run B, D, a, c,
    // so step j shows the colour at order[j] (1, 3, 0, 2).
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString dry = other.filePath(QStringLiteral("dry"));
    QVERIFY(QDir().mkpath(dry));
    // "B" sorts before "a"; a sub-folder is no step.
    const QStringList files = {"a.svg", "B.svg", "c.svg", "D.svg"};
    const QList<int> order = {1, 3, 0, 2};
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(SlideTest::writeStepPicture(QDir(dry).filePath(files.at(i)), SlideTest::pictureColour(i)));
    QVERIFY(QDir().mkpath(QDir(dry).filePath(QStringLiteral("0sub"))));
    // Nor is a symbolic link, though it names a picture and sorts first.
    QVERIFY(QFile::link(QDir(dry).filePath(QStringLiteral("c.svg")), QDir(dry).filePath(QStringLiteral("0link.svg"))));

    LmSlideWidget guide(other.path(), nullptr);
    // Index 0 reads the dry folder.
    guide.presentAt(0);
    LmSlideContentWidget* page = guide.curPage;
    QVERIFY(page);
    QCOMPARE(page->stepItems.size(), 4);
    for (int j = 0; j < 4; ++j) {
        LmSlideItem* item = page->stepItems.at(j);
        QCOMPARE(item->number, j + 1);
        QCOMPARE(item->color, LmSlideContentWidget::stepColor(j));
        QCOMPARE(bubbleText(page, j), QStringLiteral("dry %1").arg(j + 1));
        const QImage shot = item->grab().toImage();
        // The point (130, 160) lies at the middle of a 260 x 325 card, inside its picture.
        QVERIFY2(SlideTest::near(shot.pixelColor(130, 160), SlideTest::pictureColour(order.at(j))),
                 qPrintable(files.at(order.at(j))));
    }
}

// Five pictures still give four steps, because there are only four texts and colours.
void tst_LmSlideWidget::stepCount_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("shown");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("five") << 5 << 4;
}

// A folder with fewer or more pictures than the four texts and colours: the steps that
// have a picture, at most four, each with its own text; painting joins only those.
void tst_LmSlideWidget::stepCount()
{
    QFETCH(int, pictures);
    QFETCH(int, shown);

    QTemporaryDir other;
    QVERIFY(other.isValid());
    // Only the wet folder exists, so the test opens index 1.
    QVERIFY(SlideTest::writeStepFolder(other.filePath(QStringLiteral("wet")), pictures));

    LmSlideWidget guide(other.path(), nullptr);
    guide.resize(1860, 945);
    guide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&guide));
    guide.current = 1;
    guide.presentAt(1);
    LmSlideContentWidget* page = guide.curPage;
    QVERIFY(page);
    QCOMPARE(page->stepItems.size(), shown);
    for (int j = 0; j < shown; ++j) {
        QCOMPARE(page->stepItems.at(j)->color, LmSlideContentWidget::stepColor(j));
        QCOMPARE(bubbleText(page, j), QStringLiteral("wet %1").arg(j + 1));
    }
    QVERIFY(!page->grab().isNull());
    // The right button still steps to index 2, even though that kind has no folder here.
    QTest::mouseClick(guide.rightBtn, Qt::LeftButton);
    QCOMPARE(guide.current, 2);
}

// No folder: title and tip only.
void tst_LmSlideWidget::missingFolder()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    LmSlideWidget guide(empty.path(), nullptr);
    // With no stain folder the page still gets its title and tip from the tables, and no steps.
    guide.presentAt(2);
    QVERIFY(guide.curPage);
    QVERIFY(guide.curPage->stepItems.isEmpty());
    QCOMPARE(guide.curPage->titleLabel->text(), QStringLiteral("How stained"));
    QCOMPARE(guide.curPage->tipLabel->text(), QStringLiteral("Stained tip"));
    QVERIFY(!guide.curPage->grab().isNull());
}

void tst_LmSlideWidget::ignoresOtherSenders()
{
    LmSlideWidget guide(root.path(), nullptr);
    // Called directly, with no tile sending it, the slot opens nothing.
    guide.onSlideItemClicked();
    QCOMPARE(guide.current, -1);
    QVERIFY(!guide.curPage);

    // Out of range does nothing either.
    guide.presentAt(3);
    guide.presentAt(-1);
    QVERIFY(!guide.curPage);
    QVERIFY(guide.leftBtn->isHidden());
}

void tst_LmSlideWidget::compiledInGuide_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("dry") << 0;
    QTest::newRow("wet") << 1;
    QTest::newRow("stained") << 2;
}

// Tab 1 builds the guide on the compiled-in pictures: a cover per tile, four steps a kind.
// SCOPORA_SCREENSHOTS names a folder for pictures of the tiles and of each kind's page.
void tst_LmSlideWidget::compiledInGuide()
{
    QFETCH(int, kind);

    // Built through the factory as tab 1 builds it; QScopedPointer deletes the guide at the end of
    // each row.
    QScopedPointer<LmContentWidget> page(LmPageFactory::createPage(eWidgetSlide, nullptr));
    auto* guide = qobject_cast<LmSlideWidget*>(page.data());
    QVERIFY(guide);
    const QString shots = qEnvironmentVariable("SCOPORA_SCREENSHOTS");
    // The window is shown only when screenshots are asked for; the checks below do not need it.
    if (!shots.isEmpty()) {
        guide->resize(1860, 945);
        guide->show();
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        if (kind == 0)
            guide->grab().save(shots + QStringLiteral("/slide-tiles.png"));
    }
    // The kind's cover picture must load from the compiled-in resources.
    QVERIFY(!QImage(guide->items.at(kind).path).isNull());
    guide->presentAt(kind);
    QVERIFY(guide->curPage);
    QCOMPARE(guide->curPage->stepItems.size(), 4);
    // Every compiled-in step picture must parse as a valid SVG.
    for (LmSlideItem* item : guide->curPage->stepItems)
        QVERIFY(item->renderer->isValid());
    if (!shots.isEmpty()) {
        QCoreApplication::processEvents();
        guide->grab().save(shots + QStringLiteral("/slide-kind%1.png").arg(kind));
    }
}

QTEST_MAIN(tst_LmSlideWidget)
#include "tst_lmslidewidget.moc"
