// Streams large frames from the simulated library through LmCamera and reports the
// frame rate and the cost of one frame (notification handled to image emitted) beside
// a plain copy of the same frame. Reported, not judged.

#include "camera/lmcamera.h"
#include "camera/lmlibloader.h"
#include "tests/benchcores.h"
#include "tests/camera/cameratestsettings.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : double(v[v.size() / 2]);
}

void runSize(int width, int height)
{
    NexicamSim_Reset();
    Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 120);
    const char* id = "bench-cam";
    NexicamSim_Plug(NEXICAM_SIM_DEFAULT_VENDOR, NEXICAM_SIM_DEFAULT_PRODUCT, id, "Bench Camera", width, height, 0);
    NexicamDevice d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.deviceId, id);
    std::strcpy(d.deviceName, "Bench Camera");

    LmCamera camera(d);
    if (camera.openDevice() != 0) {
        std::printf("%dx%d: camera did not open\n", width, height);
        return;
    }

    // Frames per second through the queued notifications, as the program gets them.
    int frames = 0;
    QElapsedTimer emitted;
    qint64 lastCost = -1;
    QObject::connect(&camera, &LmCamera::eventImage, [&](void*, int, int) {
        ++frames;
        lastCost = emitted.isValid() ? emitted.nsecsElapsed() : -1;
    });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1200)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double fps = frames * 1000.0 / double(clock.elapsed());

    // One frame: from handling "frame ready" to the emitted image.
    std::vector<qint64> frameCost;
    for (int i = 0; i < 40; ++i) {
        emitted.start();
        lastCost = -1;
        camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
        if (lastCost >= 0)
            frameCost.push_back(lastCost);
    }
    emitted.invalidate();

    // One plain copy of the same number of bytes, in the same run.
    std::vector<unsigned char> from(size_t(camera.bufferSize), 1), to(size_t(camera.bufferSize));
    std::vector<qint64> copyCost;
    QElapsedTimer t;
    for (int i = 0; i < 40; ++i) {
        from[size_t(i)] = static_cast<unsigned char>(i);
        t.start();
        std::memcpy(to.data(), from.data(), from.size());
        copyCost.push_back(t.nsecsElapsed());
    }
    volatile unsigned char sink = to[size_t(39)];
    (void)sink;

    camera.closeDevice();
    const double f = median(frameCost) / 1000.0, c = median(copyCost) / 1000.0;
    std::printf("%dx%d: %.1f frames/s through LmCamera (library set to 120); one frame %.0f us, "
                "one memcpy of %lld bytes %.0f us, ratio %.2f\n",
                width, height, fps, f, (long long)camera.bufferSize, c, c > 0 ? f / c : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const auto settingsDir = cameraTestSettings(); // the camera stores its settings at close
    if (!LmLibLoader::libs().isPresent()) {
        std::printf("camera library not found\n");
        return 1;
    }
    runSize(1920, 1080);
    runSize(2592, 1944);
    NexicamSim_Reset();
    return 0;
}
