// LmCamera and the binding against the simulated library beside the test. The test
// links the library too, for its controls; both reach the same loaded copy.

#include "camera/lmcamera.h"
#include "tests/camera/cameratestsettings.h"
#include "camera/lmctrlpanel.h"
#include "camera/lmhotplugnotifier.h"
#include "camera/lmlibloader.h"
#include "tests/testtime.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QPointer>
#include <QSettings>
#include <QSlider>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The id the simulated camera is plugged under in nearly every test; failedOpens uses "other" to
// ask for a camera that was never plugged.
const char* const kId = "test-cam";

// Builds a device record as enumeration would hand it over, zeroed first; the id is cut to one
// byte less than its field so it stays terminated, while a name as long as the field fills it with
// no terminator.
NexicamDevice record(const char* id, const QByteArray& name)
{
    NexicamDevice d;
    std::memset(&d, 0, sizeof d);
    d.vendorId = NEXICAM_SIM_DEFAULT_VENDOR;
    d.productId = NEXICAM_SIM_DEFAULT_PRODUCT;
    std::strncpy(d.deviceId, id, sizeof d.deviceId - 1);
    std::memcpy(d.deviceName, name.constData(), size_t(std::min(name.size(), int(sizeof d.deviceName))));
    return d;
}

// Each call opens the store afresh for the same organization and application as the camera; an
// absent key gives an invalid QVariant, which the tests use to mean "never stored".
QVariant stored(const QString& group, const QString& key)
{
    QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
    settings.beginGroup(group);
    return settings.value(key);
}

// The value reaches the file when the QSettings object is destroyed at the end of the call, so a
// camera opened afterwards reads it.
void store(const QString& group, const QString& key, qlonglong value)
{
    QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
    settings.beginGroup(group);
    settings.setValue(key, value);
}

// Plugs the 64 x 48 test camera and opens it; true once its first frame has come.
bool streaming(LmCamera& camera, const QSignalSpy& frames)
{
    return NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0) == 0 && camera.openDevice() == 0
           && QTest::qWaitFor([&] { return frames.count() >= 1; });
}

// Reads the value from the library itself rather than from the camera's params, so a test sees
// what was applied; the -9999 is left in place when the call does not write, so a failed read
// shows up as a mismatch.
int64_t libraryParam(void* handle, unsigned id)
{
    int64_t v = -9999;
    LmLibLoader::libs().Nexicam_get_Param(handle, id, &v);
    return v;
}

} // namespace

// QtTest runs init before and cleanup after each test function and each data row, so every case
// starts with an empty simulator and an empty settings group of its own.
class tst_LmCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bindingUsesLibraryBeside();
    void newCameraWritesDefaultsAtClose();
    void storedValuesReachCamera_data();
    void storedValuesReachCamera();
    void settingsFileNotRegular();
    void settingsReadOnceWrittenOnce();
    void failedCloseKeepsCamera();
    void unsupportedParameterKeepsOlderKey();
    void changeSlots();
    void framesArrive();
    void keptFramesStayAsTheyWere();
    void reopenUnderRunningStream();
    void destroyedWhileStreaming();
    void otherEventsGiveNoFrame();
    void queuedEventAfterCloseGivesNoFrame();
    void badPullDropsFrame_data();
    void badPullDropsFrame();
    void failedPullDropsFrame();
    void framesGrowAfterOpening();
    void notificationsMerge();
    void notificationBeforeOpeningHoldsNothingBack();
    void slowReceiverGetsNewestFrame();
    void lostDevice_data();
    void lostDevice();
    void staleLostNoticeIgnored();
    void failedOpens_data();
    void failedOpens();
    void streamStartFailure();
    void boundedTextFields();
    void hotplugNotifierOutlivesPages();
    void panelDrivesCamera();
    void exposureConversions_data();
    void exposureConversions();

private:
    // "Test Cam " plus the running test function's name, used both as the camera's name and as its
    // settings group; rows of one data-driven function share it, and init clears it before each
    // row.
    QString name;
    // Holds the temporary folder that all settings paths point into for the whole run; freeing it
    // would leave QSettings writing into a removed folder.
    std::unique_ptr<QTemporaryDir> settingsDir;
};

// Test mode and the redirect come before the first QSettings is made, so no real user store is
// read; the two checks prove the store lives in the temporary folder and starts empty.
void tst_LmCamera::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
    QVERIFY(settings.fileName().startsWith(settingsDir->path() + QLatin1Char('/')));
    QVERIFY(settings.allKeys().isEmpty());
}

// Resetting first unplugs any camera and drops any option a previous test set; removing the group
// clears what an earlier row of the same function stored.
void tst_LmCamera::init()
{
    NexicamSim_Reset();
    name = QStringLiteral("Test Cam ") + QString::fromLatin1(QTest::currentTestFunction());
    QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
    settings.remove(name);
}

// Reset again so no stream, handle or plugged camera from this test carries into the next one.
void tst_LmCamera::cleanup()
{
    NexicamSim_Reset();
}

// The function pointer resolved by the loader equals the address of the symbol the test links only
// when both come from one loaded copy; otherwise the simulator's controls would drive a different
// copy from the camera's.
void tst_LmCamera::bindingUsesLibraryBeside()
{
    const LmLibLoader& lib = LmLibLoader::libs();
    QVERIFY(lib.isPresent());
    QVERIFY(lib.library && lib.library->isLoaded());
    QVERIFY(lib.Nexicam_Enum == &::Nexicam_Enum); // the same loaded copy as the controls
    QVERIFY(lib.Nexicam_set_Filter && lib.Nexicam_get_Resolutions && lib.Nexicam_Snap && lib.Nexicam_get_Param);

    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    QCOMPARE(lib.enumDevices(list), 1u);
    QCOMPARE(nexicamDeviceId(list[0]), QByteArray(kId));
}

// After one open, the size comes from the simulated camera and the buffer holds three bytes per
// pixel: 64 x 48 x 3 = 9216. The defaults (hue 0, saturation 100, brightness 0, contrast 100)
// appear in the store only after the close, which also frees the buffer and the library handle.
void tst_LmCamera::newCameraWritesDefaultsAtClose()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 0);
    QVERIFY(camera.isOpen());
    QCOMPARE(camera.width, 64);
    QCOMPARE(camera.height, 48);
    QCOMPARE(camera.bufferSize, 64LL * 48 * 3);
    QVERIFY(camera.params.hue.supported && camera.params.contrast.supported);
    QCOMPARE(camera.params.hue.min, -180LL);
    QCOMPARE(camera.params.hue.max, 180LL);
    QCOMPARE(camera.params.saturation.value, camera.params.saturation.def);
    QVERIFY(!stored(name, QStringLiteral("Hue")).isValid()); // nothing before closing

    camera.closeDevice();
    QVERIFY(!camera.isOpen());
    QVERIFY(!camera.frameBuffer);
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    QCOMPARE(stored(name, QStringLiteral("Hue")).toLongLong(), 0LL);
    QCOMPARE(stored(name, QStringLiteral("Saturation")).toLongLong(), 100LL);
    QCOMPARE(stored(name, QStringLiteral("Brightness")).toLongLong(), 0LL);
    QCOMPARE(stored(name, QStringLiteral("Contrast")).toLongLong(), 100LL);
    camera.closeDevice(); // closing twice does nothing
}

// Each row stores a value under one key and gives the value the camera must end up with after
// clamping or falling back to the default.
void tst_LmCamera::storedValuesReachCamera_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QVariant>("inStore");
    QTest::addColumn<qlonglong>("applied"); // ranges: hue -180..180, others as the library says
    QTest::newRow("in range") << "Saturation" << unsigned(NEXICAM_PARAM_SATURATION) << QVariant(150) << 150LL;
    // A stored 1000000000 is cut to the hue maximum of 180.
    QTest::newRow("huge hue") << "Hue" << unsigned(NEXICAM_PARAM_HUE) << QVariant(1000000000) << 180LL;
    // The largest 64-bit value clamps to the simulated brightness maximum of 100, with no overflow
    // on the way.
    QTest::newRow("largest 64-bit brightness") << "Brightness" << unsigned(NEXICAM_PARAM_BRIGHTNESS)
                                               << QVariant(qlonglong(9223372036854775807LL)) << 100LL;
    QTest::newRow("below the range") << "Contrast" << unsigned(NEXICAM_PARAM_CONTRAST) << QVariant(-5) << 0LL;
    // Text that is not a number gives the parameter's default, here hue 0.
    QTest::newRow("text: the default") << "Hue" << unsigned(NEXICAM_PARAM_HUE) << QVariant(QStringLiteral("warm")) << 0LL;
    QTest::newRow("text saturation: its default") << "Saturation" << unsigned(NEXICAM_PARAM_SATURATION)
                                                  << QVariant(QStringLiteral("x1")) << 100LL;
    // A numeric text too large for 64 bits is not treated like other text: it clamps to the
    // minimum, -100, rather than to the default of 0.
    QTest::newRow("beyond 64 bits") << "Brightness" << unsigned(NEXICAM_PARAM_BRIGHTNESS)
                                    << QVariant(QStringLiteral("-99999999999999999999")) << -100LL;
}

// A stored value reaches the camera within its range; what was applied is stored back.
void tst_LmCamera::storedValuesReachCamera()
{
    QFETCH(QString, key);
    QFETCH(unsigned, id);
    QFETCH(QVariant, inStore);
    QFETCH(qlonglong, applied);
    {
        QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
        settings.beginGroup(name);
        settings.setValue(key, inStore);
    }
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 0);
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_MANUAL), int64_t(1));
    QCOMPARE(libraryParam(camera.handle, id), int64_t(applied));
    // The pointers follow the same order as keys, so indexOf(key) picks the entry that belongs to
    // the row's key.
    const CameraParamEntry* entries[] = {&camera.params.hue, &camera.params.saturation,
                                         &camera.params.brightness, &camera.params.contrast};
    const QStringList keys{"Hue", "Saturation", "Brightness", "Contrast"};
    QCOMPARE(entries[keys.indexOf(key)]->value, applied); // what the panel shows
    camera.closeDevice();
    QCOMPARE(stored(name, key).toLongLong(), applied);
}

// A FIFO in place of the settings file: nothing blocks, the defaults are used and the
// FIFO is left alone.
void tst_LmCamera::settingsFileNotRegular()
{
    const QString file = QSettings(QStringLiteral("Brenlow"), QStringLiteral("Scopora")).fileName();
    const QString aside = file + QStringLiteral(".aside");
    QVERIFY(QFile::rename(file, aside) || !QFile::exists(file));
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 0);
    QCOMPARE(camera.params.saturation.value, 100LL);
    camera.onSaturationChanged(120);
    camera.closeDevice();
    QVERIFY(!QFileInfo(file).isFile());
    QVERIFY(QFile::remove(file));
    if (QFile::exists(aside))
        QVERIFY(QFile::rename(aside, file));
}

// What the system saw done to the settings file: reads are openings of the file itself,
// writes a new file put in its place or the file itself changed.
struct FileUse
{
    // Openings of the file.
    int reads = 0;
    // Renames onto its name plus in-place modifications; a writer that replaces the file by
    // renaming a new one onto it shows up as IN_MOVED_TO.
    int writes = 0;
};

// Watches the folder rather than the file, because a replaced file would lose a watch set on the
// old inode; events are kept only when they name the store file.
class SettingsWatch
{
public:
    // Non-blocking, so take() ends with read returning -1 once no events are queued instead of
    // waiting for more.
    explicit SettingsWatch(const QString& file)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name(QFile::encodeName(QFileInfo(file).fileName()))
    {
        // When inotify_init1 fails, no watch is added and isValid() reports false.
        if (fd >= 0)
            inotify_add_watch(fd, QFile::encodeName(QFileInfo(file).path()).constData(),
                              IN_OPEN | IN_MODIFY | IN_MOVED_TO);
    }
    ~SettingsWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool isValid() const { return fd >= 0; }

    // The uses since the last call.
    FileUse take()
    {
        FileUse use;
        // The buffer is aligned for inotify_event and read repeatedly until no events are left, so
        // one call drains everything queued since the last call.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return use;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each record is the fixed header followed by len bytes of name padding; the
                // offset moves on before filtering, so skipped records are still stepped over
                // correctly.
                at += ssize_t(sizeof(inotify_event) + e->len);
                // Events with no name concern the folder itself; name is the padded,
                // NUL-terminated file name, compared up to its terminator.
                if (!e->len || name != e->name)
                    continue;
                if (e->mask & IN_OPEN)
                    ++use.reads;
                if (e->mask & (IN_MOVED_TO | IN_MODIFY))
                    ++use.writes;
            }
        }
    }

private:
    // -1 when inotify could not be set up; closed in the destructor only when valid.
    int fd;
    QByteArray name;
};

// Opening reads the store once for all four values; closing writes them back at once.
void tst_LmCamera::settingsReadOnceWrittenOnce()
{
    // Written as another run of the program left it, so the store must read it anew.
    const QString file = QSettings(QStringLiteral("Brenlow"), QStringLiteral("Scopora")).fileName();
    // The fixture is written directly, not through QSettings, and holds a second group that must
    // survive the camera's rewrite. The watch starts only afterwards, so writing the fixture is
    // not counted.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile fixture(file);
    QVERIFY(fixture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fixture.write("[" + name.toUtf8() + "]\nHue=12\n\n[Other]\nHue=5\n");
    fixture.close();
    SettingsWatch watch(file);
    QVERIFY(watch.isValid());
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    // Drops the events from plugging and constructing, so only the open is counted next.
    watch.take();

    QCOMPARE(camera.openDevice(), 0);
    QCOMPARE(camera.params.hue.value, 12LL);
    const FileUse opening = watch.take();
    // One opening for all four values: each parameter read on its own would open the file once per
    // key.
    QCOMPARE(opening.reads, 1);
    QCOMPARE(opening.writes, 0);

    camera.onSaturationChanged(150);
    camera.closeDevice();
    const FileUse closing = watch.take();
    // One write for the four values plus the saturation change; the Other group and the fixture's
    // hue of 12 must still be there afterwards.
    QCOMPARE(closing.writes, 1);
    QVERIFY(closing.reads <= 1); // the writer looks at the file it replaces
    QCOMPARE(stored(name, QStringLiteral("Saturation")).toLongLong(), 150LL);
    QCOMPARE(stored(name, QStringLiteral("Hue")).toLongLong(), 12LL);
    QCOMPARE(stored(QStringLiteral("Other"), QStringLiteral("Hue")).toLongLong(), 5LL);
}

// A close that fails may leave a stream running into the camera: the camera is kept.
void tst_LmCamera::failedCloseKeepsCamera()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    auto* camera = new LmCamera(record(kId, "A"));
    QPointer<LmCamera> guard(camera);
    QSignalSpy frames(camera, &LmCamera::eventImage);
    QCOMPARE(camera->openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
    // Behind the camera's back, so that its own close is refused.
    QCOMPARE(LmLibLoader::libs().Nexicam_Close(camera->handle), int64_t(0));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("close failed")));
    LmCamera::dispose(camera, true);
    QCoreApplication::processEvents();
    // Runs any pending deleteLater now, so a null guard shows that deletion happened and a live
    // guard shows that it did not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard.isNull());
    QVERIFY(camera->closeUnconfirmed);
    // What a stream still running would do: harmless.
    std::thread([camera] { LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, 1, camera); }).join();
    QCoreApplication::processEvents();

    // A close the library confirms lets the camera go.
    auto* closed = new LmCamera(record(kId, "A"));
    QPointer<LmCamera> closedGuard(closed);
    QCOMPARE(closed->openDevice(), 0);
    LmCamera::dispose(closed, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closedGuard.isNull());
}

// The plug mask makes contrast unsupported: a change is ignored and the value stays 0, and the
// close stores no contrast, so the older 77 remains; hue, still supported, is stored as -20.
void tst_LmCamera::unsupportedParameterKeepsOlderKey()
{
    store(name, QStringLiteral("Contrast"), 77);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48,
                             NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_CONTRAST)),
             int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 0);
    QVERIFY(!camera.params.contrast.supported);
    QVERIFY(camera.params.hue.supported);
    camera.onContrastChanged(5);
    QCOMPARE(camera.params.contrast.value, 0LL);
    camera.onHueChanged(-20);
    camera.closeDevice();
    QCOMPARE(stored(name, QStringLiteral("Contrast")).toLongLong(), 77LL);
    QCOMPARE(stored(name, QStringLiteral("Hue")).toLongLong(), -20LL);
}

// Changes made while closed are dropped, before the first open and after the close alike; while
// open, each slot sets its parameter in the library, and the close stores the last values.
void tst_LmCamera::changeSlots()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    camera.onHueChanged(11); // closed: dropped
    QCOMPARE(camera.params.hue.value, 0LL);
    QCOMPARE(camera.openDevice(), 0);
    camera.onHueChanged(12);
    camera.onSaturationChanged(13);
    camera.onBrightChanged(14);
    camera.onContrastChanged(15);
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_HUE), int64_t(12));
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_SATURATION), int64_t(13));
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_BRIGHTNESS), int64_t(14));
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_CONTRAST), int64_t(15));
    camera.closeDevice();
    QCOMPARE(stored(name, QStringLiteral("Hue")).toLongLong(), 12LL);
    QCOMPARE(stored(name, QStringLiteral("Contrast")).toLongLong(), 15LL);
    camera.onHueChanged(99); // closed again: dropped
    QCOMPARE(camera.params.hue.value, 12LL);
}

void tst_LmCamera::framesArrive()
{
    // A width of 638 gives rows of 1914 bytes, which is not a multiple of four.
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 638, 480, 0), int64_t(0));
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QCOMPARE(camera.openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, LmTestTime::ms(5000));
    // The first signal carries the camera's own frame buffer and the frame's width and height.
    const QList<QVariant> args = frames.first();
    QCOMPARE(args.at(0).value<void*>(), static_cast<void*>(camera.frameBuffer));
    QCOMPARE(args.at(1).toInt(), 638);
    QCOMPARE(args.at(2).toInt(), 480);
    camera.closeDevice();
}

// A receiver may keep the camera's picture of a frame; later pulls go elsewhere.
void tst_LmCamera::keptFramesStayAsTheyWere()
{
    // Each signal is checked to show that frameImage() wraps the signalled bytes without copying
    // them, as RGB888 with exactly w * 3 bytes per row; 198 is not a multiple of four, so a padded
    // image would fail. The first frame is kept, and every later frame must arrive at a different
    // address, so a held picture is never written over.
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 66, 50, 0), int64_t(0)); // rows of 198 bytes
    auto camera = std::make_unique<LmCamera>(record(kId, "A"));
    QImage kept;
    QByteArray keptBytes;
    QList<const void*> later;
    connect(camera.get(), &LmCamera::eventImage, this, [&](void* data, int w, int h) {
        const QImage frame = camera->frameImage();
        QCOMPARE(frame.size(), QSize(w, h));
        QCOMPARE(static_cast<const void*>(frame.constBits()), static_cast<const void*>(data));
        QCOMPARE(frame.format(), QImage::Format_RGB888);
        QCOMPARE(frame.bytesPerLine(), w * 3);
        if (kept.isNull()) {
            kept = frame;
            keptBytes = QByteArray(static_cast<const char*>(data), w * h * 3);
            // The pixel at (65, 49) is the last one, so it must match the last three bytes of the
            // frame.
            QCOMPARE(kept.pixel(65, 49), qRgb(uchar(keptBytes[keptBytes.size() - 3]),
                                              uchar(keptBytes[keptBytes.size() - 2]),
                                              uchar(keptBytes[keptBytes.size() - 1])));
        } else {
            later.append(data);
        }
    });
    QCOMPARE(camera->openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(later.size() >= 4, LmTestTime::ms(5000));
    for (const void* data : qAsConst(later))
        QVERIFY(data != static_cast<const void*>(kept.constBits()));
    camera->closeDevice();
    // After the close the camera hands out a null image, and after it is destroyed the kept image
    // still holds the first frame's bytes.
    QVERIFY(camera->frameImage().isNull());
    camera.reset();
    // Still the first frame's pixels, after the camera is gone.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(kept.constBits()), keptBytes.size()), keptBytes);
}

// At 1000 frames a second, odd rounds wait for a frame and even rounds close at once, so closes
// land both before and after streaming starts. Frames queued before a close must not be emitted
// once it returns, and after 40 rounds no library handle may remain.
void tst_LmCamera::reopenUnderRunningStream()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 32, 24, 0), int64_t(0));
    QCOMPARE(LmLibLoader::libs().Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000), int64_t(0));
    for (int i = 0; i < 40; ++i) {
        auto* camera = new LmCamera(record(kId, "A"));
        QSignalSpy frames(camera, &LmCamera::eventImage);
        QCOMPARE(camera->openDevice(), 0);
        if (i % 2)
            QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
        camera->closeDevice();
        const int seen = frames.count();
        QCoreApplication::processEvents(); // notifications queued before the close
        QCOMPARE(frames.count(), seen);
        delete camera;
    }
    QCOMPARE(NexicamSim_OpenHandles(), 0);
}

// Deleting an open camera must release its handle but must not store settings, since only
// closeDevice stores them.
void tst_LmCamera::destroyedWhileStreaming()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 32, 24, 0), int64_t(0));
    QCOMPARE(LmLibLoader::libs().Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000), int64_t(0));
    auto* camera = new LmCamera(record(kId, name.toUtf8()));
    QSignalSpy frames(camera, &LmCamera::eventImage);
    QCOMPARE(camera->openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
    delete camera; // without closeDevice: the stream must stop before the object goes
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!stored(name, QStringLiteral("Hue")).isValid()); // only a close stores settings
}

// Stopping the stream leaves the library holding a frame, so only the test's own calls can produce
// one. Event codes 0, 2, 3 and 100 must give nothing, the image event gives exactly one frame, and
// after the close the same event gives none.
void tst_LmCamera::otherEventsGiveNoFrame()
{
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QVERIFY(streaming(camera, frames));
    // Quiet stream, yet the library still holds a frame that a pull would get.
    QCOMPARE(LmLibLoader::libs().Nexicam_Stop_Stream(camera.handle), int64_t(0));
    QCoreApplication::processEvents();
    frames.clear();
    for (unsigned event : {0u, 2u, 3u, 100u})
        camera.onNexicamEvent(event, 0, 0);
    QCOMPARE(frames.count(), 0);
    camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
    QCOMPARE(frames.count(), 1);
    camera.closeDevice();
    camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
    QCOMPARE(frames.count(), 1);
}

// The callback is called on another thread, so it reaches the camera as a queued notification;
// joining the thread before the close makes sure it is queued before the close and handled after.
// The second half deletes the camera while such a notification is still queued and then runs the
// event loop.
void tst_LmCamera::queuedEventAfterCloseGivesNoFrame()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    auto* camera = new LmCamera(record(kId, "A"));
    QSignalSpy frames(camera, &LmCamera::eventImage);
    QCOMPARE(camera->openDevice(), 0);
    // A notification queued from another thread before the close is handled after it.
    std::thread([camera] { LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, 1, camera); }).join();
    // A null context must be ignored, not dereferenced.
    LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, 1, nullptr); // no context: nothing
    camera->closeDevice();
    frames.clear();
    QCoreApplication::processEvents();
    QCOMPARE(frames.count(), 0);
    // And one still queued when the camera is deleted goes with it.
    QCOMPARE(camera->openDevice(), 0);
    std::thread([camera] { LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, 1, camera); }).join();
    camera->closeDevice();
    delete camera;
    QCoreApplication::processEvents();
}

// Each row resizes the simulated frame after streaming starts; handedOn says whether one
// notification must still yield a frame at that size.
void tst_LmCamera::badPullDropsFrame_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("smaller") << 32 << 24 << true;
    // Frames that grew: the buffer takes the size the library now reports.
    QTest::newRow("wider than the buffer") << 128 << 48 << true;
    QTest::newRow("larger than the buffer") << 128 << 96 << true;
    QTest::newRow("zero") << 0 << 0 << false;
    QTest::newRow("negative") << -64 << 48 << false;
    // INT_MAX x INT_MAX x 3 is about 1.38e19, beyond the largest signed 64-bit value of about
    // 9.22e18, so the byte count overflows even in 64 bits.
    QTest::newRow("byte count overflows") << INT_MAX << INT_MAX << false;
}

void tst_LmCamera::badPullDropsFrame()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, handedOn);
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QVERIFY(streaming(camera, frames));
    QCOMPARE(NexicamSim_SetFrameSize(kId, w, h), int64_t(0));
    // Wait until the library holds a frame of the new size. The camera may take that size
    // meanwhile, and the library then copies whole frames: the probe holds one.
    const bool drawn = w > 0 && h > 0 && qint64(w) * h <= 16384LL * 16384;
    QByteArray probe(int(std::max<qint64>(camera.bufferSize, drawn ? 3LL * w * h : 0)), 0);
    auto pulledSize = [&] {
        int pw = 0, ph = 0;
        LmLibLoader::libs().Nexicam_PullImage(camera.handle, probe.data(), &pw, &ph);
        return QSize(pw, ph);
    };
    // Polls until the library reports a frame of the new size; the event loop is then run and the
    // spy cleared, so stream frames from the wait are not counted.
    QTRY_COMPARE_WITH_TIMEOUT(pulledSize(), QSize(w, h), LmTestTime::ms(5000));
    QCoreApplication::processEvents();
    frames.clear();
    // One notification by hand: a grown or smaller frame must be emitted at the reported size, and
    // zero, negative or overflowing sizes must give nothing.
    camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
    if (handedOn) {
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames.at(0).at(1).toInt(), w);
        QCOMPARE(frames.at(0).at(2).toInt(), h);
    } else {
        QCOMPARE(frames.count(), 0);
    }
    camera.closeDevice();
}

// While pulls fail, the stream's own notifications also fail, so 50 ms passes with no frame; once
// the failures are turned off, frames arrive again without reopening.
void tst_LmCamera::failedPullDropsFrame()
{
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QVERIFY(streaming(camera, frames));
    NexicamSim_FailPulls(1); // fails yet reports a size that would fit
    frames.clear();
    camera.onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
    QTest::qWait(50);
    QCOMPARE(frames.count(), 0);
    NexicamSim_FailPulls(0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
    camera.closeDevice();
}

// The camera's frame size changes while it streams: larger frames are taken whole, at
// the new size, and smaller ones again after them.
void tst_LmCamera::framesGrowAfterOpening()
{
    // In trigger mode a frame comes only after Nexicam_Snap, so each size is captured on demand.
    // The sizes grow, repeat, shrink and then grow past the earlier maximum.
    Nexicam_set_Option(NEXICAM_OPTION_TRIGGER, 1); // a frame only when asked for, so it holds still
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    QCOMPARE(camera.openDevice(), 0);
    const struct {
        int w, h;
    } sizes[] = {{64, 48}, {128, 96}, {128, 96}, {64, 48}, {200, 150}};
    for (const auto& size : sizes) {
        QCOMPARE(NexicamSim_SetFrameSize(kId, size.w, size.h), int64_t(0));
        // A stream waiting for the snap may have taken the old size already: the next
        // frame has the new one.
        bool took = false;
        // Up to three snaps per size, since a snap already pending may return the old size once.
        for (int attempt = 0; attempt < 3 && !took; ++attempt) {
            frames.clear();
            QCOMPARE(Nexicam_Snap(camera.handle), int64_t(0));
            QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 1, LmTestTime::ms(5000));
            took = frames.at(0).at(1).toInt() == size.w && frames.at(0).at(2).toInt() == size.h;
        }
        QVERIFY(took);
        // The camera's size never falls below the frame's, so after 128 x 96 the smaller 64 x 48
        // frame still leaves a 128 x 96 buffer; the buffer is always three bytes per pixel of that
        // size.
        QVERIFY(camera.width >= size.w && camera.height >= size.h);
        QCOMPARE(camera.bufferSize, 3LL * camera.width * camera.height);

        // The whole frame came, not only the part the old buffer held.
        const QByteArray bytes(int(camera.bufferSize), '\0');
        int w = 0, h = 0;
        // The library is pulled again into a buffer the camera's size; the handed-on image is
        // compared with it only when the frame fills the camera's size exactly.
        QCOMPARE(LmLibLoader::libs().Nexicam_PullImage(camera.handle, const_cast<char*>(bytes.data()), &w, &h), int64_t(0));
        const QImage pulled(reinterpret_cast<const uchar*>(bytes.constData()), w, h, w * 3, QImage::Format_RGB888);
        const QImage handedOn = camera.frameImage();
        if (size.w == camera.width && size.h == camera.height) {
            QCOMPARE(handedOn.size(), QSize(size.w, size.h));
            QVERIFY(handedOn == pulled);
        }
    }
    // 200 x 150 is larger than the earlier 128 x 96, so the buffer grows again after the smaller
    // frames.
    QCOMPARE(camera.width, 200); // grown again after the smaller frames
    camera.closeDevice();
}

// Fifty notifications from one thread, queued before any is handled, must yield a single pull. The
// second round shows that, once handled, the merging starts over and a new burst still gives a
// frame; the event loop is run twice to drain anything a first pass posts.
void tst_LmCamera::notificationsMerge()
{
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QVERIFY(streaming(camera, frames));
    // Only the test notifies from now on; the library still holds a frame to pull.
    QCOMPARE(LmLibLoader::libs().Nexicam_Stop_Stream(camera.handle), int64_t(0));
    QCoreApplication::processEvents();
    for (int round = 0; round < 2; ++round) {
        frames.clear();
        std::thread([&camera] {
            for (int i = 0; i < 50; ++i)
                LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, i, &camera);
        }).join();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), 1); // fifty notifications, one pull
    }
    camera.closeDevice();
}

// A notification arriving before the camera is open is dropped, and must not stop the first frame
// after opening from reaching the spy.
void tst_LmCamera::notificationBeforeOpeningHoldsNothingBack()
{
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    std::thread([&camera] { LmCamera::nexicamEventCallback(NEXICAM_EVENT_IMAGE, 0, 1, &camera); }).join();
    QVERIFY(streaming(camera, frames));
    camera.closeDevice();
}

// The counter runs on the library's thread through the direct connection, hence atomic; the frame
// handler runs on the test's thread. At 200 frames a second a frame comes every 5 ms while the
// handler sleeps 20 ms, yet at most one notification may be waiting at any time, and at least ten
// frames must be handed on within a second.
void tst_LmCamera::slowReceiverGetsNewestFrame()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    QCOMPARE(LmLibLoader::libs().Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 200), int64_t(0));
    LmCamera camera(record(kId, "A"));
    // Notifications given (on the library's thread) against frames handed on: the
    // difference is the number waiting in the queue.
    std::atomic<int> notified{0};
    connect(&camera, &LmCamera::nexicamEvent, &camera, [&notified](unsigned nEvent, unsigned, long) {
        if (nEvent == NEXICAM_EVENT_IMAGE)
            ++notified;
    }, Qt::DirectConnection);
    int handedOn = 0;
    int mostWaiting = 0;
    QByteArray shown;
    connect(&camera, &LmCamera::eventImage, &camera, [&](void* data, int w, int h) {
        ++handedOn;
        mostWaiting = std::max(mostWaiting, notified - handedOn);
        shown = QByteArray(static_cast<const char*>(data), w * h * 3);
        QThread::msleep(20); // a receiver four times slower than the camera
    });
    QCOMPARE(camera.openDevice(), 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < LmTestTime::ms(1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QVERIFY2(handedOn >= 10, qPrintable(QString::number(handedOn)));
    QVERIFY2(mostWaiting <= 1, qPrintable(QString::number(mostWaiting)));

    // Once the camera is quiet, at most the one waiting pull follows, and the picture
    // handed on last is the library's newest.
    QCOMPARE(LmLibLoader::libs().Nexicam_Stop_Stream(camera.handle), int64_t(0));
    const int beforeQuiet = handedOn;
    QTest::qWait(100);
    QVERIFY(handedOn - beforeQuiet <= 1);
    QByteArray newest(int(camera.bufferSize), 0);
    int w = 0, h = 0;
    QCOMPARE(LmLibLoader::libs().Nexicam_PullImage(camera.handle, newest.data(), &w, &h), int64_t(0));
    QVERIFY(shown == newest);
    camera.closeDevice();
}

// how 0 is the library's own removal notice, 1 a pull that fails, 2 a parameter change that fails;
// replug plugs the same id back in straight away.
void tst_LmCamera::lostDevice_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("replug");
    QTest::newRow("library notice, plugged back") << 0 << true;
    QTest::newRow("library notice, gone") << 0 << false;
    QTest::newRow("failed pull, plugged back") << 1 << true;
    QTest::newRow("failed parameter change, plugged back") << 2 << true;
}

// Unplugged and, before anyone handles it, plugged back under the same id: the camera
// notices, closes itself and says so once; a new camera on the record streams again.
void tst_LmCamera::lostDevice()
{
    QFETCH(int, how);
    QFETCH(bool, replug);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    auto* camera = new LmCamera(record(kId, name.toUtf8()));
    QPointer<LmCamera> guard(camera);
    QSignalSpy frames(camera, &LmCamera::eventImage);
    QSignalSpy lost(camera, &LmCamera::deviceLost);
    bool openAtSignal = true;
    // As the page does: the camera goes from inside its own signal.
    connect(camera, &LmCamera::deviceLost, camera, [camera, &openAtSignal] {
        openAtSignal = camera->isOpen();
        camera->deleteLater();
    });
    QCOMPARE(camera->openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
    camera->onHueChanged(33);

    QCOMPARE(NexicamSim_Unplug(kId), int64_t(0));
    if (replug)
        QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    if (how == 1)
        camera->onNexicamEvent(NEXICAM_EVENT_IMAGE, 0, 0);
    if (how == 2)
        camera->onSaturationChanged(120);
    if (how != 0)
        QCOMPARE(lost.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), LmTestTime::ms(5000));
    QCOMPARE(lost.count(), 1);
    QVERIFY(!openAtSignal);
    QCOMPARE(NexicamSim_OpenHandles(), 0); // the dropped handle was released
    QCOMPARE(stored(name, QStringLiteral("Hue")).toLongLong(), 33LL);
    QCOMPARE(stored(name, QStringLiteral("Saturation")).toLongLong(), how == 2 ? 120LL : 100LL);

    LmCamera again(record(kId, name.toUtf8()));
    QSignalSpy moreFrames(&again, &LmCamera::eventImage);
    // With the camera gone, a new camera on the same record fails to open with 1.
    if (!replug) {
        QCOMPARE(again.openDevice(), 1);
        again.closeDevice();
        return;
    }
    // After a replug, the stored hue is applied and frames stream again.
    QCOMPARE(again.openDevice(), 0);
    QCOMPARE(again.params.hue.value, 33LL);
    QTRY_VERIFY_WITH_TIMEOUT(moreFrames.count() >= 2, LmTestTime::ms(1000));
    again.closeDevice();
}

// The unplug and replug happen before the library's notice is handled, and the camera is reopened
// first, so the notice refers to the old stream; the camera must ignore it, stay open and keep
// streaming, with no deviceLost.
void tst_LmCamera::staleLostNoticeIgnored()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, "A"));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QSignalSpy lost(&camera, &LmCamera::deviceLost);
    QCOMPARE(camera.openDevice(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, LmTestTime::ms(5000));
    QCOMPARE(NexicamSim_Unplug(kId), int64_t(0));
    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    // The owner reopens before the library's notice is handled: it is the old stream's.
    QCOMPARE(camera.openDevice(), 0);
    frames.clear();
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, LmTestTime::ms(5000));
    QCOMPARE(lost.count(), 0);
    QVERIFY(camera.isOpen());
    camera.closeDevice();
}

// Ways an open can fail: the library refuses, the frame size is 0 x 0 or negative, the id is
// unknown, or the byte count overflows.
void tst_LmCamera::failedOpens_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("open refused") << 0;
    QTest::newRow("no frame size") << 1;
    QTest::newRow("negative frame size") << 2;
    QTest::newRow("unknown device") << 3;
    QTest::newRow("byte count overflows") << 4;
}

// Each failure returns 1 with no buffer, no handle left and no frames; the following close stores
// nothing.
void tst_LmCamera::failedOpens()
{
    QFETCH(int, how);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    if (how == 0)
        NexicamSim_FailNextOpen(1);
    if (how == 1)
        NexicamSim_SetFrameSize(kId, 0, 0);
    if (how == 2)
        NexicamSim_SetFrameSize(kId, -64, 48);
    if (how == 4)
        NexicamSim_SetFrameSize(kId, INT_MAX, INT_MAX);
    // Only the "unknown device" row uses an id that was never plugged.
    LmCamera camera(record(how == 3 ? "other" : kId, name.toUtf8()));
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    QCOMPARE(camera.openDevice(), 1);
    QVERIFY(!camera.frameBuffer);
    camera.closeDevice();
    QVERIFY(!camera.isOpen());
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    QTest::qWait(50);
    QCOMPARE(frames.count(), 0);
    QVERIFY(!stored(name, QStringLiteral("Hue")).isValid());
}

// A stream that will not start makes open return 1 but leaves the camera open with its buffer and
// with no parameter marked supported, so the caller must still close it; that close releases
// everything and stores nothing.
void tst_LmCamera::streamStartFailure()
{
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    NexicamSim_FailStreamStart(1);
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 1);
    QVERIFY(camera.isOpen()); // the caller's close releases it
    QVERIFY(camera.frameBuffer);
    QVERIFY(!camera.params.hue.supported);
    camera.closeDevice();
    QVERIFY(!camera.isOpen());
    QVERIFY(!camera.frameBuffer);
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    QVERIFY(!stored(name, QStringLiteral("Hue")).isValid());
}

void tst_LmCamera::boundedTextFields()
{
    // Full 64-byte fields without a terminator, followed by other bytes.
    NexicamDevice d = record("", "");
    std::memset(d.deviceId, 'i', sizeof d.deviceId);
    std::memset(d.deviceName, 'n', sizeof d.deviceName);
    std::memset(d.reserved2, 'x', sizeof d.reserved2);
    QCOMPARE(nexicamDeviceId(d), QByteArray(64, 'i'));
    QCOMPARE(nexicamDeviceName(d), QString(64, QLatin1Char('n')));

    QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
    LmCamera camera(d);
    // No plugged camera has 64 'i' bytes as its id, so the open fails with 1.
    QCOMPARE(camera.openDevice(), 1); // no such camera, and nothing read past the field
    camera.closeDevice();
}

void tst_LmCamera::hotplugNotifierOutlivesPages()
{
    // instance() returns the same object each time, and registering twice is accepted both times.
    // The receiving page is destroyed after the plug, yet the notifier keeps emitting, so the spy
    // sees both the plug and the later unplug. The direct connection shows the signal is emitted
    // on the application's thread, not the library's.
    LmHotplugNotifier& notifier = LmHotplugNotifier::instance();
    QCOMPARE(&notifier, &LmHotplugNotifier::instance());
    QVERIFY(notifier.registerCallback());
    QVERIFY(notifier.registerCallback());
    QSignalSpy spy(&notifier, &LmHotplugNotifier::eventHotPlug);
    {
        // A page-like receiver that comes and goes.
        QObject page;
        int heard = 0;
        QThread* emittedOn = nullptr;
        // Direct, so the thread that emits is the one that runs this.
        connect(&notifier, &LmHotplugNotifier::eventHotPlug, &page, [&] {
            ++heard;
            emittedOn = QThread::currentThread();
        }, Qt::DirectConnection);
        QCOMPARE(NexicamSim_Plug(1, 2, kId, "A", 64, 48, 0), int64_t(0));
        QTRY_COMPARE_WITH_TIMEOUT(heard, 1, LmTestTime::ms(5000));
        QCOMPARE(emittedOn, QCoreApplication::instance()->thread());
    }
    QCOMPARE(NexicamSim_Unplug(kId), int64_t(0));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, LmTestTime::ms(5000));
}

// The panel shows the stored saturation of 150. Wired as the camera page wires it, a slider move
// reaches the library, and the default button puts hue back to 0 and saturation to 100; the close
// then stores 100 over the earlier 150.
void tst_LmCamera::panelDrivesCamera()
{
    store(name, QStringLiteral("Saturation"), 150);
    QCOMPARE(NexicamSim_Plug(1, 2, kId, name.toUtf8().constData(), 64, 48, 0), int64_t(0));
    LmCamera camera(record(kId, name.toUtf8()));
    QCOMPARE(camera.openDevice(), 0);
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera.params);
    QCOMPARE(panel.saturationSlider->value(), 150);
    // Coupled as the camera page couples them.
    connect(&panel, &LmCtrlPanel::hueValueChanged, &camera, &LmCamera::onHueChanged);
    connect(&panel, &LmCtrlPanel::saturationValueChanged, &camera, &LmCamera::onSaturationChanged);
    connect(&panel, &LmCtrlPanel::brightValueChanged, &camera, &LmCamera::onBrightChanged);
    connect(&panel, &LmCtrlPanel::contrastValueChanged, &camera, &LmCamera::onContrastChanged);
    panel.hueSlider->setValue(-60);
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_HUE), int64_t(-60));
    panel.onDefBtnClicked();
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_HUE), int64_t(0));
    QCOMPARE(libraryParam(camera.handle, NEXICAM_PARAM_SATURATION), int64_t(100));
    panel.enableCtrlPanel(false);
    camera.closeDevice();
    QCOMPARE(stored(name, QStringLiteral("Saturation")).toLongLong(), 100LL);
}

// toTime rows go through powExpTime, the others through logExpTime, each row giving the value
// expected afterwards.
void tst_LmCamera::exposureConversions_data()
{
    QTest::addColumn<bool>("toTime");
    QTest::addColumn<long>("in");
    QTest::addColumn<long>("out");
    QTest::newRow("2^0") << true << 0L << 122L;
    QTest::newRow("2^3") << true << 3L << 977L;
    QTest::newRow("2^-2") << true << -2L << 30L;
    // 2^32 + 3 gives the same 977 as 3, so only the low 32 bits of the input count; the row needs
    // a 64-bit long.
    QTest::newRow("low 32 bits") << true << ((1L << 32) + 3) << 977L;
    QTest::newRow("log 977") << false << 977L << 2L;
    QTest::newRow("log 7817") << false << 7817L << 6L;
}

void tst_LmCamera::exposureConversions()
{
    QFETCH(bool, toTime);
    QFETCH(long, in);
    QFETCH(long, out);
    // Both functions convert the value in place through the pointer.
    long v = in;
    if (toTime)
        powExpTime(&v);
    else
        logExpTime(&v);
    QCOMPARE(v, out);
}

// QTEST_MAIN makes the application object and runs every private slot of the class in declaration
// order, including the data functions.
QTEST_MAIN(tst_LmCamera)
#include "tst_lmcamera.moc"
