// Builds the "MY LIBRARY" page over folders of 10, 1000 and 10000 saved pictures
// (5 MP JPEGs with their 216-pixel Exif thumbnails) and reports the time until the
// first page is shown, the peak memory and one page turn, each beside the figure for
// 10 pictures. Each folder is measured in a process of its own, so peaks do not mix.
// The folders are made once (hard links to one picture) and kept beside the program.
// Reported, not judged.

#include "app/globals.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmthumbmanager.h"
#include "picture/lmthumbwidget.h"
#include "tests/benchcores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const int kCounts[] = {10, 1000, 10000};

QString dataRoot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_library_data");
}

QString folderFor(int n)
{
    return dataRoot() + QStringLiteral("/%1/Documents/Scopora").arg(n);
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
        QImage picture(2592, 1944, QImage::Format_RGB32);
        picture.fill(QColor(240, 220, 180));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 400; ++i) {
            painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
            painter.drawEllipse(QPointF((i * 613) % 2592, (i * 389) % 1944), 60 + i % 50, 40 + i % 30);
        }
        painter.end();
        if (!picture.save(master, "JPG", 92) || !LmThumbManager::instance().setThumbnail(master))
            return false;
    }
    for (int i = 0; i < n; ++i) {
        const QString name = folder + QStringLiteral("/IMG_%1.JPG").arg(20240101000000LL + i);
        if (::link(QFile::encodeName(master).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

long peakKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: one folder, one page.
int measure(int n)
{
    qputenv("HOME", (dataRoot() + QStringLiteral("/%1").arg(n)).toLocal8Bit());
    g_windowRatio = 1.0f;
    QElapsedTimer clock;
    clock.start();
    LmLibraryWidget page(nullptr);
    page.resize(1860, 945);
    page.show();
    QCoreApplication::processEvents();
    page.repaint();
    const double first = clock.nsecsElapsed() / 1e6;

    clock.restart();
    page.thumbWidget->nextPageBtn->click();
    QCoreApplication::processEvents();
    page.repaint();
    const double turn = clock.nsecsElapsed() / 1e6;
    std::printf("%d %.3f %.3f %ld %d\n", n, first, turn, peakKilobytes(), page.thumbWidget->itemCount);
    return 0;
}

struct Result
{
    double first = 0;
    double turn = 0;
    double peakMb = 0;
    int items = 0;
};

bool run(const QString& self, int n, Result* r)
{
    QProcess child;
    child.start(self, {QStringLiteral("--measure"), QString::number(n)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5)
        return false;
    r->first = fields.at(1).toDouble();
    r->turn = fields.at(2).toDouble();
    r->peakMb = fields.at(3).toDouble() / 1024.0;
    r->items = fields.at(4).toInt();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--measure")
        return measure(QByteArray(argv[2]).toInt());

    for (int n : kCounts) {
        if (!makeFolder(n)) {
            std::printf("could not make the folder of %d pictures\n", n);
            return 1;
        }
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
        std::printf("library first page shown, %5d pictures: %8.1f ms (10 pictures: %8.1f ms) ratio %.2f\n",
                    n, r.first, base.first, r.first / base.first);
        std::printf("library peak memory,      %5d pictures: %8.1f MB (10 pictures: %8.1f MB) ratio %.2f\n",
                    n, r.peakMb, base.peakMb, r.peakMb / base.peakMb);
        std::printf("library one page turn,    %5d pictures: %8.1f ms (10 pictures: %8.1f ms) ratio %.2f\n",
                    n, r.turn, base.turn, r.turn / base.turn);
    }
    return 0;
}
