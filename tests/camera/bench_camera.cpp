// Streams large frames from the simulated library through LmCamera and reports the
// frame rate and the cost of one frame (notification handled to image emitted) beside
// a plain copy of the same frame; and what opening and closing a camera costs with a
// large settings file beside an empty one. Reported, not judged.

#include "camera/lmcamera.h"
#include "camera/lmlibloader.h"
#include "tests/benchcores.h"
#include "tests/camera/cameratestsettings.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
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

// The settings file as another program or years of use may have left it: groups of
// other cameras up to the given size, then the bench camera's own.
bool writeSettingsFile(qint64 bytes)
{
    const QString file = QSettings(QStringLiteral("Brenlow"), QStringLiteral("Scopora")).fileName();
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    QByteArray text;
    text.reserve(int(bytes) + 4096);
    for (int i = 0; text.size() < bytes; ++i)
        text += QByteArrayLiteral("[Other Camera ") + QByteArray::number(i)
                + QByteArrayLiteral("]\nBrightness=3\nContrast=100\nHue=-20\nSaturation=120\n\n");
    text += QByteArrayLiteral("[Settings Camera]\nBrightness=5\nContrast=90\nHue=10\nSaturation=110\n");
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

// Milliseconds to open the camera and to close it (which stores its settings), the
// medians of a few visits; false when the camera did not open.
bool timeVisits(double* openMs, double* closeMs)
{
    NexicamSim_Reset();
    const char* id = "settings-cam";
    NexicamSim_Plug(NEXICAM_SIM_DEFAULT_VENDOR, NEXICAM_SIM_DEFAULT_PRODUCT, id, "Settings Camera", 64, 48, 0);
    NexicamDevice d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.deviceId, id);
    std::strcpy(d.deviceName, "Settings Camera");
    std::vector<qint64> opens, closes;
    for (int i = 0; i < 5; ++i) {
        LmCamera camera(d);
        QElapsedTimer t;
        t.start();
        if (camera.openDevice() != 0)
            return false;
        opens.push_back(t.nsecsElapsed());
        camera.onHueChanged(i); // a change to store, as a visit makes
        t.start();
        camera.closeDevice();
        closes.push_back(t.nsecsElapsed());
    }
    *openMs = median(opens) / 1e6;
    *closeMs = median(closes) / 1e6;
    return true;
}

bool runSettings()
{
    constexpr qint64 kLarge = 5 * 1024 * 1024;
    double openLarge = 0, closeLarge = 0, openEmpty = 0, closeEmpty = 0;
    if (!writeSettingsFile(kLarge) || !timeVisits(&openLarge, &closeLarge) || !writeSettingsFile(0)
        || !timeVisits(&openEmpty, &closeEmpty)) {
        std::printf("camera settings: the camera did not open or the settings file could not be written\n");
        return false;
    }
    const double large = openLarge + closeLarge, empty = openEmpty + closeEmpty;
    std::printf("camera open and close with a 5 MB settings file: %.1f ms (open %.1f, close %.1f); "
                "with an empty one: %.1f ms (open %.1f, close %.1f), ratio %.2f\n",
                large, openLarge, closeLarge, empty, openEmpty, closeEmpty, empty > 0 ? large / empty : 0.0);
    return true;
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
    const bool settingsTimed = runSettings();
    NexicamSim_Reset();
    return settingsTimed ? 0 : 1;
}
