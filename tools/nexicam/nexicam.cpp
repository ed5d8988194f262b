// Simulated Nexicam cameras: the device list, handles, stream threads and the hot-plug
// thread. Everything shared is guarded by State::mutex; a stream's frame by its own lock.

#include "camera/nexicam.h"
#include "nexicam_sim.h"
#include "slidesample.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A frame size in pixels; negative or zero values are possible only through
// NexicamSim_SetFrameSize, which stores them unchecked.
struct Size {
    int width;
    int height;
};

// Every plugged device offers these after its own native size, skipping any entry equal to that
// native size.
const Size kStandardSizes[] = {{640, 480}, {638, 480}, {1280, 720}, {1920, 1080}, {2592, 1944}};

// Limits and default of one picture parameter, reported by Nexicam_range_Param and used by
// Nexicam_set_Param to clamp values.
struct Range {
    unsigned id;
    int64_t min, max, def;
};

const Range kRanges[] = {
    {NEXICAM_PARAM_MANUAL, 0, 1, 0},       {NEXICAM_PARAM_HUE, -180, 180, 0},
    {NEXICAM_PARAM_SATURATION, 0, 200, 100}, {NEXICAM_PARAM_BRIGHTNESS, -100, 100, 0},
    {NEXICAM_PARAM_CONTRAST, 0, 200, 100},
};

// Linear search over kRanges; an id with no entry gives nullptr, which the parameter calls turn
// into NEXICAM_E_NOTSUPPORTED.
const Range* findRange(unsigned id)
{
    for (const Range& r : kRanges)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Saturates: a test may set sizes whose byte count has no int64_t.
int64_t frameBytes(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t pixels = int64_t(width) * height;
    // Three bytes per pixel, e.g. 640x480 gives 307200 pixels and 921600 bytes; the test against
    // INT64_MAX / 3 comes before the multiply, so the product cannot overflow.
    return pixels > INT64_MAX / 3 ? INT64_MAX : pixels * 3;
}

// One simulated camera, shared by the device list and every Handle opened on it, so it outlives
// its removal from the list while a handle still holds it.
struct Device {
    // The public record copied out by Nexicam_Enum; its id and name are always NUL-terminated,
    // because copyText writes them.
    NexicamDevice record;
    // Index 0 is the native size passed to plug, followed by the standard sizes; the list is not
    // changed after plug, so it is read without a lock.
    std::vector<Size> sizes;
    // Bit n set means parameter id n is reported as not supported; only ids below 32 can be
    // masked.
    unsigned unsupported = 0;
    bool overridden = false; // NexicamSim_SetFrameSize
    // Used instead of the chosen size when overridden is set, even for a running stream, which
    // picks it up on its next frame.
    Size override{0, 0};
};

// One run of a stream, shared with its thread; guarded by Handle::streamMutex.
struct StreamRun {
    // Set by stopStream; the stream thread checks it under streamMutex before and after each
    // frame.
    bool stop = false;
    bool lost = false; // stopped because the camera went away: a pull stream says so last
};

// One open camera; its address is the opaque NexicamHandle the caller gets back, and the key in
// State::handles.
struct Handle {
    std::shared_ptr<Device> device;

    // Guarded by State::mutex.
    unsigned sizeIndex = 0;
    // Updated only by Open, set_eSize and get_Size, not when an override changes the frame, so
    // PullImage never copies more than the size the caller last asked for.
    int64_t capacity = 0; // bytes the caller was told a frame takes
    std::map<unsigned, int64_t> params;
    unsigned filter = 0;
    // Atomic so the API calls can refuse a lost camera without taking a lock; set by unplug and
    // reset before they stop the stream.
    std::atomic<bool> lost{false};

    // Guarded by streamMutex.
    std::mutex streamMutex;
    std::condition_variable wake;
    std::thread thread;
    std::shared_ptr<StreamRun> run;
    // Lets stopStream tell a call made from inside this stream's own callback; it is written under
    // streamMutex before the thread can reach any callback.
    std::thread::id streamThreadId;
    bool streaming = false;
    bool closed = false; // closing has begun: no stream starts any more
    std::mutex stopMutex; // one stopper at a time
    // Pending Nexicam_Snap calls; each one lets a trigger-mode stream deliver one frame.
    int snapRequests = 0;

    // Guarded by frameMutex.
    std::mutex frameMutex;
    // The latest pull-mode frame; the stream swaps its finished buffer in, so the two buffers
    // alternate.
    std::vector<uint8_t> frame;
    Size frameSize{0, 0};
    bool hasFrame = false;
};

// The whole simulation, built on first use by state() and destroyed at process exit.
struct State {
    State();
    ~State();

    std::mutex mutex;
    std::vector<std::shared_ptr<Device>> devices;
    std::map<void*, std::shared_ptr<Handle>> handles;
    // Counter for generated device ids; never reset, so a generated id is not handed out twice in
    // one process.
    unsigned nextId = 1;
    int trigger = 0;
    int frameRate = 30;
    // Number of upcoming Nexicam_Open calls that fail; each failing call takes one off.
    int failOpens = 0;
    bool failStream = false;
    // Atomic because PullImage reads it while holding only the frame lock.
    std::atomic<bool> failPulls{false};

    // Hot-plug delivery. callMutex is held while a callback runs, so that replacing
    // the callback waits for one in flight. The thread runs only while notifications
    // are pending, so that none is left running when the process winds down.
    std::mutex callMutex;
    std::mutex hotplugMutex;
    // Queued notifications: 1 for a plugged camera, 0 for an unplugged one.
    std::deque<unsigned> pending;
    bool hotplugStop = false;
    bool hotplugRunning = false;
    std::thread hotplugThread;
    NexicamHotplugCallback hotplugCallback = nullptr;
    void* hotplugContext = nullptr;

    void notify(unsigned arrived);
    void hotplugLoop();
    int64_t plug(uint16_t vid, uint16_t pid, const char* id, const char* name, Size size,
                 unsigned unsupported, bool announce);
};

// Function-local static, so the first call from any thread builds the State, including its devices
// from the environment.
State& state()
{
    static State s;
    return s;
}

// Returns a shared owner, so the Handle stays valid for the caller even if it is forgotten
// concurrently.
std::shared_ptr<Handle> findHandle(NexicamHandle h)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.handles.find(h);
    return it == s.handles.end() ? nullptr : it->second;
}

// Size the stream of h delivers now; State::mutex held.
Size deliveredSize(const Handle& h)
{
    if (h.device->overridden)
        return h.device->override;
    // sizes always has at least the native size, and the min clamps an index to the last entry.
    return h.device->sizes[std::min<size_t>(h.sizeIndex, h.device->sizes.size() - 1)];
}

// Fallbacks equal the defaults in kRanges, so an unset parameter renders as its reported default.
nexicam::PictureSettings settingsOf(const Handle& h)
{
    nexicam::PictureSettings s;
    auto value = [&h](unsigned id, int fallback) {
        auto it = h.params.find(id);
        return it == h.params.end() ? fallback : int(it->second);
    };
    s.manual = value(NEXICAM_PARAM_MANUAL, 0) != 0;
    s.hue = value(NEXICAM_PARAM_HUE, 0);
    s.saturation = value(NEXICAM_PARAM_SATURATION, 100);
    s.brightness = value(NEXICAM_PARAM_BRIGHTNESS, 0);
    s.contrast = value(NEXICAM_PARAM_CONTRAST, 100);
    s.filter = h.filter;
    return s;
}

// Names the calling thread, so that a debugger or /proc shows whose it is.
void nameThread(const char* name)
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name);
#else
    (void)name;
#endif
}

// Whether a stream that was told to stop still owes its callback the lost notice;
// streamMutex held. Not once its handle is closed: no callback may follow the close.
bool owesLostNotice(const Handle& h, const StreamRun& run)
{
    return run.lost && !h.closed;
}

// h and run are owned copies: a detached thread keeps its Handle and StreamRun alive even after
// the handle is forgotten or a new run replaces it.
void streamLoop(std::shared_ptr<Handle> h, std::shared_ptr<StreamRun> run, NexicamEventCallback pull,
                NexicamPushCallback push, void* context)
{
    nameThread("nexicam-stream");
    State& s = state();
    nexicam::SlideSample sample;
    std::vector<uint8_t> back;
    uint64_t frameNumber = 0;
    Clock::time_point due = Clock::now();
    bool lostNotice = false;
    for (;;) {
        int trigger, rate;
        Size size;
        nexicam::PictureSettings settings;
        {
            // Options and size are copied once per frame under State::mutex, so changes take
            // effect on the next frame without holding that lock while drawing.
            std::lock_guard<std::mutex> lock(s.mutex);
            trigger = s.trigger;
            rate = s.frameRate;
            size = deliveredSize(*h);
            settings = settingsOf(*h);
        }
        {
            std::unique_lock<std::mutex> lock(h->streamMutex);
            if (trigger) {
                // In trigger mode the thread waits at most 50 ms, for a stop or a snap.
                h->wake.wait_for(lock, std::chrono::milliseconds(50),
                                 [&] { return run->stop || h->snapRequests > 0; });
                // A timeout with neither goes round again, so switching trigger mode off is
                // noticed within 50 ms.
                if (!run->stop && h->snapRequests == 0)
                    continue; // look at the options again
                if (h->snapRequests > 0)
                    --h->snapRequests;
            } else {
                // Free-running: sleeps until the frame is due and wakes early only for a stop.
                h->wake.wait_until(lock, due, [&] { return run->stop; });
            }
            if (run->stop) {
                lostNotice = owesLostNotice(*h, *run);
                break;
            }
        }
        // For example 30 frames per second gives 33333 microseconds; set_Option keeps the rate
        // between 1 and 1000, and the max guards the division anyway.
        const auto period = std::chrono::microseconds(1000000 / std::max(1, rate));
        due += period;
        // After a slow callback the schedule restarts from now, so missed frames are dropped
        // instead of sent back to back.
        if (due < Clock::now())
            due = Clock::now(); // behind: do not burst to catch up

        sample.setSettings(settings);
        // A nonsensical size (set by a test) yields an empty frame that still reports it.
        const bool drawable = size.width > 0 && size.height > 0 && size.width <= 16384 && size.height <= 16384;
        // For example 640x480 gives 921600 bytes; an undrawable size leaves the buffer empty while
        // width and height are still passed on.
        back.resize(drawable ? size_t(frameBytes(size.width, size.height)) : 0);
        if (drawable)
            sample.render(back.data(), size.width, size.height, frameNumber);
        // Counted before delivery, so the first pull event carries frame number 1.
        ++frameNumber;
        if (push) {
            push(back.data(), size.width, size.height, context);
        } else {
            {
                std::lock_guard<std::mutex> lock(h->frameMutex);
                // The old frame's buffer comes back as the next back buffer, so the frame buffer
                // is reused instead of reallocated each frame.
                h->frame.swap(back);
                h->frameSize = size;
                h->hasFrame = true;
            }
            pull(NEXICAM_EVENT_IMAGE, 0, int64_t(frameNumber), context);
        }
        // A callback that closed its own handle left this thread detached: it must not
        // reach for the library's state again, which may be going away with the process.
        std::lock_guard<std::mutex> lock(h->streamMutex);
        if (run->stop) {
            lostNotice = owesLostNotice(*h, *run);
            break;
        }
    }
    // Whoever set the lost flag holds the stop lock and waits for this thread, so a close
    // from elsewhere cannot return before the notice is through.
    if (lostNotice && pull)
        pull(NEXICAM_EVENT_DEVICELOST, 0, int64_t(frameNumber), context);
}

// Shared by both stream modes; exactly one of pull and push is non-null when called through the
// public entry points.
int64_t startStream(NexicamHandle handle, NexicamEventCallback pull, NexicamPushCallback push,
                    void* context)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h || (!pull && !push))
        return NEXICAM_E_INVALIDARG;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.failStream)
            return NEXICAM_E_FAIL;
    }
    // Closing and unplugging set their flag before they take this lock to stop the
    // stream: a stream either starts first, and they stop it, or not at all.
    std::lock_guard<std::mutex> lock(h->streamMutex);
    // The checks and the launch happen under one hold of streamMutex, so a close or unplug that
    // sets its flag first always wins.
    if (h->closed)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    if (h->streaming)
        return NEXICAM_E_STATE;
    h->streaming = true;
    // A fresh StreamRun for each start: a detached earlier thread keeps its own run, whose stop
    // flag stays set.
    h->run = std::make_shared<StreamRun>();
    h->snapRequests = 0;
    h->thread = std::thread(streamLoop, h, h->run, pull, push, context);
    // Recorded before streamMutex is released; the new thread must take that lock before its first
    // callback, so stopStream always sees the right id.
    h->streamThreadId = h->thread.get_id();
    return NEXICAM_OK;
}

// Returns once the stream thread has finished, also when several threads stop the same
// stream at once. The stream's own thread (a callback closing its handle) cannot wait
// for itself: its stream then ends as soon as the callback returns, without a notice.
// lost: the camera went away, and a pull stream hears so before it ends.
void stopStream(Handle& h, bool lost = false)
{
    {
        std::lock_guard<std::mutex> lock(h.streamMutex);
        // Called from this stream's own callback: it only flags the stop and detaches, since
        // joining itself would deadlock; the lost flag is not recorded, so no notice follows.
        if (h.streamThreadId == std::this_thread::get_id()) {
            if (h.run)
                h.run->stop = true;
            h.streaming = false;
            if (h.thread.joinable())
                h.thread.detach();
            return;
        }
    }
    // A second concurrent stopper waits here until the first has joined, then finds streaming
    // false and returns, so both return only after the thread ended.
    std::lock_guard<std::mutex> serial(h.stopMutex);
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(h.streamMutex);
        if (!h.streaming)
            return;
        h.run->stop = true;
        h.run->lost = lost;
        h.streaming = false;
        // The thread is moved out so the join happens without streamMutex, which the thread needs
        // to leave its loop.
        t = std::move(h.thread);
    }
    // Wakes a trigger wait or a free-running sleep at once instead of after the timeout or frame
    // period.
    h.wake.notify_all();
    if (t.joinable())
        t.join();
}

// Closing, and the reset and end of the library: the handle takes no stream any more.
void closeHandle(Handle& h)
{
    {
        std::lock_guard<std::mutex> lock(h.streamMutex);
        // Set before stopping, so a start that comes later is refused with NEXICAM_E_INVALIDARG.
        h.closed = true;
    }
    stopStream(h);
}

// Takes closed handles off the list; one that another closer took off already is skipped.
void forgetHandles(const std::vector<std::shared_ptr<Handle>>& closed)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& h : closed) {
        auto it = s.handles.find(h.get());
        // Erases only when the key still maps to this very Handle, so an entry already removed by
        // another closer is left alone.
        if (it != s.handles.end() && it->second == h)
            s.handles.erase(it);
    }
}

// Zero-fills the field and copies at most size - 1 characters, so the result is always
// NUL-terminated; a null text leaves it empty.
void copyText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

bool sameId(const NexicamDevice& d, const char* id)
{
    // Counting up to NEXICAM_ID_SIZE + 1 lets an id longer than any stored one fail the length
    // test without reading past it.
    const size_t n = strnlen(id, NEXICAM_ID_SIZE + 1);
    return n <= NEXICAM_ID_SIZE && strnlen(d.deviceId, NEXICAM_ID_SIZE) == n
           && std::memcmp(d.deviceId, id, n) == 0;
}

// Maps a parameter name from NEXICAM_SIM_DEVICES to its unsupported bit; an unknown name gives 0
// and masks nothing.
unsigned paramBit(const std::string& name)
{
    if (name == "hue")
        return NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_HUE);
    if (name == "saturation")
        return NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_SATURATION);
    if (name == "brightness")
        return NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_BRIGHTNESS);
    if (name == "contrast")
        return NEXICAM_SIM_PARAM_BIT(NEXICAM_PARAM_CONTRAST);
    return 0;
}

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

State::State()
{
    // Each ';'-separated entry is vid:pid:WxH with optional :name and :params, ids in hex and
    // params joined by '+', e.g. 1a2b:0003:800x600:Scope:hue+contrast.
    const char* env = std::getenv("NEXICAM_SIM_DEVICES");
    // Without the variable one default 640x480 camera exists; with it set, only the entries it
    // lists exist, possibly none.
    if (!env) {
        plug(NEXICAM_SIM_DEFAULT_VENDOR, NEXICAM_SIM_DEFAULT_PRODUCT, nullptr,
             "Nexicam USB Microscope", {640, 480}, 0, false);
        return;
    }
    int n = 0;
    for (const std::string& entry : split(env, ';')) {
        const std::vector<std::string> f = split(entry, ':');
        if (f.size() < 3)
            continue;
        const unsigned long vid = std::strtoul(f[0].c_str(), nullptr, 16);
        const unsigned long pid = std::strtoul(f[1].c_str(), nullptr, 16);
        const std::vector<std::string> wh = split(f[2], 'x');
        // Entries with too few fields, ids above 16 bits or a size not of the form WxH are skipped
        // silently.
        if (vid > 0xffff || pid > 0xffff || wh.size() != 2)
            continue;
        const Size size{std::atoi(wh[0].c_str()), std::atoi(wh[1].c_str())};
        // Counts entries that passed these checks, so default names follow their order even if
        // plug then refuses one, for example for a zero size.
        ++n;
        const std::string name = f.size() > 3 && !f[3].empty() ? f[3] : "Nexicam Camera " + std::to_string(n);
        unsigned unsupported = 0;
        if (f.size() > 4)
            for (const std::string& p : split(f[4], '+'))
                unsupported |= paramBit(p);
        // Not announced: no hot-plug notice is queued for cameras present at start.
        plug(uint16_t(vid), uint16_t(pid), nullptr, name.c_str(), size, unsupported, false);
    }
}

State::~State()
{
    std::map<void*, std::shared_ptr<Handle>> open;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The handles are closed outside State::mutex, because a stream thread takes that lock
        // every frame and joining it while holding the lock would deadlock.
        open.swap(handles);
    }
    for (auto& entry : open)
        closeHandle(*entry.second);
    {
        std::lock_guard<std::mutex> lock(hotplugMutex);
        hotplugStop = true;
    }
    if (hotplugThread.joinable()) {
        // Winding down on the hot-plug thread itself cannot join it, so it is detached instead.
        if (hotplugThread.get_id() == std::this_thread::get_id())
            hotplugThread.detach();
        else
            hotplugThread.join();
    }
}

void State::notify(unsigned arrived)
{
    std::lock_guard<std::mutex> lock(hotplugMutex);
    // After shutdown has begun notifications are dropped, so no new thread is started.
    if (hotplugStop)
        return;
    pending.push_back(arrived);
    // hotplugRunning is cleared by the thread under hotplugMutex, so a notice queued while it is
    // set is always picked up by that thread.
    if (hotplugRunning)
        return; // the running thread takes it
    // A thread that has said it is done takes no lock any more, so it is joined at once.
    if (hotplugThread.joinable())
        hotplugThread.join();
    hotplugRunning = true;
    hotplugThread = std::thread(&State::hotplugLoop, this);
}

// Delivers queued notifications one at a time and ends as soon as the queue is empty or shutdown
// is flagged.
void State::hotplugLoop()
{
    nameThread("nexicam-hotplug");
    for (;;) {
        unsigned arrived;
        {
            std::lock_guard<std::mutex> lock(hotplugMutex);
            if (hotplugStop || pending.empty()) {
                hotplugRunning = false;
                return;
            }
            arrived = pending.front();
            pending.pop_front();
        }
        // Held across the callback so Nexicam_Hotplug, when replacing the callback from another
        // thread, waits until this call is over.
        std::lock_guard<std::mutex> calling(callMutex);
        NexicamHotplugCallback callback;
        void* context;
        {
            // The callback is read again for each notice, so one installed while an earlier call
            // ran is used for the next.
            std::lock_guard<std::mutex> lock(hotplugMutex);
            callback = hotplugCallback;
            context = hotplugContext;
        }
        // Called without hotplugMutex, so the callback may call notify-triggering functions such
        // as NexicamSim_Plug without deadlocking.
        if (callback)
            callback(arrived, context);
    }
}

int64_t State::plug(uint16_t vid, uint16_t pid, const char* id, const char* name, Size size,
                    unsigned unsupported, bool announce)
{
    // Sizes from 1 to 16384 in each dimension are accepted; the stream draws only within the same
    // bounds.
    if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384)
        return NEXICAM_E_INVALIDARG;
    // A given id must be non-empty and shorter than NEXICAM_ID_SIZE, so it fits with its
    // terminator.
    if (id && (!*id || strnlen(id, NEXICAM_ID_SIZE) >= NEXICAM_ID_SIZE))
        return NEXICAM_E_INVALIDARG;
    auto device = std::make_shared<Device>();
    std::memset(&device->record, 0, sizeof device->record);
    device->record.vendorId = vid;
    device->record.productId = pid;
    copyText(device->record.deviceName, NEXICAM_NAME_SIZE, name);
    device->unsupported = unsupported;
    device->sizes.push_back(size);
    // For a native 1280x720 the list becomes 1280x720, 640x480, 638x480, 1920x1080, 2592x1944.
    for (const Size& s : kStandardSizes)
        if (s.width != size.width || s.height != size.height)
            device->sizes.push_back(s);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A full list gives NEXICAM_E_STATE before a generated id is drawn, so no number is used
        // up.
        if (devices.size() >= NEXICAM_MAX_DEVICES)
            return NEXICAM_E_STATE;
        // A generated id takes the next number even if the duplicate check below then refuses it.
        std::string assigned = id ? id : "nexicam-usb-" + std::to_string(nextId++);
        for (const auto& d : devices)
            if (sameId(d->record, assigned.c_str()))
                return NEXICAM_E_STATE;
        copyText(device->record.deviceId, NEXICAM_ID_SIZE, assigned.c_str());
        devices.push_back(device);
    }
    // Notified after State::mutex is released, so the hot-plug thread never waits on it.
    if (announce)
        notify(1);
    return NEXICAM_OK;
}

} // namespace

extern "C" {

int64_t Nexicam_set_Filter(NexicamHandle handle, unsigned flags)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state().mutex);
    // Bits other than mirror and flip are dropped silently.
    h->filter = flags & (NEXICAM_FILTER_MIRROR | NEXICAM_FILTER_FLIP);
    return NEXICAM_OK;
}

int64_t Nexicam_get_Option(int option, int* value)
{
    if (!value)
        return NEXICAM_E_INVALIDARG;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    switch (option) {
    case NEXICAM_OPTION_TRIGGER:
        *value = s.trigger;
        return NEXICAM_OK;
    case NEXICAM_OPTION_FRAMERATE:
        *value = s.frameRate;
        return NEXICAM_OK;
    }
    return NEXICAM_E_NOTSUPPORTED;
}

int64_t Nexicam_set_Option(int option, int value)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    switch (option) {
    case NEXICAM_OPTION_TRIGGER:
        // Trigger mode is only 0 or 1, and the frame rate 1 to 1000 frames per second; running
        // streams read both on every frame.
        if (value != 0 && value != 1)
            return NEXICAM_E_INVALIDARG;
        s.trigger = value;
        return NEXICAM_OK;
    case NEXICAM_OPTION_FRAMERATE:
        if (value < 1 || value > 1000)
            return NEXICAM_E_INVALIDARG;
        s.frameRate = value;
        return NEXICAM_OK;
    }
    return NEXICAM_E_NOTSUPPORTED;
}

// Writes at most NEXICAM_MAX_DEVICES records into list and returns how many were written.
unsigned Nexicam_Enum(NexicamDevice* list)
{
    if (!list)
        return 0;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    unsigned n = 0;
    for (const auto& d : s.devices) {
        if (n == NEXICAM_MAX_DEVICES)
            break;
        list[n++] = d->record;
    }
    return n;
}

NexicamHandle Nexicam_Open(const char* deviceId)
{
    if (!deviceId)
        return nullptr;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A planned failure is taken before the id is looked up, so it counts even for an unknown id.
    if (s.failOpens > 0) {
        --s.failOpens;
        return nullptr;
    }
    std::shared_ptr<Device> device;
    for (const auto& d : s.devices)
        if (sameId(d->record, deviceId))
            device = d;
    if (!device)
        return nullptr;
    // A device already open elsewhere makes the open fail with nullptr.
    for (const auto& entry : s.handles)
        if (entry.second->device == device)
            return nullptr; // a camera serves one handle at a time
    auto h = std::make_shared<Handle>();
    h->device = device;
    const Size size = deliveredSize(*h);
    // Capacity starts at the native size, e.g. 921600 bytes for 640x480.
    h->capacity = frameBytes(size.width, size.height);
    s.handles[h.get()] = h;
    return h.get();
}

int64_t Nexicam_Close(NexicamHandle handle)
{
    // The handle stays listed until its stream has stopped: a caller told that a handle
    // is unknown may rely on no callback coming for it.
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    closeHandle(*h);
    forgetHandles({h});
    return NEXICAM_OK;
}

unsigned Nexicam_get_Resolutions(NexicamHandle handle, int* widths, int* heights, unsigned capacity)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return 0;
    const std::vector<Size>& sizes = h->device->sizes; // fixed once plugged
    // Null widths or heights copy nothing, and the total count is returned even when capacity is
    // smaller, so a caller can size its arrays first.
    for (unsigned i = 0; i < capacity && i < sizes.size() && widths && heights; ++i) {
        widths[i] = sizes[i].width;
        heights[i] = sizes[i].height;
    }
    return unsigned(sizes.size());
}

int64_t Nexicam_set_eSize(NexicamHandle handle, unsigned index)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    if (index >= h->device->sizes.size())
        return NEXICAM_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state().mutex);
    // A running stream switches to the new size on its next frame.
    h->sizeIndex = index;
    const Size size = deliveredSize(*h);
    h->capacity = frameBytes(size.width, size.height);
    return NEXICAM_OK;
}

int64_t Nexicam_get_eSize(NexicamHandle handle, unsigned* index)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h || !index)
        return NEXICAM_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state().mutex);
    *index = h->sizeIndex;
    return NEXICAM_OK;
}

int64_t Nexicam_set_Size(NexicamHandle handle, int width, int height)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    const std::vector<Size>& sizes = h->device->sizes;
    // The first matching entry wins; its index then goes through set_eSize, so its lost and bounds
    // checks apply.
    for (unsigned i = 0; i < sizes.size(); ++i)
        if (sizes[i].width == width && sizes[i].height == height)
            return Nexicam_set_eSize(handle, i);
    return NEXICAM_E_NOTSUPPORTED;
}

int64_t Nexicam_get_Size(NexicamHandle handle, int* width, int* height)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h || !width || !height)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    std::lock_guard<std::mutex> lock(state().mutex);
    const Size size = deliveredSize(*h);
    *width = size.width;
    *height = size.height;
    // Width and height are written even on failure, so a test can read back a non-positive
    // override.
    if (size.width <= 0 || size.height <= 0)
        return NEXICAM_E_FAIL;
    // Asking the size also updates the capacity PullImage copies, so a caller that re-reads the
    // size after an override gets the full frame.
    h->capacity = frameBytes(size.width, size.height);
    return NEXICAM_OK;
}

int64_t Nexicam_Start_StreamPushMode(NexicamHandle handle, NexicamPushCallback callback, void* context)
{
    return startStream(handle, nullptr, callback, context);
}

int64_t Nexicam_Start_StreamPullMode(NexicamHandle handle, NexicamEventCallback callback, void* context)
{
    return startStream(handle, callback, nullptr, context);
}

int64_t Nexicam_Stop_Stream(NexicamHandle handle)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    stopStream(*h);
    return NEXICAM_OK;
}

int64_t Nexicam_PullImage(NexicamHandle handle, void* buffer, int* width, int* height)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h || !buffer || !width || !height)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    int64_t capacity;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        capacity = h->capacity;
    }
    std::lock_guard<std::mutex> lock(h->frameMutex);
    // NEXICAM_E_NOFRAME until a pull stream has delivered a frame; a push stream never fills this
    // buffer.
    if (!h->hasFrame)
        return NEXICAM_E_NOFRAME;
    *width = h->frameSize.width;
    *height = h->frameSize.height;
    // The real frame size is still reported before the planned failure.
    if (state().failPulls)
        return NEXICAM_E_FAIL;
    // For example, told 640x480 (921600 bytes) but streaming a 1280x720 override, only 921600
    // bytes are copied; width and height show the actual size.
    const int64_t bytes = std::min({frameBytes(h->frameSize.width, h->frameSize.height), capacity,
                                    int64_t(h->frame.size())});
    if (bytes > 0)
        std::memcpy(buffer, h->frame.data(), size_t(bytes));
    return NEXICAM_OK;
}

int64_t Nexicam_Snap(NexicamHandle handle)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    {
        std::lock_guard<std::mutex> lock(h->streamMutex);
        // Only a running stream takes snaps; the count is reset each time a stream starts and used
        // only in trigger mode.
        if (!h->streaming)
            return NEXICAM_E_STATE;
        ++h->snapRequests;
    }
    h->wake.notify_all();
    return NEXICAM_OK;
}

int64_t Nexicam_range_Param(NexicamHandle handle, unsigned id, int64_t* min, int64_t* max, int64_t* def)
{
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h || !min || !max || !def)
        return NEXICAM_E_INVALIDARG;
    if (h->lost)
        return NEXICAM_E_DEVICELOST;
    const Range* r = findRange(id);
    // The id < 32 test keeps the shift within an unsigned.
    if (!r || (id < 32 && (h->device->unsupported & (1u << id))))
        return NEXICAM_E_NOTSUPPORTED;
    *min = r->min;
    *max = r->max;
    *def = r->def;
    return NEXICAM_OK;
}

int64_t Nexicam_get_Param(NexicamHandle handle, unsigned id, int64_t* value)
{
    int64_t min, max, def;
    // Reuses range_Param for the handle, lost and support checks and to learn the default.
    const int64_t result = Nexicam_range_Param(handle, id, &min, &max, &def);
    if (result != NEXICAM_OK || !value)
        return result != NEXICAM_OK ? result : NEXICAM_E_INVALIDARG;
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = h->params.find(id);
    *value = it == h->params.end() ? def : it->second;
    return NEXICAM_OK;
}

int64_t Nexicam_set_Param(NexicamHandle handle, unsigned id, int64_t value)
{
    int64_t min, max, def;
    const int64_t result = Nexicam_range_Param(handle, id, &min, &max, &def);
    if (result != NEXICAM_OK)
        return result;
    std::shared_ptr<Handle> h = findHandle(handle);
    if (!h)
        return NEXICAM_E_INVALIDARG;
    std::lock_guard<std::mutex> lock(state().mutex);
    // For example saturation 250 is stored as 200, and -300 as 0.
    h->params[id] = std::min(max, std::max(min, value)); // out of range: the nearest end
    return NEXICAM_OK;
}

int64_t Nexicam_Hotplug(NexicamHotplugCallback callback, void* context)
{
    State& s = state();
    // From inside a hot-plug callback the lock is already held by this thread.
    const bool onHotplugThread = [&s] {
        std::lock_guard<std::mutex> lock(s.hotplugMutex);
        return s.hotplugThread.get_id() == std::this_thread::get_id();
    }();
    std::unique_lock<std::mutex> calling(s.callMutex, std::defer_lock);
    // Locking callMutex again on that thread would deadlock; elsewhere it waits for a callback in
    // flight, so the old callback is not called once this returns.
    if (!onHotplugThread)
        calling.lock();
    std::lock_guard<std::mutex> lock(s.hotplugMutex);
    s.hotplugCallback = callback;
    // Clearing the callback clears its context too.
    s.hotplugContext = callback ? context : nullptr;
    return NEXICAM_OK;
}

// Controls of the simulation.

void NexicamSim_Reset(void)
{
    State& s = state();
    std::vector<std::shared_ptr<Handle>> open;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& entry : s.handles)
            open.push_back(entry.second);
        // Devices go away but nextId is kept, so generated ids continue to count up after a reset;
        // the hot-plug callback stays installed.
        s.devices.clear();
        s.trigger = 0;
        s.frameRate = 30;
        s.failOpens = 0;
        s.failStream = false;
        s.failPulls = false;
    }
    // Stopped while still listed, as a close does: a close racing the reset finds the
    // handle and returns only once its stream has stopped.
    for (auto& h : open) {
        // Marked lost first, so any API call still holding the handle gets NEXICAM_E_DEVICELOST.
        h->lost = true;
        closeHandle(*h);
    }
    forgetHandles(open);
    std::lock_guard<std::mutex> lock(s.hotplugMutex);
    // Notifications not yet delivered are dropped; one being delivered finishes.
    s.pending.clear();
}

int64_t NexicamSim_Plug(uint16_t vendorId, uint16_t productId, const char* deviceId,
                        const char* deviceName, int width, int height, unsigned unsupported)
{
    // Unlike the devices from the environment, a camera plugged here is announced to the hot-plug
    // callback.
    return state().plug(vendorId, productId, deviceId, deviceName, {width, height}, unsupported, true);
}

int64_t NexicamSim_Unplug(const char* deviceId)
{
    if (!deviceId)
        return NEXICAM_E_INVALIDARG;
    State& s = state();
    std::vector<std::shared_ptr<Handle>> affected;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = std::find_if(s.devices.begin(), s.devices.end(),
                               [deviceId](const std::shared_ptr<Device>& d) { return sameId(d->record, deviceId); });
        if (it == s.devices.end())
            return NEXICAM_E_NOTFOUND;
        for (auto& entry : s.handles)
            if (entry.second->device == *it)
                affected.push_back(entry.second);
        // The Device lives on through its handles, which stay listed until the caller closes them.
        s.devices.erase(it);
    }
    for (auto& h : affected) {
        h->lost = true; // before the stream lock: a stream starting now is refused
        // lost makes a pull stream send NEXICAM_EVENT_DEVICELOST before it ends, unless its handle
        // is being closed.
        stopStream(*h, true);
    }
    s.notify(0);
    return NEXICAM_OK;
}

void NexicamSim_FailNextOpen(int count)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // A negative count is treated as 0.
    state().failOpens = std::max(0, count);
}

void NexicamSim_FailStreamStart(int on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failStream = on != 0;
}

void NexicamSim_FailPulls(int on)
{
    // No State::mutex here: failPulls is atomic.
    state().failPulls = on != 0;
}

int64_t NexicamSim_SetFrameSize(const char* deviceId, int width, int height)
{
    if (!deviceId)
        return NEXICAM_E_INVALIDARG;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& d : s.devices) {
        if (sameId(d->record, deviceId)) {
            d->overridden = true;
            // Not range-checked: a size the stream cannot draw yields empty frames that still
            // report it, and get_Size then fails.
            d->override = {width, height};
            return NEXICAM_OK;
        }
    }
    return NEXICAM_E_NOTFOUND;
}

// Counts handles still listed, including those whose camera was unplugged but not yet closed.
int NexicamSim_OpenHandles(void)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return int(state().handles.size());
}

} // extern "C"
