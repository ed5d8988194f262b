// The longest stall of the window (a 10 ms timer's largest gap) while the picture view's
// comparison chooser fills with 200 saved PNGs without thumbnails, and while a
// 24-megapixel JPEG opens large from the library page, each beside the 50 ms goal, the
// latter also beside a small picture opened the same way (what making the view costs);
// with what the same work costs when done in one go, which is what the window would
// wait for if it were done on its thread. Each is measured in a process of its own. The pictures
// are made once and kept beside the program. Reported, not judged.

#include "annotation/lmmeasurebar.h"
#include "core/globals.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbmanager.h"
#include "picture/lmthumbwidget.h"
#include "tests/benchcores.h"
#include "tests/stallprobe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

constexpr int kChooserPictures = 200;
const QSize kSmallSize(640, 480);
const QSize kLargeSize(6000, 4000);
constexpr double kStallGoalMs = 50;
constexpr qint64 kLongestWaitMs = 120000;

QString dataRoot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_pictureview_data");
}

QString chooserHome()
{
    return dataRoot() + QStringLiteral("/chooser");
}

QString openHome()
{
    return dataRoot() + QStringLiteral("/open");
}

QString picturesOf(const QString& home)
{
    return home + QStringLiteral("/Documents/Scopora");
}

// Soft shapes over a gradient, like a stained slide: a picture that takes a real
// decoder's time.
QImage slidePicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(240, 220, 180));
    ground.setColorAt(1, QColor(200, 170, 210));
    painter.fillRect(picture.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    const int r = qMax(8, size.width() / 60);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
        painter.drawEllipse(QPointF((i * 613) % size.width(), (i * 389) % size.height()), r + i % r, r / 2 + i % r);
    }
    painter.end();
    return picture;
}

// 200 names for one PNG without any Exif data, so that each thumbnail decodes it.
bool makeChooserFolder()
{
    const QString folder = picturesOf(chooserHome());
    if (QDir(folder).entryList(QDir::Files).size() == kChooserPictures)
        return true;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString master = dataRoot() + QStringLiteral("/small.png");
    if (!QFileInfo::exists(master) && !slidePicture(kSmallSize).save(master, "PNG"))
        return false;
    for (int i = 0; i < kChooserPictures; ++i) {
        const QString name = folder + QStringLiteral("/IMG_%1.png").arg(20240101000000LL + i);
        if (::link(QFile::encodeName(master).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

QString largePicture()
{
    return picturesOf(openHome()) + QStringLiteral("/IMG_20240101000001.JPG");
}

QString smallPicture()
{
    return picturesOf(openHome()) + QStringLiteral("/IMG_20240101000000.JPG");
}

bool makeOpenFolder()
{
    if (QFileInfo::exists(largePicture()) && QFileInfo::exists(smallPicture()))
        return true;
    return QDir().mkpath(picturesOf(openHome())) && slidePicture(kSmallSize).save(smallPicture(), "JPG", 92)
           && slidePicture(kLargeSize).save(largePicture(), "JPG", 92);
}

// Runs the event loop, with a 10 ms timer ticking, from start until done; the largest
// gap between ticks (or since the start) is the longest the window could not have
// answered a click.
double runUntil(const std::function<void()>& start, const std::function<bool()>& done, double* elapsedMs)
{
    QElapsedTimer clock;
    clock.start();
    StallProbe probe;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > kLongestWaitMs)
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(0, start);
    loop.exec();
    const double longest = probe.longestMs();
    *elapsedMs = clock.nsecsElapsed() / 1e6;
    return longest;
}

// The child for the chooser: the stall and the time until every cell holds its
// picture, and what reading the same thumbnails one after another takes.
int measureChooser()
{
    qputenv("HOME", chooserHome().toLocal8Bit());
    g_windowRatio = 1.0f;
    LmDisplayWidget view(false, nullptr);
    view.choosers().setFolders(dataRoot() + QStringLiteral("/no samples"), picturesOf(chooserHome()));
    view.resize(1860, 945);
    view.show();
    view.measureBar->enableMeasureBar(true);
    QCoreApplication::processEvents();
    const auto filled = [&view] {
        QWidget* chooser = view.compareWidget();
        if (!chooser || view.choosers().compareCellsToMake() > 0)
            return false;
        const QList<LmThumbImage*> thumbs = chooser->findChildren<LmThumbImage*>();
        for (const LmThumbImage* thumb : thumbs) {
            if (thumb->image.isNull())
                return false;
        }
        return thumbs.size() == kChooserPictures;
    };
    double elapsed = 0;
    const double stall = runUntil([&view] { view.onBarActionClicked(LmMeasureBar::eActCompare, true); }, filled,
                                  &elapsed);
    QElapsedTimer one;
    one.start();
    int read = 0;
    for (const tagLM_FInfo& info : view.libraryList())
        read += LmThumbManager::instance().getThumbnail(info.path).isNull() ? 0 : 1;
    const double inOneGo = one.nsecsElapsed() / 1e6;
    std::printf("%.3f %.3f %.3f %d\n", stall, elapsed, inOneGo, filled() && read == kChooserPictures ? 1 : 0);
    return 0;
}

// The child for opening large: the stall and the time until the picture is shown, and
// what decoding it takes alone; and the stall while a small picture opens, which is what
// building the view costs whatever the picture.
int measureOpen()
{
    qputenv("HOME", openHome().toLocal8Bit());
    g_windowRatio = 1.0f;
    LmLibraryWidget page(nullptr);
    page.resize(1860, 945);
    page.show();
    QCoreApplication::processEvents();
    double elapsed = 0;
    runUntil([] {}, [&page] { return !page.thumbWidget->thumbnailsPending(); }, &elapsed);
    const auto shown = [&page] {
        return page.displayWidget && !page.opener->isBusy() && !page.displayWidget->imageWidget->image.isNull();
    };
    QStringList paths;
    for (const tagLM_FInfo& info : qAsConst(page.fileList))
        paths << info.path;
    const int large = paths.indexOf(largePicture());
    const int small = paths.indexOf(smallPicture());
    // Opens a picture, waits until it shows and goes back; the stall meanwhile.
    const auto openOne = [&](int index, double* tookMs, QSize* size) {
        const double stall = runUntil([&page, index] { page.onLibraryItemClicked(index); }, shown, tookMs);
        *size = shown() ? page.displayWidget->imageWidget->image.size() : QSize();
        page.onRightBtnClicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stall;
    };
    QSize size;
    double took = 0;
    // The first view made sets up what every later one shares.
    openOne(small, &took, &size);
    const double stall = openOne(large, &elapsed, &size);
    const bool largeShown = size == kLargeSize;
    const double smallStall = openOne(small, &took, &size);
    const bool smallShown = size == kSmallSize;
    QElapsedTimer one;
    one.start();
    const QImage alone = LmPictureFolder::readPicture(largePicture());
    const double decode = one.nsecsElapsed() / 1e6;
    const bool ok = largeShown && smallShown && alone.size() == kLargeSize;
    std::printf("%.3f %.3f %.3f %.3f %d\n", stall, elapsed, decode, smallStall, ok ? 1 : 0);
    return 0;
}

QList<QByteArray> runChild(const QString& self, const QString& what, int count)
{
    QProcess child;
    child.start(self, {what});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return fields.size() == count && fields.last() == "1" ? fields : QList<QByteArray>();
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--measure-chooser")
        return measureChooser();
    if (argc == 2 && QByteArray(argv[1]) == "--measure-open")
        return measureOpen();

    if (!makeChooserFolder() || !makeOpenFolder()) {
        std::printf("could not make the pictures\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QList<QByteArray> chooser = runChild(self, QStringLiteral("--measure-chooser"), 4);
    const QList<QByteArray> open = runChild(self, QStringLiteral("--measure-open"), 5);
    if (chooser.isEmpty() || open.isEmpty()) {
        std::printf("the picture view could not be measured\n");
        return 1;
    }
    const double chooserStall = chooser.at(0).toDouble();
    const double openStall = open.at(0).toDouble();
    std::printf("compare chooser filled, %d PNGs:                            %8.1f ms (the same reads in one go: %8.1f ms) ratio %.2f\n",
                kChooserPictures, chooser.at(1).toDouble(), chooser.at(2).toDouble(),
                chooser.at(1).toDouble() / chooser.at(2).toDouble());
    std::printf("longest GUI stall while the compare chooser fills, %d PNGs: %8.1f ms (goal: %8.1f ms) ratio %.2f\n",
                kChooserPictures, chooserStall, kStallGoalMs, chooserStall / kStallGoalMs);
    std::printf("24-megapixel JPEG opened large:                              %8.1f ms (its decoding alone: %8.1f ms) ratio %.2f\n",
                open.at(1).toDouble(), open.at(2).toDouble(), open.at(1).toDouble() / open.at(2).toDouble());
    std::printf("longest GUI stall while a 24-megapixel JPEG opens:          %8.1f ms (goal: %8.1f ms) ratio %.2f\n",
                openStall, kStallGoalMs, openStall / kStallGoalMs);
    const double smallStall = open.at(3).toDouble();
    std::printf("longest GUI stall while a 24-megapixel JPEG opens:          %8.1f ms (a %dx%d JPEG: %8.1f ms) ratio %.2f\n",
                openStall, kSmallSize.width(), kSmallSize.height(), smallStall, openStall / smallStall);
    return 0;
}
