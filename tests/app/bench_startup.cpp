// Start-up cost: from starting the process to the launch screen painted, for the
// program's own start-up beside a bare Qt Widgets window of the same size, both started
// the same way in the same run, on the platform the benchmark runs on and, where Xvfb
// is installed, on a virtual X server too. Reported, not judged.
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
#include <QStandardPaths>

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
    LmStartup::prepareApplication();
    // The launch pictures decode while the application object connects to the display.
    auto launchPictures = LmStartup::startLaunchPictures();
    QApplication app(argc, argv);
    LmStartup startup(std::move(launchPictures));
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
Run timeOne(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    Run run;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setProcessEnvironment(environment);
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

struct Baseline
{
    QStringList arguments; // after the window size
    const char* name;
};

// The program beside each baseline, on the platform the environment names; false when
// a run fails.
bool measure(const QProcessEnvironment& environment, const std::vector<Baseline>& baselines)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("bench_startup_bare"));
    const QStringList launch{QStringLiteral("--launch")};

    // Sized like the program's window on this platform; a first run of each warms the caches.
    const Run first = timeOne(self, launch, environment);
    const QStringList size = first.reply.split(QLatin1Char(' '));
    if (first.ns < 0 || size.size() < 3) {
        std::printf("the program's start-up did not report its launch screen painted\n");
        return false;
    }
    std::vector<QStringList> bareArguments;
    for (const Baseline& baseline : baselines) {
        bareArguments.push_back(QStringList{size.at(0), size.at(1)} + baseline.arguments);
        if (timeOne(bare, bareArguments.back(), environment).ns < 0) {
            std::printf("the bare window did not report itself painted\n");
            return false;
        }
    }

    // Interleaved, so a change of machine load touches all alike.
    std::vector<qint64> program;
    std::vector<std::vector<qint64>> baseline(baselines.size());
    for (int i = 0; i < kRuns; ++i) {
        const Run a = timeOne(self, launch, environment);
        if (a.ns < 0) {
            std::printf("a start-up run did not finish\n");
            return false;
        }
        program.push_back(a.ns);
        for (size_t b = 0; b < baselines.size(); ++b) {
            const Run r = timeOne(bare, bareArguments[b], environment);
            if (r.ns < 0) {
                std::printf("a start-up run did not finish\n");
                return false;
            }
            baseline[b].push_back(r.ns);
        }
    }
    const double p = medianMs(program);
    for (size_t b = 0; b < baselines.size(); ++b) {
        const double m = medianMs(baseline[b]);
        std::printf("start-up, process start to launch screen painted (%sx%s, %s, medians of %d runs): "
                    "program %.1f ms, %s of the same size %.1f ms, ratio %.2f\n",
                    qPrintable(size.at(0)), qPrintable(size.at(1)), qPrintable(size.at(2)), kRuns, p,
                    baselines[b].name, m, m > 0 ? p / m : 0.0);
    }
    std::fflush(stdout);
    return true;
}

// A virtual X server of a laptop's screen size, stopped when the object goes.
class VirtualDisplay
{
public:
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // The server picks a free display and writes its number once it takes clients.
        server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(kTimeoutMs))
            return false;
        while (!server.canReadLine()) {
            if (!server.waitForReadyRead(kTimeoutMs))
                return false;
        }
        name = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
        return name.size() > 1;
    }
    ~VirtualDisplay()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(kTimeoutMs))
                server.kill();
        }
    }
    QString name;

private:
    QProcess server;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--launch") == 0)
        return runLaunch(argc, argv);
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;

    QCoreApplication app(argc, argv);
    const Baseline plain{{}, "bare Qt Widgets window"};
    const Baseline raster{{QStringLiteral("--raster-only")}, "bare window without a GL surface"};
    // What any program does before its first frame, as the program does: no GL surface,
    // one line of text in the program's own font.
    const Baseline text{{QStringLiteral("--raster-only"), QStringLiteral("--text"),
                         QStringLiteral(SCOPORA_FONT_DIR "/Quicksand Medium.ttf")},
                        "bare window without a GL surface showing one line in the program's font"};
    if (!measure(QProcessEnvironment::systemEnvironment(), {plain, text}))
        return 1;

    // On an X server as well, when one can be had: the toolkit's own set-up costs more
    // there. The later baselines skip what the program skips there, the GL stack.
    VirtualDisplay display;
    if (!display.start()) {
        std::printf("no virtual X server (Xvfb): start-up measured offscreen only\n");
        return 0;
    }
    QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
    x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    x11.insert(QStringLiteral("DISPLAY"), display.name);
    return measure(x11, {plain, raster, text}) ? 0 : 1;
}
