// Start-up cost: from starting the process to the launch screen painted, for the
// program's own start-up beside a bare Qt Widgets window of the same size, both started
// the same way in the same run on the platform the benchmark runs on. Reported, not judged.
//
// Run without arguments it measures; with "--launch" it is the program's start-up,
// reporting once the launch screen has been painted.

#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "tests/benchcores.h"
#include "widgets/lmlaunchwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kTimeoutMs = 30000;

// Reports on stdout and quits once the watched widget's first paint is over: the
// queued call runs when the whole window update, flush included, has returned.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget* watched) : watched(watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched && event->type() == QEvent::Paint && !reported) {
            reported = true;
            QMetaObject::invokeMethod(this, [this] { report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        const QWidget* window = watched->window();
        std::printf("painted %d %d %s\n", window->width(), window->height(),
                    qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget* watched;
    bool reported = false;
};

int runLaunch(int argc, char** argv)
{
    // The same steps as the program's main.
    QApplication app(argc, argv);
    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    PaintWatcher watcher(window.launchPage);
    window.show();
    return app.exec();
}

struct Run
{
    qint64 ns = -1;
    QString reply;
};

// One process from start to its "painted" line.
Run timeOne(const QString& program, const QStringList& arguments)
{
    Run run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs))
        return run;
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kTimeoutMs)) {
            process.kill();
            process.waitForFinished(kTimeoutMs);
            return run;
        }
    }
    const qint64 ns = clock.nsecsElapsed();
    const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
    process.waitForFinished(kTimeoutMs);
    if (line.startsWith(QLatin1String("painted "))) {
        run.ns = ns;
        run.reply = line.mid(8);
    }
    return run;
}

double medianMs(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : double(v[v.size() / 2]) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--launch") == 0)
        return runLaunch(argc, argv);
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("bench_startup_bare"));

    // Sized like the program's window on this platform; a first run of each warms the caches.
    const Run first = timeOne(self, {QStringLiteral("--launch")});
    const QStringList size = first.reply.split(QLatin1Char(' '));
    if (first.ns < 0 || size.size() < 3) {
        std::printf("the program's start-up did not report its launch screen painted\n");
        return 1;
    }
    const QStringList bareArguments{size.at(0), size.at(1)};
    if (timeOne(bare, bareArguments).ns < 0) {
        std::printf("the bare window did not report itself painted\n");
        return 1;
    }

    // Interleaved, so a change of machine load touches both alike.
    std::vector<qint64> program, baseline;
    for (int i = 0; i < kRuns; ++i) {
        const Run a = timeOne(self, {QStringLiteral("--launch")});
        const Run b = timeOne(bare, bareArguments);
        if (a.ns < 0 || b.ns < 0) {
            std::printf("a start-up run did not finish\n");
            return 1;
        }
        program.push_back(a.ns);
        baseline.push_back(b.ns);
    }
    const double p = medianMs(program);
    const double b = medianMs(baseline);
    std::printf("start-up, process start to launch screen painted (%sx%s, %s, medians of %d runs): "
                "program %.1f ms, bare Qt Widgets window of the same size %.1f ms, ratio %.2f\n",
                qPrintable(size.at(0)), qPrintable(size.at(1)), qPrintable(size.at(2)), kRuns, p,
                b, b > 0 ? p / b : 0.0);
    return 0;
}
