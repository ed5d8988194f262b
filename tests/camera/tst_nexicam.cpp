// The simulated camera library on its own, called directly (the test links it).

#include "camera/lmsupportedcameras.h"
#include "camera/nexicam.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QtTest>

#include "tests/testtime.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// What one stream run saw.
struct StreamProbe {
    // The stream's handle, used by the callback to pull frames into buffer.
    NexicamHandle handle = nullptr;
    // Set by the test only after close, unplug or reset has returned, so any callback that sees it
    // counts as late.
    std::atomic<bool> closed{false};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};
    // Successful pulls made from inside the callback.
    std::atomic<int> pulled{0};
    // The value carried by the last image event, which the tests use as a frame counter.
    std::atomic<int64_t> lastFrame{0};
    std::atomic<unsigned> lastEvent{0};
    std::atomic<int> lostNotices{0};
    std::atomic<int64_t> pullAtLost{1}; // what a pull gave inside the lost notice
    // Sized by openStreaming; while empty, the callback pulls nothing.
    std::vector<uint8_t> buffer;
    std::atomic<bool> pullInCallback{true}; // switched off while the stream runs
    std::atomic<int> callbackMicroseconds{0}; // how long a callback takes
    // True while a callback runs; closeRacesReset reads it right after Nexicam_Close returns.
    std::atomic<bool> inCallback{false};
};

// Records each callback in the probe passed as the stream's context, optionally sleeping to
// lengthen it, and pulls a frame so pulls race the close from the stream thread.
void probeCallback(unsigned nEvent, unsigned, int64_t value, void* context)
{
    auto* probe = static_cast<StreamProbe*>(context);
    probe->inCallback = true;
    // A call after closed is set breaks the rule that no callback comes once the stopping call has
    // returned.
    if (probe->closed)
        ++probe->late;
    if (probe->callbackMicroseconds)
        std::this_thread::sleep_for(std::chrono::microseconds(probe->callbackMicroseconds));
    ++probe->calls;
    probe->lastEvent = nEvent;
    if (nEvent == NEXICAM_EVENT_IMAGE)
        probe->lastFrame = value;
    // Pull from the stream thread too, racing the close on the test thread.
    int w = 0, h = 0;
    int64_t pulled = 1;
    if (probe->pullInCallback && !probe->buffer.empty()) {
        pulled = Nexicam_PullImage(probe->handle, probe->buffer.data(), &w, &h);
        // Only a result of 0 counts as a successful pull.
        probe->pulled += pulled == 0;
    }
    // A lost-device notice keeps the pull's result, which unplugOpenDevice expects to be the
    // lost-device error.
    if (nEvent == NEXICAM_EVENT_DEVICELOST) {
        ++probe->lostNotices;
        probe->pullAtLost = pulled;
    }
    probe->inCallback = false;
}

// Threads of the given name alive in this process (Linux).
int threadsNamed(const char* name)
{
    // Reads the comm file of each thread under /proc/self/task and counts exact matches once the
    // trailing newline is trimmed; callers skip their test where that folder is missing.
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++n;
    }
    return n;
}

struct HotplugProbe {
    std::atomic<int> notifiers{-1}; // hot-plug threads alive during the last callback
    std::atomic<int> arrived{0};
    std::atomic<int> removed{0};
    // Stays -1 until a removal is reported.
    std::atomic<int> streamCallsAtRemoval{-1};
    StreamProbe* stream = nullptr;
};

// A nonzero arrived means a camera was plugged, zero that one was removed.
void hotplugCallback(unsigned arrived, void* context)
{
    auto* probe = static_cast<HotplugProbe*>(context);
    // Counted from inside the callback, so hotplugThreadEndsWhenIdle can see that exactly one
    // notifier thread is running while it notifies.
    probe->notifiers = threadsNamed("nexicam-hotplug");
    if (arrived) {
        ++probe->arrived;
    } else {
        if (probe->stream)
            probe->streamCallsAtRemoval = probe->stream->calls.load();
        ++probe->removed;
    }
}

// Polls every millisecond until done holds, and returns false once the deadline passes so callers
// can QVERIFY the result; the limit goes through LmTestTime::ms first.
bool waitFor(const std::function<bool()>& done, int ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(LmTestTime::ms(ms));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Stats {
    double mean[3] = {0, 0, 0};
    double maxChroma = 0; // largest channel spread of any pixel
    int distinct = 0;     // distinct grey levels of the red channel
};

// Reads w*h packed RGB pixels, three bytes each. For every channel it sums and averages; maxChroma
// keeps the largest gap between a pixel's highest and lowest channel, e.g. 100 for (200, 100, 150)
// and 0 for any grey pixel.
Stats statsOf(const std::vector<uint8_t>& rgb, int w, int h)
{
    Stats s;
    bool seen[256] = {};
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgb[i * 3];
        for (int c = 0; c < 3; ++c)
            s.mean[c] += p[c];
        // distinct counts how many of the 256 red levels occur at least once.
        seen[p[0]] = true;
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        s.maxChroma = std::max(s.maxChroma, double(hi - lo));
    }
    for (double& m : s.mean)
        m /= double(n);
    for (bool b : seen)
        s.distinct += b;
    return s;
}

} // namespace

class tst_Nexicam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceList();
    void openIsExclusive();
    void closeUnderRunningStream();
    void closeRacesReset();
    void startRacesClose_data();
    void startRacesClose();
    void unplugOpenDevice();
    void hotplugWithdrawn();
    void hotplugThreadEndsWhenIdle();
    void pictureMovesAndFollowsParameters();
    void oddRowLength();
    void unsupportedParameter();
    void injectedFailures();
    void frameLargerThanReported();
    void devicesFromEnvironment_data();
    void devicesFromEnvironment();

private:
    // Opens a camera and streams it into probe, with a buffer of the reported size.
    NexicamHandle openStreaming(const char* id, StreamProbe& probe, int* w = nullptr, int* h = nullptr);
    // Waits for a frame rendered after the call and pulls it.
    bool freshFrame(StreamProbe& probe, std::vector<uint8_t>& out, int& w, int& h);
};

void tst_Nexicam::initTestCase()
{
    // Without the variable the library starts with one supported camera.
    qunsetenv("NEXICAM_SIM_DEVICES");
    // With the variable unset the list holds one camera at 640x480. After init's reset the list is
    // empty, which deviceList checks first.
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    QCOMPARE(Nexicam_Enum(list), 1u);
    QVERIFY(lmIsSupportedCamera(list[0].vendorId, list[0].productId));
    NexicamHandle h = Nexicam_Open(list[0].deviceId);
    QVERIFY(h);
    int w = 0, ht = 0;
    QCOMPARE(Nexicam_get_Size(h, &w, &ht), int64_t(0));
    QCOMPARE(w, 640);
    QCOMPARE(ht, 480);
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

void tst_Nexicam::init()
{
    // Every test starts without devices, open handles or a hot-plug callback.
    NexicamSim_Reset();
    Nexicam_Hotplug(nullptr, nullptr);
}

void tst_Nexicam::cleanup()
{
    // The callback is withdrawn before the reset, so no removal caused by the reset can reach a
    // HotplugProbe that lived on the finished test's stack.
    Nexicam_Hotplug(nullptr, nullptr);
    NexicamSim_Reset();
}

// The handle comes back even when the size query or the stream start fails, so the caller can
// still close it. The buffer is sized from the reported size, e.g. 64x48 gives 64*48*3 = 9216
// bytes.
NexicamHandle tst_Nexicam::openStreaming(const char* id, StreamProbe& probe, int* pw, int* ph)
{
    NexicamHandle h = Nexicam_Open(id);
    if (!h)
        return nullptr;
    int w = 0, ht = 0;
    if (Nexicam_get_Size(h, &w, &ht) != 0)
        return h;
    probe.handle = h;
    probe.buffer.assign(size_t(w) * ht * 3, 0);
    if (pw)
        *pw = w;
    if (ph)
        *ph = ht;
    if (Nexicam_Start_StreamPullMode(h, probeCallback, &probe) != 0)
        return h;
    return h;
}

// Returns false on a timeout or a failed pull. w and h are overwritten with the size the pull
// reports.
bool tst_Nexicam::freshFrame(StreamProbe& probe, std::vector<uint8_t>& out, int& w, int& h)
{
    // The frame being drawn may predate the last change: wait for two more.
    const int64_t start = probe.lastFrame;
    if (!waitFor([&] { return probe.lastFrame >= start + 2; }))
        return false;
    out.assign(probe.buffer.size(), 0);
    return Nexicam_PullImage(probe.handle, out.data(), &w, &h) == 0;
}

void tst_Nexicam::deviceList()
{
    // A null list counts nothing.
    QCOMPARE(Nexicam_Enum(nullptr), 0u);
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    QCOMPARE(Nexicam_Enum(list), 0u);
    for (int i = 0; i < NEXICAM_MAX_DEVICES; ++i)
        QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0102, nullptr, "Cam", 64, 48, 0), int64_t(0));
    QVERIFY(NexicamSim_Plug(0x5c0b, 0x0102, nullptr, "One too many", 64, 48, 0) != 0);
    QCOMPARE(Nexicam_Enum(list), unsigned(NEXICAM_MAX_DEVICES));
    QCOMPARE(list[3].vendorId, uint16_t(0x5c0b));
    QCOMPARE(list[3].productId, uint16_t(0x0102));
    QCOMPARE(QByteArray(list[3].deviceName), QByteArray("Cam"));
    QVERIFY(std::strcmp(list[3].deviceId, list[4].deviceId) != 0);

    // Plugging is refused for an id already in use and for a zero width.
    QVERIFY(NexicamSim_Plug(1, 2, list[0].deviceId, "Same id", 64, 48, 0) != 0);
    QVERIFY(NexicamSim_Plug(1, 2, "bad-size", "Cam", 0, 48, 0) != 0);
}

void tst_Nexicam::openIsExclusive()
{
    QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 64, 48, 0), int64_t(0));
    QVERIFY(!Nexicam_Open("no-such-camera"));
    QVERIFY(!Nexicam_Open(nullptr));
    NexicamHandle h = Nexicam_Open("cam-a");
    QVERIFY(h);
    // A camera can be open through only one handle at a time.
    QVERIFY(!Nexicam_Open("cam-a"));
    QCOMPARE(NexicamSim_OpenHandles(), 1);
    QCOMPARE(Nexicam_Close(h), int64_t(0));
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    QVERIFY(Nexicam_Close(h) != 0); // a stale handle is refused, not used
    h = Nexicam_Open("cam-a");
    QVERIFY(h);
    // After a close the same camera can be opened again.
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

void tst_Nexicam::closeUnderRunningStream()
{
    QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 32, 24, 0), int64_t(0));
    // The option takes no handle, so it applies to the whole library: 1000 frames a second makes
    // the stream call back often.
    QCOMPARE(Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000), int64_t(0));
    std::vector<std::unique_ptr<StreamProbe>> probes;
    int totalCalls = 0;
    // Each run gets its own probe, kept until the end, so a late callback writes into live memory
    // and is counted instead of corrupting freed memory.
    for (int i = 0; i < 300; ++i) {
        probes.push_back(std::make_unique<StreamProbe>());
        StreamProbe& probe = *probes.back();
        NexicamHandle h = openStreaming("cam-a", probe);
        QVERIFY(h);
        // Every other run closes while the stream may not even have called once.
        if (i % 2 == 0)
            QVERIFY(waitFor([&] { return probe.calls >= 3; }));
        QCOMPARE(Nexicam_Close(h), int64_t(0));
        probe.closed = true;
        totalCalls += probe.calls;
    }
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    // The pause gives any stray callback time to show up as late.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (const auto& probe : probes) {
        QCOMPARE(probe->late.load(), 0);
        QCOMPARE(probe->lostNotices.load(), 0); // closing is no loss
    }
    // Only the 150 even runs wait for three calls each, so at least 450 calls are certain.
    QVERIFY(totalCalls >= 150 * 3);
    // The pulls from the callbacks succeeded while the streams ran.
    QVERIFY(probes.front()->pulled > 0);
}

// A close racing a reset from another thread, whatever it returns, returns only once the
// stream has stopped: the caller may free the callback's context right after.
void tst_Nexicam::closeRacesReset()
{
    // Each round starts from a fresh library and camera. The callback sleeps 1 ms without pulling,
    // so the reset and the close both land on a running callback. The pause of 0 to 49
    // microseconds, taken from the round number, shifts the close against the reset from round to
    // round.
    std::vector<std::unique_ptr<StreamProbe>> probes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        NexicamSim_Reset();
        QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 32, 24, 0), int64_t(0));
        QCOMPARE(Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000), int64_t(0));
        probes.push_back(std::make_unique<StreamProbe>());
        StreamProbe& probe = *probes.back();
        probe.pullInCallback = false;
        probe.callbackMicroseconds = 1000; // the reset waits that long for the stream
        NexicamHandle h = openStreaming("cam-a", probe);
        QVERIFY(h);
        QVERIFY(waitFor([&] { return probe.calls >= 1; }));
        std::atomic<bool> go{false};
        // The reset thread spins on go, so it starts as close as possible to the close on this
        // thread.
        std::thread reset([&go] {
            while (!go) {
            }
            NexicamSim_Reset();
        });
        go = true;
        std::this_thread::sleep_for(std::chrono::microseconds(rounds % 50));
        // The result is ignored because the reset may have removed the handle first.
        Nexicam_Close(h); // either result: the handle is closed or gone
        probe.closed = true;
        // A callback still running here means Nexicam_Close returned before the stream had
        // stopped.
        if (probe.inCallback)
            ++probe.late;
        reset.join();
        ++rounds;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (const auto& probe : probes)
        QCOMPARE(probe->late.load(), 0);
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    qInfo() << rounds << "rounds";
}

void tst_Nexicam::startRacesClose_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("close") << 0;
    QTest::newRow("unplug") << 1;
    QTest::newRow("reset") << 2;
}

// A stream started on one thread while another closes the handle (or unplugs the camera,
// or resets the library): once the other call has returned, no callback may come, and no
// stream thread may be left behind.
void tst_Nexicam::startRacesClose()
{
    QFETCH(int, how);
    // Stream threads are counted by name through /proc, so the test runs only where that folder
    // exists.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/task")))
        QSKIP("threads are counted through /proc");
    QCOMPARE(Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000), int64_t(0));
    const int rounds = 1000;
    std::vector<std::unique_ptr<StreamProbe>> probes;
    int started = 0;
    for (int i = 0; i < rounds; ++i) {
        NexicamDevice list[NEXICAM_MAX_DEVICES];
        // Unplug and reset remove the camera, so it is plugged back whenever the list comes up
        // empty.
        if (Nexicam_Enum(list) == 0)
            QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 16, 12, 0), int64_t(0));
        probes.push_back(std::make_unique<StreamProbe>());
        StreamProbe& probe = *probes.back();
        probe.pullInCallback = false;
        NexicamHandle h = Nexicam_Open("cam-a");
        QVERIFY(h);
        probe.handle = h;
        std::atomic<int> ready{0};
        // Stays 1 unless the start returned 0, so started counts only successful starts.
        std::atomic<int64_t> startResult{1};
        // Each thread counts itself in and spins until both have arrived, so the start and the
        // stopping call begin together.
        auto lineUp = [&ready] {
            ++ready;
            while (ready < 2) {
            }
        };
        std::thread starter([&] {
            lineUp();
            startResult = Nexicam_Start_StreamPullMode(h, probeCallback, &probe);
        });
        std::thread closer([&] {
            lineUp();
            if (how == 0)
                Nexicam_Close(h);
            else if (how == 1)
                NexicamSim_Unplug("cam-a");
            else
                NexicamSim_Reset();
            probe.closed = true;
        });
        starter.join();
        closer.join();
        started += startResult == 0;
        // Only a stream that ran when its camera went away hears of it, and once.
        QCOMPARE(probe.lostNotices.load(), how == 1 && startResult == 0 ? 1 : 0);
        if (how == 1) {
            // The handle of an unplugged camera stays until its owner closes it.
            QCOMPARE(Nexicam_Close(h), int64_t(0));
        }
        QCOMPARE(NexicamSim_OpenHandles(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int late = 0;
    for (const auto& probe : probes)
        late += probe->late;
    QCOMPARE(late, 0);
    // Every stream thread must end, including those whose start raced the stop.
    QVERIFY(waitFor([] { return threadsNamed("nexicam-stream") == 0; }, 1000));
    qDebug("%d of %d streams started before the other call", started, rounds);
}

void tst_Nexicam::unplugOpenDevice()
{
    HotplugProbe hot;
    StreamProbe probe;
    hot.stream = &probe;
    // The callback is registered before the plug, so the arrival is reported.
    QCOMPARE(Nexicam_Hotplug(hotplugCallback, &hot), int64_t(0));
    QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 64, 48, 0), int64_t(0));
    QVERIFY(waitFor([&] { return hot.arrived == 1; }));

    NexicamHandle h = openStreaming("cam-a", probe);
    QVERIFY(h);
    // Two calls show the stream is running before the camera is pulled out.
    QVERIFY(waitFor([&] { return probe.calls >= 2; }));
    QCOMPARE(NexicamSim_Unplug("cam-a"), int64_t(0));
    // Taken right after Unplug returned; every later check compares with it.
    const int callsAtUnplug = probe.calls;
    // The stream's last word, before Unplug returned, while pulls already fail.
    QCOMPARE(probe.lostNotices.load(), 1);
    QCOMPARE(probe.lastEvent.load(), NEXICAM_EVENT_DEVICELOST);
    QCOMPARE(probe.pullAtLost.load(), int64_t(NEXICAM_E_DEVICELOST));

    // Stopped before the notification, and the notification comes.
    QVERIFY(waitFor([&] { return hot.removed == 1; }));
    // The removal is reported only after the stream's last call, and none follow it.
    QCOMPARE(hot.streamCallsAtRemoval.load(), callsAtUnplug);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QCOMPARE(probe.calls.load(), callsAtUnplug);

    int w = 7, ht = 7;
    std::vector<uint8_t> buffer(64 * 48 * 3);
    QCOMPARE(Nexicam_PullImage(h, buffer.data(), &w, &ht), int64_t(NEXICAM_E_DEVICELOST));
    // An unplugged camera's handle still exists but reports neither frames nor a size.
    QVERIFY(Nexicam_get_Size(h, &w, &ht) != 0);
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    QCOMPARE(Nexicam_Enum(list), 0u);
    QVERIFY(!Nexicam_Open("cam-a"));
    QCOMPARE(NexicamSim_OpenHandles(), 1); // until its owner closes it
    QCOMPARE(Nexicam_Close(h), int64_t(0));
    QCOMPARE(NexicamSim_OpenHandles(), 0);
    // Unplugging an id that is no longer plugged fails.
    QVERIFY(NexicamSim_Unplug("cam-a") != 0);
}

void tst_Nexicam::hotplugWithdrawn()
{
    HotplugProbe hot;
    QCOMPARE(Nexicam_Hotplug(hotplugCallback, &hot), int64_t(0));
    QCOMPARE(NexicamSim_Plug(1, 1, "cam-a", "A", 64, 48, 0), int64_t(0));
    QVERIFY(waitFor([&] { return hot.arrived == 1; }));
    // After the callback is withdrawn, neither the next plug nor the unplug below may reach it.
    QCOMPARE(Nexicam_Hotplug(nullptr, nullptr), int64_t(0));
    QCOMPARE(NexicamSim_Plug(1, 1, "cam-b", "B", 64, 48, 0), int64_t(0));
    QCOMPARE(NexicamSim_Unplug("cam-a"), int64_t(0));
    // The pause gives a stray notification time to arrive before the counts are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCOMPARE(hot.arrived.load(), 1);
    QCOMPARE(hot.removed.load(), 0);
}

void tst_Nexicam::hotplugThreadEndsWhenIdle()
{
    if (!QFileInfo::exists(QStringLiteral("/proc/self/task")))
        QSKIP("threads are counted through /proc");
    // Nothing may be left running when the process winds down, not even an idle thread.
    HotplugProbe hot;
    QCOMPARE(Nexicam_Hotplug(hotplugCallback, &hot), int64_t(0));
    // Two rounds show that a notifier thread starts again for the next event after the last one
    // ended.
    for (int round = 1; round <= 2; ++round) {
        QCOMPARE(NexicamSim_Plug(1, 1, "cam-a", "A", 64, 48, 0), int64_t(0));
        QCOMPARE(NexicamSim_Unplug("cam-a"), int64_t(0));
        QVERIFY(waitFor([&] { return hot.removed == round; }));
        QCOMPARE(hot.notifiers.load(), 1);
        QVERIFY(waitFor([] { return threadsNamed("nexicam-hotplug") == 0; }));
    }
    QCOMPARE(hot.arrived.load(), 2);
}

void tst_Nexicam::pictureMovesAndFollowsParameters()
{
    // A 160x120 picture at 200 frames a second gives freshFrame new frames quickly.
    QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0101, "cam-a", "A", 160, 120, 0), int64_t(0));
    QCOMPARE(Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 200), int64_t(0));
    StreamProbe probe;
    int w = 0, h = 0;
    NexicamHandle handle = openStreaming("cam-a", probe, &w, &h);
    QVERIFY(handle);
    // The callback's pulls are switched off so they do not compete with the test's own pulls.
    probe.pullInCallback = false; // the test pulls itself

    std::vector<uint8_t> first, second;
    QVERIFY(freshFrame(probe, first, w, h));
    QCOMPARE(w, 160);
    QCOMPARE(h, 120);
    const Stats plain = statsOf(first, w, h);
    QVERIFY2(plain.distinct > 40, "a structured picture, not a flat colour");
    QVERIFY(plain.maxChroma > 60); // stained, so coloured
    // The stage drifts.
    QVERIFY(waitFor([&] { return probe.lastFrame >= 20; }));
    QVERIFY(freshFrame(probe, second, w, h));
    // Two frames taken apart differ, so the picture is not a still image.
    QVERIFY(first != second);

    // Parameters take effect only in manual mode.
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_BRIGHTNESS, 80), int64_t(0));
    QVERIFY(freshFrame(probe, second, w, h));
    // mean[1] is the green channel: in automatic mode the brightness of 80 leaves it within 20 of
    // the plain picture.
    QVERIFY(std::abs(statsOf(second, w, h).mean[1] - plain.mean[1]) < 20);
    // In manual mode the brightness set earlier now takes effect, raising green by more than 40.
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_MANUAL, 1), int64_t(0));

    QVERIFY(freshFrame(probe, second, w, h));
    QVERIFY(statsOf(second, w, h).mean[1] > plain.mean[1] + 40);
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_BRIGHTNESS, -80), int64_t(0));
    QVERIFY(freshFrame(probe, second, w, h));
    QVERIFY(statsOf(second, w, h).mean[1] < plain.mean[1] - 40);
    // Each parameter goes back to neutral before the next one is tried, so their effects do not
    // mix.
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_BRIGHTNESS, 0), int64_t(0));

    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_SATURATION, 0), int64_t(0));
    QVERIFY(freshFrame(probe, second, w, h));
    // At saturation 0 a pixel's channels differ by at most 2.
    QVERIFY(statsOf(second, w, h).maxChroma <= 2); // grey
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_SATURATION, 100), int64_t(0));

    // Half a turn of hue moves the pink stain towards green.
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_HUE, 180), int64_t(0));
    QVERIFY(freshFrame(probe, second, w, h));
    const Stats turned = statsOf(second, w, h);
    // Before the turn green is the weakest channel on average; after it, the strongest.
    QVERIFY(plain.mean[1] < plain.mean[0] && plain.mean[1] < plain.mean[2]);
    QVERIFY(turned.mean[1] > turned.mean[0] && turned.mean[1] > turned.mean[2]);
    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_HUE, 0), int64_t(0));

    QCOMPARE(Nexicam_set_Param(handle, NEXICAM_PARAM_CONTRAST, 0), int64_t(0));
    QVERIFY(freshFrame(probe, second, w, h));
    QCOMPARE(statsOf(second, w, h).distinct, 1); // no contrast left at all
    int64_t value = 0;
    // The value set can be read back.
    QCOMPARE(Nexicam_get_Param(handle, NEXICAM_PARAM_CONTRAST, &value), int64_t(0));
    QCOMPARE(value, int64_t(0));
    QCOMPARE(Nexicam_Close(handle), int64_t(0));
}

void tst_Nexicam::oddRowLength()
{
    // 638 pixels make 638*3 = 1914 bytes per row, which is not a multiple of 4 (1914 % 4 = 2), so
    // no padding may slip into the rows.
    QCOMPARE(NexicamSim_Plug(0x5c0b, 0x0102, "cam-a", "A", 638, 480, 0), int64_t(0));
    NexicamHandle h = Nexicam_Open("cam-a");
    QVERIFY(h);
    int widths[8], heights[8];
    // The list starts with the plugged size and also offers 2592 wide; an index equal to the count
    // is out of range and refused.
    const unsigned n = Nexicam_get_Resolutions(h, widths, heights, 8);
    QVERIFY(n >= 2 && n <= 8);
    QCOMPARE(widths[0], 638);
    QVERIFY(std::find(widths, widths + n, 2592) != widths + n);
    QCOMPARE(Nexicam_set_eSize(h, 0), int64_t(0));
    QVERIFY(Nexicam_set_eSize(h, n) != 0);
    int w = 0, ht = 0;
    QCOMPARE(Nexicam_get_Size(h, &w, &ht), int64_t(0));
    QCOMPARE(w * 3 % 4 != 0, true);

    StreamProbe probe;
    probe.handle = h;
    QCOMPARE(Nexicam_Start_StreamPullMode(h, probeCallback, &probe), int64_t(0));
    QVERIFY(Nexicam_Start_StreamPullMode(h, probeCallback, &probe) != 0); // already streaming
    QVERIFY(waitFor([&] { return probe.calls >= 1; }));
    const size_t frame = size_t(w) * ht * 3;
    // The 64 extra bytes carry a known pattern, so a write past the frame would show.
    std::vector<uint8_t> buffer(frame + 64, 0xa5);
    QCOMPARE(Nexicam_PullImage(h, buffer.data(), &w, &ht), int64_t(0));
    QCOMPARE(w, 638);
    QCOMPARE(ht, 480);
    for (size_t i = frame; i < buffer.size(); ++i)
        QCOMPARE(buffer[i], uint8_t(0xa5));
    // The last row is written in full: its last pixel lies inside the bright field.
    const uint8_t* last = &buffer[frame - 3];
    QVERIFY(last[0] != 0xa5 || last[1] != 0xa5 || last[2] != 0xa5);
    QCOMPARE(Nexicam_Stop_Stream(h), int64_t(0));
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

void tst_Nexicam::unsupportedParameter()
{
    // The last argument marks contrast as unsupported: its range and its setting both fail while
    // hue works.
    QCOMPARE(NexicamSim_Plug(1, 1, "cam-a", "A", 64, 48, NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_CONTRAST)),
             int64_t(0));
    NexicamHandle h = Nexicam_Open("cam-a");
    QVERIFY(h);
    int64_t min = 0, max = 0, def = 0;
    QCOMPARE(Nexicam_range_Param(h, NEXICAM_PARAM_HUE, &min, &max, &def), int64_t(0));
    QVERIFY(min < def && def < max);
    QVERIFY(Nexicam_range_Param(h, NEXICAM_PARAM_CONTRAST, &min, &max, &def) != 0);
    QVERIFY(Nexicam_set_Param(h, NEXICAM_PARAM_CONTRAST, 10) != 0);
    QVERIFY(Nexicam_range_Param(h, 14, &min, &max, &def) != 0); // an id the camera never had
    // 500 is above the hue range, so it is clamped to the maximum, 180.
    QCOMPARE(Nexicam_set_Param(h, NEXICAM_PARAM_HUE, 500), int64_t(0));
    int64_t value = 0;
    QCOMPARE(Nexicam_get_Param(h, NEXICAM_PARAM_HUE, &value), int64_t(0));
    QCOMPARE(value, int64_t(180)); // kept to the range
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

void tst_Nexicam::injectedFailures()
{
    QCOMPARE(NexicamSim_Plug(1, 1, "cam-a", "A", 64, 48, 0), int64_t(0));
    // Only one open fails; the next one succeeds.
    NexicamSim_FailNextOpen(1);
    QVERIFY(!Nexicam_Open("cam-a"));
    NexicamHandle h = Nexicam_Open("cam-a");
    QVERIFY(h);

    StreamProbe probe;
    // The forced failure is switched off with 0 before the retry.
    NexicamSim_FailStreamStart(1);
    QVERIFY(Nexicam_Start_StreamPullMode(h, probeCallback, &probe) != 0);
    NexicamSim_FailStreamStart(0);
    QCOMPARE(Nexicam_Start_StreamPullMode(h, probeCallback, &probe), int64_t(0));
    QVERIFY(waitFor([&] { return probe.calls >= 1; }));

    std::vector<uint8_t> buffer(64 * 48 * 3);
    int w = 0, ht = 0;
    NexicamSim_FailPulls(1);
    QVERIFY(Nexicam_PullImage(h, buffer.data(), &w, &ht) != 0);
    NexicamSim_FailPulls(0);
    QCOMPARE(Nexicam_PullImage(h, buffer.data(), &w, &ht), int64_t(0));

    // A frame size of 0 by 0 makes the size query fail.
    QCOMPARE(NexicamSim_SetFrameSize("cam-a", 0, 0), int64_t(0));
    QVERIFY(Nexicam_get_Size(h, &w, &ht) != 0);
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

void tst_Nexicam::frameLargerThanReported()
{
    QCOMPARE(NexicamSim_Plug(1, 1, "cam-a", "A", 64, 48, 0), int64_t(0));
    StreamProbe probe;
    NexicamHandle h = openStreaming("cam-a", probe);
    QVERIFY(h);
    probe.pullInCallback = false;
    // The frame grows to 128x96 (36864 bytes) while the buffer holds only the 9216 bytes of the
    // reported 64x48, plus 256 guard bytes.
    QCOMPARE(NexicamSim_SetFrameSize("cam-a", 128, 96), int64_t(0));
    // Two new frames ensure that the pulled frame has the larger size.
    const int64_t start = probe.lastFrame;
    QVERIFY(waitFor([&] { return probe.lastFrame >= start + 2; }));
    const size_t reported = 64 * 48 * 3;
    std::vector<uint8_t> buffer(reported + 256, 0x5a);
    int w = 0, ht = 0;
    QCOMPARE(Nexicam_PullImage(h, buffer.data(), &w, &ht), int64_t(0));
    QCOMPARE(w, 128); // the frame's own size...
    QCOMPARE(ht, 96);
    for (size_t i = reported; i < buffer.size(); ++i) // ...but only what was promised is written
        QCOMPARE(buffer[i], uint8_t(0x5a));
    QCOMPARE(Nexicam_Close(h), int64_t(0));
}

// Each row gives the variable's state and the lines nexicamlist should print, as vendor:product,
// id, size and name. An empty value means no cameras at all. In the third row the bad entry is
// skipped, ids count only valid entries, upper-case hex is accepted, an empty name is filled in,
// and unsupported parameters are listed as hue+contrast whatever order they were given in.
void tst_Nexicam::devicesFromEnvironment_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("unset") << false << QString()
                           << QStringList{"5c0b:0101 nexicam-usb-1 640x480 Nexicam USB Microscope"};
    QTest::newRow("empty") << true << QString() << QStringList();
    QTest::newRow("two and a bad one")
        << true << QStringLiteral("5c0b:0102:638x480:Scope A;nonsense;5C0B:0103:2592x1944::contrast+hue")
        << QStringList{"5c0b:0102 nexicam-usb-1 638x480 Scope A",
                       "5c0b:0103 nexicam-usb-2 2592x1944 Nexicam Camera 2 without hue+contrast"};
}

void tst_Nexicam::devicesFromEnvironment()
{
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    // A new process reads the variable afresh, which this process cannot do after its own library
    // has started.
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited value is removed, so the unset row is really unset.
    env.remove(QStringLiteral("NEXICAM_SIM_DEVICES"));
    if (set)
        env.insert(QStringLiteral("NEXICAM_SIM_DEVICES"), value);
    list.setProcessEnvironment(env);
    list.start(QCoreApplication::applicationDirPath() + QStringLiteral("/nexicamlist"), QStringList());
    QVERIFY(list.waitForFinished(LmTestTime::ms(20000)));
    QCOMPARE(list.exitCode(), 0);
    const QString out = QString::fromUtf8(list.readAllStandardOutput());
    QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
}

QTEST_MAIN(tst_Nexicam)
#include "tst_nexicam.moc"
