// Live view: frames from the simulated library through LmCamera, the picture view's
// present and the paint of its picture at the 1920 x 1080 design size, timed from
// "frame ready" to painted, beside one memcpy of a frame in the same run under the same
// conditions: after the same 10 ms sleep, from a frame not in the cache. The earlier
// baseline, a memcpy of the frame just pulled right after the paint, stays beside it.
// Then the latency from "frame ready" to painted when painting is slower than the
// camera. Last, the same turns under a virtual X server, where "painted" also takes in
// the push of the picture to the server: the turn ends when the server has it. Reported,
// not judged.

#include "camera/lmcamera.h"
#include "camera/lmlibloader.h"
#include "core/globals.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/benchcores.h"
#include "tests/camera/cameratestsettings.h"
#include "tests/picture/virtualxserver.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const char* const kId = "bench-view";
// Set in the run under the virtual X server.
const char* const kUnderX = "SCOPORA_BENCH_UNDER_X";

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : double(v[v.size() / 2]);
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

NexicamDevice plugCamera(int width, int height)
{
    NexicamSim_Reset();
    NexicamSim_Plug(NEXICAM_SIM_DEFAULT_VENDOR, NEXICAM_SIM_DEFAULT_PRODUCT, kId, "Bench View", width, height, 0);
    NexicamDevice d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.deviceId, kId);
    std::strcpy(d.deviceName, "Bench View");
    return d;
}

// Counts the picture's paints.
class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Paints slowly, like a busy machine, and notes when each paint ended.
class SlowPaint : public QObject
{
public:
    std::atomic<qint64>* ready = nullptr;
    std::vector<qint64> latencies;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            const qint64 r = ready->load();
            if (r > 0)
                latencies.push_back(nowNs() - r);
        }
        return QObject::eventFilter(watched, event);
    }
};

// What the camera page does with a frame: the camera's own picture of it is handed on.
void hand(LmCamera& camera, LmDisplayWidget& view, void* data, int w, int h)
{
    const QImage frame = camera.frameImage();
    if (!frame.isNull() && frame.constBits() == data)
        view.presentFrame(frame);
    else
        view.present(data, w, h);
}

// underX: the window is on an X server, and a paint counts once the server has it.
void runSize(int width, int height, bool underX)
{
    const char* const where = underX ? " under Xvfb, pushed to the X server" : "";
    Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 120);
    LmCamera camera(plugCamera(width, height));
    if (camera.openDevice() != 0) {
        std::printf("%dx%d: camera did not open\n", width, height);
        return;
    }
    LmDisplayWidget view(true, nullptr);
    view.resize(1920, 1080);
    view.show();
    int frames = 0;
    QObject::connect(&camera, &LmCamera::eventImage, &view, [&](void* data, int w, int h) {
        ++frames;
        hand(camera, view, data, w, h);
    });
    PaintCount painted;
    view.imageWidget->installEventFilter(&painted);
    QElapsedTimer t;
    t.start();
    while ((frames < 3 || !view.windowHandle() || !view.windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // Frame ready: the pull, the hand-over to the view and the paint of the picture. Only
    // turns in which a new frame came and was painted count. Each such turn is followed
    // by the baselines, so both see the same load on a shared machine: a memcpy of the
    // very frame just pulled, warm from the pull and the paint (the earlier baseline);
    // then, after the same sleep as the turn, a memcpy of a frame not in the cache. The
    // cold frames take turns and together are larger than any processor cache, so each
    // was last touched far longer ago than the cache remembers.
    std::vector<unsigned char> to(size_t(camera.bufferSize));
    constexpr size_t kColdBytes = size_t(96) << 20;
    std::vector<std::vector<unsigned char>> coldFrames(std::max<size_t>(2, kColdBytes / to.size() + 1));
    for (size_t k = 0; k < coldFrames.size(); ++k)
        coldFrames[k].assign(to.size(), (unsigned char)(k * 37 + 1));
    size_t nextCold = 0;
    std::vector<qint64> cost, pullCost, paintCost, copyCost, coldCost;
    for (int i = 0; i < 200 && cost.size() < 40; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // a new frame is ready
        const int framesBefore = frames;
        const int paintsBefore = painted.paints;
        t.start();
        camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
        const qint64 pulledNs = t.nsecsElapsed();
        view.imageWidget->repaint();
        // A round trip: the server has taken the pushed picture before it answers.
        if (underX)
            QGuiApplication::sync();
        const qint64 ns = t.nsecsElapsed();
        if (frames == framesBefore || painted.paints == paintsBefore)
            continue;
        cost.push_back(ns);
        pullCost.push_back(pulledNs);
        paintCost.push_back(ns - pulledNs);
        const unsigned char* from = camera.frameBuffer;
        t.start();
        std::memcpy(to.data(), from, to.size());
        copyCost.push_back(t.nsecsElapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // as before the turn
        const std::vector<unsigned char>& cold = coldFrames[nextCold++ % coldFrames.size()];
        t.start();
        std::memcpy(to.data(), cold.data(), to.size());
        coldCost.push_back(t.nsecsElapsed());
    }
    view.imageWidget->removeEventFilter(&painted);
    volatile unsigned char sink = to[39];
    (void)sink;

    // The same copy repeated back to back, both buffers hot from the copy before: the
    // best a memcpy of this frame can do, which no live frame sees.
    std::vector<qint64> hotCost;
    for (int i = 0; i < 40; ++i) {
        t.start();
        std::memcpy(to.data(), camera.frameBuffer, to.size());
        hotCost.push_back(t.nsecsElapsed());
    }
    sink = to[41];

    const double f = median(cost) / 1e6, c = median(copyCost) / 1e6, hot = median(hotCost) / 1e6;
    const double cold = median(coldCost) / 1e6;
    std::printf("live view %dx%d%s into %dx%d: frame ready to painted %.2f ms (%.0f frames/s, %zu "
                "frames), memcpy of a frame not in cache after the same 10 ms sleep %.2f ms (memcpy "
                "of the frame right after the paint %.2f ms, ratio %.2f), ratio %.2f\n",
                width, height, where, view.imageWidget->width(), view.imageWidget->height(), f,
                f > 0 ? 1000.0 / f : 0.0, cost.size(), cold, c, c > 0 ? f / c : 0.0,
                cold > 0 ? f / cold : 0.0);
    // The camera library's own copy of the frame into the camera's buffer, the part of the
    // turn that no paint can shorten.
    const double pull = median(pullCost) / 1e6;
    std::printf("live view %dx%d%s: the pull of the frame from the camera library alone %.2f ms (the "
                "paint after it %.2f ms), memcpy of a frame not in cache after the same 10 ms sleep "
                "%.2f ms, ratio %.2f\n",
                width, height, where, pull, median(paintCost) / 1e6, cold, cold > 0 ? pull / cold : 0.0);
    std::printf("live view %dx%d%s: frame ready to painted %.2f ms, memcpy of the frame repeated back "
                "to back %.2f ms, ratio %.2f\n", width, height, where, f, hot, hot > 0 ? f / hot : 0.0);
    camera.closeDevice();
}

void runSlowPainter(int width, int height)
{
    Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 60);
    LmCamera camera(plugCamera(width, height));
    if (camera.openDevice() != 0)
        return;
    LmDisplayWidget view(true, nullptr);
    view.resize(1920, 1080);
    view.show();

    std::atomic<qint64> lastReady{0};
    std::atomic<qint64> shownReady{0};
    // Runs on the library's thread as each notification is sent.
    QObject::connect(&camera, &LmCamera::nexicamEvent, &camera,
                     [&lastReady](unsigned, unsigned, long) { lastReady = nowNs(); }, Qt::DirectConnection);
    QObject::connect(&camera, &LmCamera::eventImage, &view, [&](void* data, int w, int h) {
        shownReady = lastReady.load();
        hand(camera, view, data, w, h);
    });
    SlowPaint slow;
    slow.ready = &shownReady;
    view.imageWidget->installEventFilter(&slow);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    view.imageWidget->removeEventFilter(&slow);
    camera.closeDevice();
    QCoreApplication::processEvents();

    std::vector<qint64> late(slow.latencies.begin() + std::min<size_t>(slow.latencies.size(), 10),
                             slow.latencies.end()); // after the start
    const double last = late.empty() ? 0.0 : double(late.back()) / 1e6;
    std::printf("live view %dx%d, 60 frames/s, paint held to 25 ms: frame ready to painted median "
                "%.1f ms, last %.1f ms over %zu paints in 3 s, beside the 25 ms paint itself: ratio %.2f\n",
                width, height, median(late) / 1e6, last, slow.latencies.size(),
                median(late) / 1e6 / 25.0);
}

// This program again, under a virtual X server of the design size, on the same cores; 0
// when there is none to be had (said in a line), else its exit code.
int runUnderX(char** argv)
{
    VirtualXServer server;
    if (!server.start("1920x1080x24")) {
        std::printf("live view under Xvfb: no virtual X server could be started\n");
        return 0;
    }
    setenv("DISPLAY", server.display.constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv(kUnderX, "1", 1);
    const QByteArray cores = qgetenv(benchcores::kVariable);
    return benchcores::runChild(argv, cores.constData(), nullptr, "");
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QApplication app(argc, argv);
    const auto settingsDir = cameraTestSettings(); // the camera stores its settings at close
    g_windowRatio = 1.0f;
    if (!LmLibLoader::libs().isPresent()) {
        std::printf("camera library not found\n");
        return 1;
    }
    const bool underX = qEnvironmentVariableIsSet(kUnderX);
    runSize(1920, 1080, underX);
    runSize(2592, 1944, underX);
    if (underX) {
        NexicamSim_Reset();
        return 0;
    }
    runSlowPainter(2592, 1944);
    NexicamSim_Reset();
    return runUnderX(argv);
}
