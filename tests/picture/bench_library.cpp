// Builds the "MY LIBRARY" page over folders of 10, 1000 and 10000 saved pictures
// (5 MP JPEGs with their 216-pixel Exif thumbnails) and reports the time until its first
// page is filled (every tile shows its thumbnail) beside what reading those thumbnails
// takes on the loader's workers, the peak memory and one page turn beside the figure for
// 10 pictures; the peak memory after 400 page turns in the 10000 folder beside the peak
// after its first page; over folders of 200 PNGs of 4000 x 3000 and of 200 5 MP JPEGs,
// both without thumbnails, the time until the first page is filled beside its decodes
// spread over the workers, and the longest stall of the event loop meanwhile (a 10 ms
// timer's largest gap); the time until the valid tiles of a first page are filled when
// damaged PNGs (a text chunk declaring 1 GiB) lie among them, beside the same valid
// pictures alone; and, in the program's own window, from the click on MY LIBRARY in the
// menu until the page has settled, the longest stall after the page's first paint at
// 10, 10000 and 50000 pictures and with 200 JPEGs filling, beside the 50 ms a child does
// not notice. Each folder is measured in a process of its own, so peaks do not mix. The
// folders are made once (hard links to one picture) and kept beside the program.
// Reported, not judged.

#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "core/globals.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmthumbmanager.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbloader.h"
#include "picture/lmthumbwidget.h"
#include "tests/benchcores.h"
#include "tests/stallprobe.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmtabwidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const int kCounts[] = {10, 1000, 10000};
// The folder of large pictures without thumbnails, and its picture size.
constexpr int kPngCount = 200;
const QSize kPngSize(4000, 3000);
constexpr int kPageTurns = 400;
// Valid pictures and damaged PNGs that share a first page, the damaged ones newest.
constexpr int kMixedValid = 4;
constexpr int kMixedDamaged = 4;
constexpr double kStallGoalMs = 50;
// The folder of camera JPEGs without thumbnails, each tile a scaled decode.
constexpr int kJpegCount = 200;
// The folders opened in the program's window.
const int kWindowCounts[] = {10, 10000, 50000};
// How long the page must stay quiet once filled to count as settled.
constexpr int kSettleMs = 300;

QString dataRoot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_library_data");
}

QString homeFor(const QString& name)
{
    return dataRoot() + QLatin1Char('/') + name;
}

QString folderFor(int n)
{
    return homeFor(QString::number(n)) + QStringLiteral("/Documents/Scopora");
}

QString pngFolder()
{
    return homeFor(QStringLiteral("png%1").arg(kPngCount)) + QStringLiteral("/Documents/Scopora");
}

// Soft shapes over a gradient, like a stained slide: a picture that takes a real
// decoder's time, yet is quick to write once.
QImage slidePicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(240, 220, 180));
    ground.setColorAt(1, QColor(200, 170, 210));
    painter.fillRect(picture.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
        painter.drawEllipse(QPointF((i * 613) % size.width(), (i * 389) % size.height()), 60 + i % 50,
                            40 + i % 30);
    }
    painter.end();
    return picture;
}

bool linkAll(const QString& master, const QString& folder, int n, const char* pattern)
{
    for (int i = 0; i < n; ++i) {
        const QString name = folder + QLatin1Char('/') + QString::fromLatin1(pattern).arg(20240101000000LL + i);
        if (::link(QFile::encodeName(master).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

// One picture without any Exif data, saved as master beside the folders, then count
// names for it in folder.
bool makeBareFolder(const QString& folder, int count, const QString& master, const QSize& size, const char* format,
                    int quality, const char* pattern)
{
    if (QDir(folder).entryList(QDir::Files).size() == count)
        return true;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString path = dataRoot() + QLatin1Char('/') + master;
    if (!QFileInfo::exists(path) && !slidePicture(size).save(path, format, quality))
        return false;
    return linkAll(path, folder, count, pattern);
}

// 200 names for one 4000 x 3000 PNG.
bool makePngFolder()
{
    return makeBareFolder(pngFolder(), kPngCount, QStringLiteral("master.png"), kPngSize, "PNG", -1, "IMG_%1.png");
}

QString jpegHome()
{
    return homeFor(QStringLiteral("jpeg%1").arg(kJpegCount));
}

// 200 names for one 5 MP JPEG.
bool makeJpegFolder()
{
    return makeBareFolder(jpegHome() + QStringLiteral("/Documents/Scopora"), kJpegCount, QStringLiteral("bare.jpg"),
                          QSize(2592, 1944), "JPG", 92, "IMG_%1.jpg");
}

QString mixedFolder(bool damaged)
{
    return homeFor(QLatin1String(damaged ? "mixed" : "clean")) + QStringLiteral("/Documents/Scopora");
}

// A 1 x 1 PNG with a text chunk after its header that declares 1 GiB and holds a few
// bytes: 57 bytes that make a careless reader allocate the gigabyte.
QByteArray damagedPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    const QByteArray chunk = QByteArray::fromHex("40000000") + "tEXtComment";
    return png.left(33) + chunk + png.mid(33);
}

// The valid pictures of the PNG folder, with older times, beside damaged PNGs made now.
bool makeMixedFolder(bool damaged)
{
    const QString folder = mixedFolder(damaged);
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString master = dataRoot() + QStringLiteral("/master.png");
    if (!linkAll(master, folder, kMixedValid, "IMG_%1.png"))
        return false;
    for (int i = 0; damaged && i < kMixedDamaged; ++i) {
        QFile file(folder + QStringLiteral("/damaged_%1.png").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(damagedPng()) < 0)
            return false;
    }
    return true;
}

// One 5 MP camera-like picture with its thumbnail, then n names for it.
bool makeFolder(int n)
{
    const QString folder = folderFor(n);
    if (QDir(folder).entryList(QDir::Files).size() == n)
        return true;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString master = dataRoot() + QStringLiteral("/master.jpg");
    if (!QFileInfo::exists(master)) {
        if (!slidePicture(QSize(2592, 1944)).save(master, "JPG", 92)
            || !LmThumbManager::instance().setThumbnail(master))
            return false;
    }
    return linkAll(master, folder, n, "IMG_%1.JPG");
}

long peakKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Builds the page over the picture folder of home and shows it; firstMs: the time
// until it was painted.
std::unique_ptr<LmLibraryWidget> showLibrary(const QString& home, double* firstMs)
{
    qputenv("HOME", home.toLocal8Bit());
    g_windowRatio = 1.0f;
    QElapsedTimer clock;
    clock.start();
    auto page = std::make_unique<LmLibraryWidget>(nullptr);
    page->resize(1860, 945);
    page->show();
    QCoreApplication::processEvents();
    page->repaint();
    if (firstMs)
        *firstMs = clock.nsecsElapsed() / 1e6;
    return page;
}

double fillShownPage(LmLibraryWidget& page, double* stallMs);

// What one thumbnail read of a page's picture takes alone, the median of three reads of
// pictures at the end of the list.
double oneRead(const LmLibraryWidget& page)
{
    QList<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        LmThumbManager::instance().getThumbnail(page.fileList.value(page.fileList.size() - 1 - i).path);
        times.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(1);
}

// The tiles of the first page: the reads it waits for.
int firstPageTiles(const LmLibraryWidget& page)
{
    return qMin(page.thumbWidget->itemCount, page.thumbWidget->pageCapacity);
}

// The child: one folder, one page.
int measure(int n)
{
    double first = 0;
    const std::unique_ptr<LmLibraryWidget> shown = showLibrary(homeFor(QString::number(n)), &first);
    LmLibraryWidget& page = *shown;
    const double filled = first + fillShownPage(page, nullptr);
    const double read = oneRead(page);
    QElapsedTimer clock;
    clock.start();
    page.thumbWidget->nextPageBtn->click();
    QCoreApplication::processEvents();
    page.repaint();
    const double turn = clock.nsecsElapsed() / 1e6;
    std::printf("%d %.3f %.3f %ld %d %.3f %d %d\n", n, filled, turn, peakKilobytes(), page.thumbWidget->itemCount,
                read, firstPageTiles(page), LmThumbLoader::workerCount());
    return 0;
}

bool shownPageFilled(LmLibraryWidget& page)
{
    LmThumbWidget* grid = page.thumbWidget;
    if (page.isListing())
        return false;
    const int first = grid->currentPage() * grid->pageCapacity;
    const int end = qMin(grid->itemCount, first + grid->pageCapacity);
    for (int i = first; i < end; ++i) {
        const auto* item = static_cast<LmThumbItem*>(grid->thumbItems.value(i));
        if (!item || item->thumbImage->image.isNull())
            return false;
    }
    return true;
}

// Runs the event loop until the shown page's tiles hold their pictures, with a 10 ms
// timer ticking meanwhile; the largest gap between its ticks (or since the start) is
// the longest time the window could not have answered a click.
double fillShownPage(LmLibraryWidget& page, double* stallMs)
{
    QElapsedTimer clock;
    clock.start();
    StallProbe probe;
    // A real event loop, as the program runs, so pages let go are deleted too.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shownPageFilled(page) || clock.elapsed() > 120000)
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    const double longest = probe.longestMs();
    if (stallMs)
        *stallMs = longest;
    return clock.nsecsElapsed() / 1e6;
}

// The child for a folder of large pictures without thumbnails: first page filled,
// longest stall, and what reading one of its thumbnails costs alone.
int measureDecoded(const QString& home)
{
    double first = 0;
    const std::unique_ptr<LmLibraryWidget> shown = showLibrary(home, &first);
    LmLibraryWidget& page = *shown;
    double stall = 0;
    const double filled = first + fillShownPage(page, &stall);
    const bool read = !LmThumbManager::instance().getThumbnail(page.fileList.value(0).path).isNull();
    std::printf("%.3f %.3f %.3f %d %d %d\n", filled, stall, oneRead(page), LmThumbLoader::workerCount(),
                firstPageTiles(page), read ? page.thumbWidget->itemCount : 0);
    return 0;
}

// The processor time the calling thread has used.
double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Notes the time of the first paint of the library page, wherever the window paints it.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock(clock) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (atMs < 0 && event->type() == QEvent::Paint && qobject_cast<LmLibraryWidget*>(watched)) {
            atMs = clock.nsecsElapsed() / 1e6;
            cpuMs = threadCpuMs();
        }
        return false;
    }
    const QElapsedTimer& clock;
    double atMs = -1;
    double cpuMs = 0;
};

// The child for the program's window: launch screen, menu, the click on MY LIBRARY,
// then the event loop until the page has settled (listed, first page filled, no reads
// left, and quiet for a while). Prints the first paint after the click, the time filled,
// the longest gap of a 10 ms timer after the first paint, the window thread's own
// processor time in that gap and the most it used in any gap.
int measureWindow(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    LmStartup startup;
    MainWindow window(1.0f, nullptr);
    window.setFixedSize(1920, 1080);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QPushButton* start = window.launchPage->startButton;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, start->mapTo(&window, start->rect().center()));
    QWidget* tile = window.menuPage ? window.menuPage->findChildren<LmMenuItem*>().value(eWidgetLibrary) : nullptr;
    if (!tile || !QTest::qWaitFor([tile] { return tile->isVisible(); }, 10000))
        return 1;
    // The menu as the child sees it before the click.
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    // Each tick's time, and the window thread's own processor time then: on a loaded
    // machine a gap is also the time the thread waited for a core.
    struct Tick
    {
        double at;
        double cpu;
    };
    QVector<Tick> ticks;
    ticks.reserve(100000);
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] { ticks.append(Tick{clock.nsecsElapsed() / 1e6, threadCpuMs()}); });
    probe.start(10);
    FirstPaint painted(clock);
    qApp->installEventFilter(&painted);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tile->mapTo(&window, tile->rect().center()));
    auto* page = qobject_cast<LmLibraryWidget*>(window.tabPage ? window.tabPage->pageStack->currentWidget() : nullptr);
    if (!page)
        return 1;
    double filledMs = -1;
    double quietSince = -1;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const bool settled = painted.atMs >= 0 && shownPageFilled(*page) && !page->thumbWidget->thumbnailsPending();
        if (settled && filledMs < 0)
            filledMs = now;
        if (!settled)
            quietSince = -1;
        else if (quietSince < 0)
            quietSince = now;
        if ((quietSince >= 0 && now - quietSince > kSettleMs) || now > 120000)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    qApp->removeEventFilter(&painted);
    const double end = clock.nsecsElapsed() / 1e6;
    // Every gap that ends after the first paint, counted from the paint at the earliest;
    // the longest, the thread's own time in it, and the most own time in any gap.
    double longest = 0;
    double longestCpu = 0;
    double mostCpu = 0;
    Tick last{painted.atMs, painted.cpuMs};
    ticks.append(Tick{end, threadCpuMs()});
    for (const Tick& t : qAsConst(ticks)) {
        if (t.at <= painted.atMs)
            continue;
        if (t.at - last.at > longest) {
            longest = t.at - last.at;
            longestCpu = t.cpu - last.cpu;
        }
        mostCpu = qMax(mostCpu, t.cpu - last.cpu);
        last = t;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f %d\n", painted.atMs, filledMs, longest, longestCpu, mostCpu,
                page->thumbWidget->itemCount);
    return 0;
}

// The child for a folder of valid and damaged pictures: the time from the page's start
// until every valid tile of its first page holds its picture.
int measureMixed(bool damaged)
{
    const std::unique_ptr<LmLibraryWidget> shown = showLibrary(mixedFolder(damaged).section(QLatin1Char('/'), 0, -3), nullptr);
    LmLibraryWidget& page = *shown;
    LmThumbWidget* grid = page.thumbWidget;
    QElapsedTimer clock;
    clock.start();
    int valid = 0;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        valid = 0;
        bool all = true;
        for (int i = 0; i < qMin(grid->itemCount, grid->pageCapacity); ++i) {
            if (page.fileList.value(i).path.contains(QLatin1String("damaged_")))
                continue;
            const auto* item = static_cast<LmThumbItem*>(grid->thumbItems.value(i));
            if (!item || item->thumbImage->image.isNull())
                all = false;
            else
                ++valid;
        }
        if (all || clock.elapsed() > 120000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    std::printf("%.3f %d\n", clock.nsecsElapsed() / 1e6, valid);
    return 0;
}

// The child for page turns: the peak after the first page, and after many turns,
// each page filled before the next.
int measureTurns(int n)
{
    const std::unique_ptr<LmLibraryWidget> shown = showLibrary(homeFor(QString::number(n)), nullptr);
    LmLibraryWidget& page = *shown;
    fillShownPage(page, nullptr);
    const long first = peakKilobytes();
    for (int i = 0; i < kPageTurns; ++i) {
        page.thumbWidget->nextPageBtn->click();
        page.repaint();
        fillShownPage(page, nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%ld %ld %d\n", first, peakKilobytes(), page.thumbWidget->currentPage());
    return 0;
}

QList<QByteArray> runChild(const QString& self, const QStringList& args)
{
    QProcess child;
    child.start(self, args);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed().split(' ');
}

// What filling a first page should take: one thumbnail read alone times the page's
// tiles, spread over the loader's workers.
struct Reads
{
    double read = 0;
    int tiles = 0;
    int workers = 1;
    double expected() const { return read * tiles / workers; }
};

struct Result
{
    double first = 0;
    double turn = 0;
    double peakMb = 0;
    int items = 0;
    Reads reads;
};

// A folder without thumbnails: filled, stall, its reads, items.
struct Decoded
{
    double filled = 0;
    double stall = 0;
    Reads reads;
    int items = 0;
};

bool runDecoded(const QString& self, const QString& home, Decoded* d)
{
    const QList<QByteArray> f = runChild(self, {QStringLiteral("--measure-decoded"), home});
    if (f.size() != 6)
        return false;
    *d = Decoded{f.at(0).toDouble(), f.at(1).toDouble(), Reads{f.at(2).toDouble(), f.at(4).toInt(), f.at(3).toInt()},
                 f.at(5).toInt()};
    return d->reads.workers > 0;
}

bool run(const QString& self, int n, Result* r)
{
    QProcess child;
    child.start(self, {QStringLiteral("--measure"), QString::number(n)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 8)
        return false;
    r->first = fields.at(1).toDouble();
    r->turn = fields.at(2).toDouble();
    r->peakMb = fields.at(3).toDouble() / 1024.0;
    r->items = fields.at(4).toInt();
    r->reads = Reads{fields.at(5).toDouble(), fields.at(6).toInt(), fields.at(7).toInt()};
    return r->reads.workers > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    if (argc == 3 && QByteArray(argv[1]) == "--measure-window") {
        // As the program starts.
        LmStartup::prepareApplication();
        QApplication app(argc, argv);
        return measureWindow(QFile::decodeName(argv[2]));
    }
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--measure")
        return measure(QByteArray(argv[2]).toInt());
    if (argc == 3 && QByteArray(argv[1]) == "--measure-decoded")
        return measureDecoded(QFile::decodeName(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--measure-mixed")
        return measureMixed(QByteArray(argv[2]) == "damaged");
    if (argc == 3 && QByteArray(argv[1]) == "--measure-turns")
        return measureTurns(QByteArray(argv[2]).toInt());

    for (int n : kCounts) {
        if (!makeFolder(n)) {
            std::printf("could not make the folder of %d pictures\n", n);
            return 1;
        }
    }
    for (int n : kWindowCounts) {
        if (!makeFolder(n)) {
            std::printf("could not make the folder of %d pictures\n", n);
            return 1;
        }
    }
    if (!makePngFolder() || !makeJpegFolder()) {
        std::printf("could not make the folders of %d pictures without thumbnails\n", kPngCount);
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    Result base;
    // Warm the file cache once, so the first figure is not the disk's.
    if (!run(self, kCounts[0], &base) || !run(self, kCounts[0], &base)) {
        std::printf("the page could not be measured\n");
        return 1;
    }
    for (int n : kCounts) {
        Result r;
        if (!run(self, n, &r) || r.items != n) {
            std::printf("the page of %d pictures could not be measured\n", n);
            return 1;
        }
        std::printf("library first page filled, %5d pictures: %8.1f ms (%d stored thumbnails read, %.2f ms each / %d workers: %8.1f ms) ratio %.2f\n",
                    n, r.first, r.reads.tiles, r.reads.read, r.reads.workers, r.reads.expected(), r.first / r.reads.expected());
        std::printf("library peak memory,      %5d pictures: %8.1f MB (10 pictures: %8.1f MB) ratio %.2f\n",
                    n, r.peakMb, base.peakMb, r.peakMb / base.peakMb);
        std::printf("library one page turn,    %5d pictures: %8.1f ms (10 pictures: %8.1f ms) ratio %.2f\n",
                    n, r.turn, base.turn, r.turn / base.turn);
    }

    const QList<std::pair<const char*, QString>> decodedFolders = {
        {"PNGs of 4000 x 3000", homeFor(QStringLiteral("png%1").arg(kPngCount))},
        {"JPEGs of 5 MP", jpegHome()},
    };
    for (const auto& folder : decodedFolders) {
        Decoded d;
        if (!runDecoded(self, folder.second, &d) || d.items != kPngCount) {
            std::printf("the folder of %d %s could not be measured\n", kPngCount, folder.first);
            return 1;
        }
        std::printf("library first page filled, %d %s without thumbnails: %8.1f ms (%d decodes, %.1f ms each / %d workers: %8.1f ms) ratio %.2f\n",
                    kPngCount, folder.first, d.filled, d.reads.tiles, d.reads.read, d.reads.workers, d.reads.expected(),
                    d.filled / d.reads.expected());
        std::printf("library longest GUI stall while filling, %d %s: %8.1f ms (goal: %8.1f ms) ratio %.2f\n",
                    kPngCount, folder.first, d.stall, kStallGoalMs, d.stall / kStallGoalMs);
    }

    if (!makeMixedFolder(false) || !makeMixedFolder(true)) {
        std::printf("could not make the folders of valid and damaged pictures\n");
        return 1;
    }
    const QList<QByteArray> clean = runChild(self, {QStringLiteral("--measure-mixed"), QStringLiteral("clean")});
    const QList<QByteArray> mixed = runChild(self, {QStringLiteral("--measure-mixed"), QStringLiteral("damaged")});
    if (clean.size() != 2 || mixed.size() != 2 || clean.at(1).toInt() != kMixedValid
        || mixed.at(1).toInt() != kMixedValid) {
        std::printf("the folders of valid and damaged pictures could not be measured\n");
        return 1;
    }
    std::printf("library valid tiles filled, %d PNGs beside %d damaged PNGs: %8.1f ms (the %d alone: %8.1f ms) ratio %.2f\n",
                kMixedValid, kMixedDamaged, mixed.at(0).toDouble(), kMixedValid, clean.at(0).toDouble(),
                mixed.at(0).toDouble() / clean.at(0).toDouble());

    const int big = kCounts[2];
    const QList<QByteArray> turns = runChild(self, {QStringLiteral("--measure-turns"), QString::number(big)});
    if (turns.size() != 3 || turns.at(2).toInt() != kPageTurns) {
        std::printf("the page turns could not be measured\n");
        return 1;
    }
    const double firstMb = turns.at(0).toDouble() / 1024.0;
    const double turnsMb = turns.at(1).toDouble() / 1024.0;
    std::printf("library peak memory after %d page turns, %5d pictures: %8.1f MB (after the first page: %8.1f MB) ratio %.2f\n",
                kPageTurns, big, turnsMb, firstMb, turnsMb / firstMb);

    QList<std::pair<QString, QString>> windowFolders;
    for (int n : kWindowCounts)
        windowFolders.append({QStringLiteral("%1 pictures").arg(n), homeFor(QString::number(n))});
    windowFolders.append({QStringLiteral("%1 JPEGs filling").arg(kJpegCount), jpegHome()});
    for (const auto& folder : windowFolders) {
        const QList<QByteArray> w = runChild(self, {QStringLiteral("--measure-window"), folder.second});
        if (w.size() != 6 || w.at(5).toInt() <= 0) {
            std::printf("the window over %s could not be measured\n", qPrintable(folder.first));
            return 1;
        }
        const double stall = w.at(2).toDouble();
        std::printf("library window, longest stall after first paint, %s: %8.1f ms (goal: %8.1f ms) ratio %.2f\n",
                    qPrintable(folder.first), stall, kStallGoalMs, stall / kStallGoalMs);
        // What the window's own work was, apart from waiting for a core on a loaded machine.
        std::printf("library window, %s: first paint %.0f ms after the click, filled at %.0f ms; the window thread's own time in the longest stall %.1f ms, in any %.1f ms\n",
                    qPrintable(folder.first), w.at(0).toDouble(), w.at(1).toDouble(), w.at(3).toDouble(), w.at(4).toDouble());
    }
    return 0;
}
