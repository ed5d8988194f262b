// A walk through every page of the program as a user takes it, for checking that a change
// leaves the look alone: "pagetour shoot DIR" saves one picture per page and state, for
// both window sizes, into DIR; "pagetour compare DIR_A DIR_B" lists every picture that
// differs between two such folders, with its count of differing pixels, and exits with 1
// when any does. Run it under a real X server of 1920 x 1080 (scripts/pagetour.sh).
//
// The walk is the same on every run: a fresh home, settings store and picture folder of
// its own, the camera simulator in trigger mode so the live picture is its first frame,
// a text cursor that does not blink, and every picture taken once the window has stopped
// changing (animations ended, thumbnails read).

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurepropwidget.h"
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmtoolbutton.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "app/lmpixmappreloader.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "core/maploader.h"
#include "camera/lmcamera.h"
#include "camera/lmcamerawidget.h"
#include "guides/lmpresentwidget.h"
#include "guides/lmscopewidget.h"
#include "guides/lmsimagewidget.h"
#include "guides/lmslidewidget.h"
#include "picture/lmdisplaychoosers.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpictureopener.h"
#include "picture/lmsamplewidget.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumbwidget.h"
#include "tools/nexicam/nexicam_sim.h"
#include "widgets/lmbackgroundwidget.h"
#include "widgets/lmcontentwidget.h"
#include "widgets/lmcoveritem.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtablewidget.h"
#include "widgets/lmtabwidget.h"

#include <QApplication>
#include <QCursor>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// Two processes do the work: "shoot" runs this same program once per window size with "shoot-one",
// and each child walks the program's pages in its own throwaway home. In the child, the Tour
// object drives a MainWindow with synthetic mouse and key events through QTest, and it saves one
// numbered picture after each step once the window is still. The section walks run in a fixed
// order, and each starts and ends on the menu. The shot counter lives in Tour across all of them,
// so file numbers follow the walk. "compare" needs no window: it reads both folders and counts
// pixels that differ, picture by picture.
constexpr int kSettleStepMs = 120;
// settle() waits 120 ms, then polls up to 150 more times at 120 ms, so a window still changing
// after about 18 s ends the run.
constexpr int kSettleTries = 150;

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Keeps processing events through QTest::qWaitFor until done() holds or ms pass, 15 s by default;
// false means a timeout, which every caller turns into fail().
bool waitFor(const std::function<bool()>& done, int ms = 15000)
{
    return QTest::qWaitFor(done, ms);
}

class Tour
{
public:
    Tour(MainWindow& window, const QString& folder) : window(window), folder(folder) {}

    // Saves the window once it has stopped changing.
    void shoot(const QString& name)
    {
        QImage before = settle();
        // The counter is raised before use and padded to two digits, so the third shot named
        // "menu" becomes FOLDER/03-menu.png and the files sort in walk order.
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder).arg(++count, 2, 10, QLatin1Char('0')).arg(name);
        if (!before.save(file))
            fail(QStringLiteral("cannot write %1").arg(file));
    }

    void click(QWidget* w, QPoint p = QPoint())
    {
        // A null or hidden target stops the walk, so callers may pass value(), findChild or
        // widgetAt results unchecked; the message names the last shot taken.
        if (!w || !w->isVisible())
            fail(QStringLiteral("nothing to click for the shot after %1").arg(count));
        // QPoint's isNull is also true for (0, 0), so a click meant for a widget's top-left pixel
        // lands on its centre instead.
        if (p.isNull())
            p = w->rect().center();
        // Events go to the window's QWindow, so widget points are mapped into window coordinates;
        // moving first lets hover states change as with a real pointer.
        const QPoint at = w->mapTo(&window, p);
        QTest::mouseMove(handle(), at);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
        // The short wait lets queued reactions to the click run before the next step.
        QTest::qWait(30);
    }

    void hover(QWidget* w, QPoint p)
    {
        QTest::mouseMove(handle(), w->mapTo(&window, p));
        QTest::qWait(30);
    }

    // Presses at the first point, moves through the others and releases at the last.
    void drag(QWidget* w, const QList<QPoint>& path)
    {
        QTest::mouseMove(handle(), w->mapTo(&window, path.first()));
        QTest::mousePress(handle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(&window, path.first()));
        for (int i = 1; i < path.size(); ++i) {
            const QPoint from = path.at(i - 1);
            const QPoint to = path.at(i);
            for (int step = 1; step <= 4; ++step) {
                // Each segment is crossed in four moves without waiting between them; from (0, 0)
                // to (40, 20) the pointer visits (10, 5), (20, 10), (30, 15) and (40, 20).
                const QPoint p = from + (to - from) * step / 4;
                QTest::mouseMove(handle(), w->mapTo(&window, p));
            }
        }
        // The pointer is already at the last point, so the release happens where the final move
        // ended.
        QTest::mouseRelease(handle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(&window, path.last()));
        QTest::qWait(30);
    }

    // Takes the mouse off everything, to a corner of the window.
    void rest()
    {
        // Two pixels inside the bottom-right corner keeps the point within the window, so the move
        // is still delivered to it.
        QTest::mouseMove(handle(), QPoint(window.width() - 2, window.height() - 2));
        QTest::qWait(30);
    }

    [[noreturn]] void fail(const QString& why)
    {
        say(QStringLiteral("pagetour: %1").arg(why));
        // Exit code 2 is what shootAll sees as a failed tour for that window size.
        std::exit(2);
    }

    MainWindow& window;

private:
    QWindow* handle() { return window.windowHandle(); }

    QImage settle()
    {
        // The first wait lets the step's own events run before the reference grab is taken.
        QTest::qWait(kSettleStepMs);
        QImage last = window.grab().toImage();
        for (int i = 0; i < kSettleTries; ++i) {
            QTest::qWait(kSettleStepMs);
            QImage now = window.grab().toImage();
            // The first grab equal to the one taken 120 ms before counts as settled and is the
            // picture saved; an animation that ends after 500 ms is settled after about five
            // polls.
            if (now == last)
                return now;
            last = now;
        }
        fail(QStringLiteral("the window never stopped changing at shot %1").arg(count + 1));
    }

    QString folder;
    // Shared by every section walk, so numbering continues across sections rather than restarting
    // in each one.
    int count = 0;
};

LmContentWidget* sectionPage(MainWindow& w)
{
    // Yields null when the tab page's current widget is not an LmContentWidget, which openSection
    // then reports as failure.
    return qobject_cast<LmContentWidget*>(w.tabPage->pageStack->currentWidget());
}

template <class Page>
Page* openSection(Tour& tour, int index)
{
    // The section number is used as an index into the menu's tiles; an index past the end gives
    // null through value(), and click() then fails.
    const QList<LmMenuItem*> tiles = tour.window.menuPage->findChildren<LmMenuItem*>();
    tour.click(tiles.value(index));
    auto* page = qobject_cast<Page*>(sectionPage(tour.window));
    // A cast failure means the click opened nothing, or opened a page of another type.
    if (!page)
        tour.fail(QStringLiteral("section %1 did not open").arg(index));
    return page;
}

void backToMenu(Tour& tour)
{
    tour.click(tour.window.tabPage->menuButton);
    // Resting after the menu button leaves no hover highlight in the next shot.
    tour.rest();
}

QList<LmCoverItem*> covers(QWidget* coverWidget)
{
    return coverWidget->findChildren<LmCoverItem*>();
}

void tourScope(Tour& tour)
{
    auto* guide = openSection<LmScopeWidget>(tour, eWidgetScope);
    tour.rest();
    tour.shoot(QStringLiteral("scope-tiles"));
    // The first cover opens page 0; the loop then clicks the right button after every page, the
    // last one included, and the next shot is named for the tiles.
    tour.click(covers(guide->coverWidget).value(0));
    for (int page = 0; page < guide->items.size(); ++page) {
        tour.rest();
        tour.shoot(QStringLiteral("scope-page%1").arg(page));
        if (page != 1) {
            // The mouse over the picture names the part under it.
            QWidget* picture = guide->curPage->imageWidget;
            // Fractions of the picture's size; on an 800 x 600 picture, (0.55, 0.15) becomes the
            // point (440, 90).
            const QList<QPointF> spots = {{0.55, 0.15}, {0.55, 0.51}, {0.5, 0.84}};
            for (int i = 0; i < spots.size(); ++i) {
                const QPoint p(int(picture->width() * spots.at(i).x()), int(picture->height() * spots.at(i).y()));
                tour.hover(picture, p);
                tour.shoot(QStringLiteral("scope-page%1-part%2").arg(page).arg(i));
            }
        }
        tour.click(guide->rightBtn);
    }
    tour.rest();
    tour.shoot(QStringLiteral("scope-tiles-again"));
    // The left button from the first page goes back to the tiles as well.
    tour.click(covers(guide->coverWidget).value(2));
    tour.rest();
    tour.shoot(QStringLiteral("scope-page2-from-tile"));
    tour.click(guide->leftBtn);
    tour.rest();
    tour.shoot(QStringLiteral("scope-page1-back"));
    backToMenu(tour);
}

void tourSlide(Tour& tour)
{
    auto* guide = openSection<LmSlideWidget>(tour, eWidgetSlide);
    tour.rest();
    tour.shoot(QStringLiteral("slide-tiles"));
    tour.click(covers(guide->coverWidget).value(0));
    for (int page = 0; page < guide->items.size(); ++page) {
        tour.rest();
        tour.shoot(QStringLiteral("slide-page%1").arg(page));
        tour.click(guide->rightBtn);
    }
    tour.rest();
    tour.shoot(QStringLiteral("slide-tiles-again"));
    // Cover 1 is opened and left is clicked at once, and the shot that follows is named for page
    // 0.
    tour.click(covers(guide->coverWidget).value(1));
    tour.click(guide->leftBtn);
    tour.rest();
    tour.shoot(QStringLiteral("slide-page0-back"));
    backToMenu(tour);
}

LmToolButton* tool(LmDisplayWidget* view, int act)
{
    // value() gives null for an action the bar does not hold, and click() then ends the walk.
    return view->measureBar->buttons.value(act);
}

QWidget* firstThumb(LmTableWidget* table, int index = 0)
{
    // A missing chooser table gives null, which click() turns into a failure naming the last shot.
    return table ? table->widgetAt(index) : nullptr;
}

// The annotation tools on a picture view, from the tool bar and the choosers.
void annotate(Tour& tour, LmDisplayWidget* view, const QString& prefix)
{
    LmMeasureWidget* canvas = view->imageWidget->measureWidget;
    const int w = canvas->width();
    const int h = canvas->height();
    // Spots are fractions of the canvas size measured once at the start; on a 1000 x 600 canvas,
    // spot(0.3, 0.25) is (300, 150).
    auto spot = [&](double x, double y) { return QPoint(int(w * x), int(h * y)); };

    tour.click(tool(view, LmMeasureBar::eActLine));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-line"));
    tour.click(view->propWidget->colorWidget->swatches.value(2)); // blue
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-line-blue"));

    tour.click(tool(view, LmMeasureBar::eActArrow));
    // With the arrow tool active, a drag from the canvas centre up and to the left; the shot that
    // follows is named for a moved arrow.
    tour.drag(canvas, {spot(0.5, 0.5), spot(0.3, 0.25)});
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-arrow-moved"));

    tour.click(tool(view, LmMeasureBar::eActPen));
    tour.drag(canvas, {spot(0.15, 0.7), spot(0.25, 0.6), spot(0.35, 0.75), spot(0.45, 0.62)});
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-pen"));
    tour.click(tool(view, LmMeasureBar::eActPen));

    tour.click(tool(view, LmMeasureBar::eActShape));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-shape-chooser"));
    tour.click(firstThumb(view->shapeWidget(), 1));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-shape"));
    tour.drag(canvas, {spot(0.5, 0.5), spot(0.7, 0.3)});
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-shape-moved"));

    tour.click(tool(view, LmMeasureBar::eActText));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-text"));
    // A press on the selected text opens it for typing.
    tour.click(canvas, spot(0.5, 0.5));
    // The typed text goes to whichever widget holds focus after that press.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cells"));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-text-typed"));
    tour.click(canvas, spot(0.9, 0.1));

    tour.click(tool(view, LmMeasureBar::eActSticker));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-sticker-chooser"));
    tour.click(firstThumb(view->stampWidget(), 3));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-sticker"));

    tour.click(tool(view, LmMeasureBar::eActBorder));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-border-chooser"));
    tour.click(firstThumb(view->borderWidget(), 2));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-border"));

    tour.click(tool(view, LmMeasureBar::eActSelect));
    tour.drag(canvas, {spot(0.6, 0.6), spot(0.85, 0.85)});
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-selection"));
    tour.click(tool(view, LmMeasureBar::eActSelect));

    // Two undos, then one redo, with a shot after each stage.
    tour.click(tool(view, LmMeasureBar::eActUndo));
    tour.click(tool(view, LmMeasureBar::eActUndo));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-undone"));
    tour.click(tool(view, LmMeasureBar::eActRedo));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-redone"));

    tour.click(tool(view, LmMeasureBar::eActCompare));
    // Its thumbnails and the compared picture are read off the window's thread.
    if (!waitFor([&] { return !view->choosers().compareListing() && view->choosers().thumbLoader()->pendingCount() == 0; }, 60000))
        tour.fail(QStringLiteral("the comparison thumbnails were not read"));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-compare-chooser"));
    // If there is no compare widget, or it holds no LmTableWidget, null is passed and click() ends
    // the walk.
    tour.click(view->compareWidget() ? view->compareWidget()->findChild<LmTableWidget*>() ? firstThumb(view->compareWidget()->findChild<LmTableWidget*>(), 1) : nullptr : nullptr);
    if (!waitFor([&] { return !view->choosers().compareOpener()->isBusy(); }, 60000))
        tour.fail(QStringLiteral("the compared picture was not read"));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-compare"));
    tour.click(tool(view, LmMeasureBar::eActCompare));
    tour.rest();
    tour.shoot(prefix + QStringLiteral("-compare-closed"));
}

void tourCamera(Tour& tour)
{
    auto* page = openSection<LmCameraWidget>(tour, eWidgetCamera);
    tour.rest();
    tour.shoot(QStringLiteral("camera-none"));

    // From now on the camera sends a frame only when asked: its first, always the same.
    Nexicam_set_Option(NEXICAM_OPTION_TRIGGER, 1);
    // NEXICAM_SIM_DEVICES was emptied in shootOne, so this 640 x 480 simulated device is the only
    // camera, and "camera-none" was shot before it existed.
    NexicamSim_Plug(NEXICAM_SIM_DEFAULT_VENDOR, NEXICAM_SIM_DEFAULT_PRODUCT, "pagetour",
                    "Nexicam USB Microscope", 640, 480, 0);
    if (!waitFor([&] { return page->curCamera && page->curCamera->isOpen(); }))
        tour.fail(QStringLiteral("the camera did not open"));
    // In trigger mode, this snap asks for the single frame the live shot shows.
    Nexicam_Snap(page->curCamera->handle);
    // Shooting only after the display holds an image keeps an empty view out of "camera-live".
    if (!waitFor([&] { return !page->displayWidget->imageWidget->image.isNull(); }))
        tour.fail(QStringLiteral("the camera sent no frame"));
    tour.shoot(QStringLiteral("camera-live"));

    annotate(tour, page->displayWidget, QStringLiteral("camera"));

    tour.click(page->displayWidget->cancelBtn);
    tour.rest();
    tour.shoot(QStringLiteral("camera-cancelled"));
    backToMenu(tour);
}

void waitForThumbnails(Tour& tour, LmThumbWidget* grid)
{
    // Up to 60 s.
    if (!waitFor([&] { return !grid->thumbnailsPending(); }, 60000))
        tour.fail(QStringLiteral("thumbnails were never read"));
}

QWidget* gridItem(LmThumbWidget* grid, int index)
{
    // The thumbnail picture inside the item is returned so the click lands on it; an index past
    // the list, or an item of another type, gives null.
    auto* item = qobject_cast<LmThumbItem*>(grid->thumbItems.value(index));
    return item ? static_cast<QWidget*>(item->thumbImage) : nullptr;
}

void tourSample(Tour& tour)
{
    auto* page = openSection<LmSampleWidget>(tour, eWidgetSample);
    waitForThumbnails(tour, page->thumbWidget);
    tour.rest();
    tour.shoot(QStringLiteral("sample-grid"));
    // The large picture is read off the window's thread.
    const auto waitForPicture = [&] {
        if (!waitFor([&] { return !page->opener->isBusy(); }, 60000))
            tour.fail(QStringLiteral("the sample was not read"));
    };
    tour.click(gridItem(page->thumbWidget, 1));
    waitForPicture();
    tour.rest();
    tour.shoot(QStringLiteral("sample-browse1"));
    tour.click(page->rightBtn);
    waitForPicture();
    tour.rest();
    tour.shoot(QStringLiteral("sample-browse2"));
    tour.click(page->leftBtn);
    // Two steps left from the second picture reach the first, matching the shot name "browse0".
    tour.click(page->leftBtn);
    waitForPicture();
    tour.rest();
    tour.shoot(QStringLiteral("sample-browse0"));
    backToMenu(tour);
}

void tourLibrary(Tour& tour)
{
    auto* page = openSection<LmLibraryWidget>(tour, eWidgetLibrary);
    waitForThumbnails(tour, page->thumbWidget);
    tour.rest();
    tour.shoot(QStringLiteral("library-grid"));
    // The mouse over a thumbnail offers its remove button.
    tour.hover(gridItem(page->thumbWidget, 0), QPoint(20, 20));
    tour.shoot(QStringLiteral("library-hover"));
    // The second page is visited only when its button is present, visible and enabled;
    // fillPictureFolder copies every sample twice so that one exists.
    if (page->thumbWidget->nextPageBtn && page->thumbWidget->nextPageBtn->isVisible()
        && page->thumbWidget->nextPageBtn->isEnabled()) {
        tour.click(page->thumbWidget->nextPageBtn);
        waitForThumbnails(tour, page->thumbWidget);
        tour.rest();
        tour.shoot(QStringLiteral("library-page2"));
        tour.click(page->thumbWidget->prevPageBtn);
        waitForThumbnails(tour, page->thumbWidget);
    }
    tour.click(gridItem(page->thumbWidget, 2));
    // A click that leaves no display widget means no picture was opened.
    if (!page->displayWidget)
        tour.fail(QStringLiteral("no picture opened"));
    // The picture is read off the window's thread.
    if (!waitFor([&] { return !page->opener->isBusy(); }, 60000))
        tour.fail(QStringLiteral("the picture was not read"));
    tour.rest();
    tour.shoot(QStringLiteral("library-picture"));
    annotate(tour, page->displayWidget, QStringLiteral("library"));
    tour.click(page->displayWidget->cancelBtn);
    tour.rest();
    tour.shoot(QStringLiteral("library-picture-cancelled"));
    // The right button leads back to the grid, which is shot once its thumbnails are read again.
    tour.click(page->rightBtn);
    waitForThumbnails(tour, page->thumbWidget);
    tour.rest();
    tour.shoot(QStringLiteral("library-back"));
    backToMenu(tour);
}

// The sample pictures, as if saved one a minute apart, make the picture folder.
bool fillPictureFolder(const QString& home)
{
    // This is the picture folder under the temporary home that shootOne has just pointed HOME at.
    const QString folder = home + QStringLiteral("/Documents/Scopora");
    if (!QDir().mkpath(folder))
        return false;
    QStringList samples = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/sample"))
                              .entryList(QDir::Files, QDir::Name);
    // Fixed modification times, so the order of pictures does not depend on when the run happens.
    const QDateTime start(QDate(2024, 1, 31), QTime(15, 0), Qt::UTC);
    int minute = 0;
    // Twice over, so the grid has a second page.
    for (const QString& name : samples + samples) {
        // The second pass gets an "again_" prefix; with 4 samples, copies 0 to 3 keep their names,
        // copies 4 to 7 are renamed, and copy 5 is stamped 15:05 UTC.
        const QString to = folder + QLatin1Char('/') + (minute < samples.size() ? QString() : QStringLiteral("again_")) + name;
        if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/sample/") + name, to))
            return false;
        QFile file(to);
        // QFile::setFileTime works only on an open file, so each copy is opened before its time is
        // set.
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(start.addSecs(60 * minute++), QFileDevice::FileModificationTime))
            return false;
    }
    // An empty sample folder copies nothing and counts as failure.
    return !samples.isEmpty();
}

int shootOne(int argc, char** argv, bool small, const QString& folder)
{
    // A home of its own: settings, picture folder, cache.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // These are set before the application object exists, so the toolkit and the program find only
    // the temporary home's config, data and cache.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));
    // A fixed locale keeps locale-dependent text the same on every machine.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("NEXICAM_SIM_DEVICES", ""); // no camera until the tour plugs one in

    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    // Both native and INI settings, user and system scope, point into the home, so no earlier
    // settings can leak in.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, home.filePath(QStringLiteral("settings/user")));
        QSettings::setPath(format, QSettings::SystemScope, home.filePath(QStringLiteral("settings/system")));
    }
    if (!QDir().mkpath(folder) || !fillPictureFolder(home.path())) {
        say(QStringLiteral("pagetour: cannot prepare %1 or the picture folder").arg(folder));
        return 2;
    }

    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    // As the start-up reads them: the launch screen's fonts alone until it is shot.
    LmFont::instance().initFontsOnDemand();

    // The small window is 1920 x 1080 scaled by 2/3: 1280 x 720, with the same ratio passed to the
    // window.
    const float ratio = small ? 2.0f / 3.0f : 1.0f;
    const QSize size = small ? QSize(1280, 720) : QSize(1920, 1080);
    // The pointer of the X server rests outside what the tour touches.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    // The launch screen's pictures as the program's start-up prepares them, each scaled to
    // the size it is drawn at.
    LmPixmapPreloader launchPictures(LmLaunchWidget::pictureFiles());
    LmStartup::scaleLaunchPictures(launchPictures, size, ratio);
    MainWindow window(ratio, nullptr);
    window.setFixedSize(size);
    window.move(0, 0);
    launchPictures.finish();
    window.show();
    // A window never exposed ends the child with code 2; an inactive window only gets a note.
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, 2000))
        say(QStringLiteral("pagetour: the window is not active; going on"));

    Tour tour(window, folder);
    tour.rest();
    tour.shoot(QStringLiteral("launch"));
    // The remaining fonts are registered only after the launch shot, as the program does once past
    // its launch screen.
    LmFont::instance().registerPending();
    tour.click(window.launchPage->startButton);
    tour.rest();
    tour.shoot(QStringLiteral("menu"));
    const QList<LmMenuItem*> tiles = window.menuPage->findChildren<LmMenuItem*>();
    tour.hover(tiles.value(0), tiles.value(0)->rect().center());
    tour.shoot(QStringLiteral("menu-hover"));

    // Fixed order; each walk begins and ends on the menu, so the next one finds its tiles.
    tourScope(tour);
    tourSlide(tour);
    tourCamera(tour);
    tourSample(tour);
    tourLibrary(tour);
    tour.shoot(QStringLiteral("menu-end"));
    return 0;
}

QStringList shotsIn(const QString& folder)
{
    QStringList out;
    // Searched recursively, so the "large" and "small" subfolders written by shoot are both
    // listed, as names like "large/01-launch.png".
    QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

int compare(const QString& a, const QString& b)
{
    const QStringList inA = shotsIn(a);
    const QStringList inB = shotsIn(b);
    // Two empty folders are an error (2) rather than a match.
    if (inA.isEmpty() && inB.isEmpty()) {
        say(QStringLiteral("no shots in %1 or %2").arg(a, b));
        return 2;
    }
    // The union of both lists, so a shot that is in only one folder is reported too.
    QStringList all = inA + inB;
    all.removeDuplicates();
    all.sort();
    int differing = 0;
    for (const QString& name : qAsConst(all)) {
        if (!inA.contains(name) || !inB.contains(name)) {
            say(QStringLiteral("only in %1: %2").arg(inA.contains(name) ? a : b, name));
            ++differing;
            continue;
        }
        // Both pictures are converted to ARGB32 so each scanline can be read as QRgb values
        // whatever format was stored; an unreadable file gives a 0 x 0 image and falls under the
        // size check.
        const QImage one = QImage(a + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
        const QImage two = QImage(b + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
        if (one.size() != two.size()) {
            say(QStringLiteral("differs: %1 (size %2x%3 against %4x%5)")
                    .arg(name)
                    .arg(one.width())
                    .arg(one.height())
                    .arg(two.width())
                    .arg(two.height()));
            ++differing;
            continue;
        }
        qint64 pixels = 0;
        for (int y = 0; y < one.height(); ++y) {
            const QRgb* p = reinterpret_cast<const QRgb*>(one.constScanLine(y));
            const QRgb* q = reinterpret_cast<const QRgb*>(two.constScanLine(y));
            for (int x = 0; x < one.width(); ++x)
                pixels += p[x] != q[x];
        }
        if (pixels > 0) {
            say(QStringLiteral("differs: %1 (%2 pixels)").arg(name).arg(pixels));
            ++differing;
        }
    }
    say(QStringLiteral("%1 shots compared, %2 differ").arg(all.size()).arg(differing));
    // Missing, resized and changed shots all count toward the exit code of 1.
    return differing > 0 ? 1 : 0;
}

int shootAll(const QString& self, const QString& folder)
{
    // Shots of an earlier walk would mix with these.
    if (!shotsIn(folder).isEmpty()) {
        say(QStringLiteral("pagetour: %1 already holds shots; give a new or empty folder").arg(folder));
        return 2;
    }
    // Each size runs in its own process, since shootOne changes the environment and builds its own
    // QApplication.
    for (const QString& size : {QStringLiteral("large"), QStringLiteral("small")}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(self, {QStringLiteral("shoot-one"), size, folder + QLatin1Char('/') + size});
        // No time limit; a crash or any non-zero exit from the child stops before the other size.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            say(QStringLiteral("pagetour: the %1 window's tour failed").arg(size));
            return 2;
        }
    }
    say(QStringLiteral("%1 shots in %2").arg(shotsIn(folder).size()).arg(folder));
    return 0;
}

int usage()
{
    say(QStringLiteral("usage: pagetour shoot DIR\n       pagetour compare DIR_A DIR_B"));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments without the program's own name.
    const QStringList args = [&] {
        QStringList out;
        for (int i = 1; i < argc; ++i)
            out.append(QString::fromLocal8Bit(argv[i]));
        return out;
    }();
    if (args.size() == 3 && args.at(0) == QLatin1String("compare")) {
        QCoreApplication app(argc, argv);
        return compare(args.at(1), args.at(2));
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("shoot")) {
        QCoreApplication app(argc, argv);
        // The folder is made absolute so the child process gets a full path.
        return shootAll(QCoreApplication::applicationFilePath(), QDir(args.at(1)).absolutePath());
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("shoot-one")
        && (args.at(1) == QLatin1String("large") || args.at(1) == QLatin1String("small"))) {
        int one = 1; // the child's own arguments stay out of the toolkit's way
        return shootOne(one, argv, args.at(1) == QLatin1String("small"), QDir(args.at(2)).absolutePath());
    }
    return usage();
}
