#include "camera/lmcamera.h"

#include "camera/lmlibloader.h"

#include <QDebug>
#include <QSettings>

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr unsigned kParamManual = NEXICAM_PARAM_MANUAL;
constexpr unsigned kParamHue = NEXICAM_PARAM_HUE;
constexpr unsigned kParamSaturation = NEXICAM_PARAM_SATURATION;
constexpr unsigned kParamBrightness = NEXICAM_PARAM_BRIGHTNESS;
constexpr unsigned kParamContrast = NEXICAM_PARAM_CONTRAST;

// The conversions saturate where the exact result has no long.
long truncateToLong(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547758e18)
        return LONG_MAX;
    if (v <= -9.2233720368547758e18)
        return LONG_MIN;
    return long(v);
}

const QString kOrganisation = QStringLiteral("Brenlow");
const QString kApplication = QStringLiteral("Scopora");

// The four parameters in the order they are read, applied and stored.
struct ParamSlot {
    CameraParamEntry CameraParam::*entry;
    unsigned id;
    const char* key;
};

const ParamSlot kParamSlots[] = {
    {&CameraParam::hue, kParamHue, "Hue"},
    {&CameraParam::saturation, kParamSaturation, "Saturation"},
    {&CameraParam::brightness, kParamBrightness, "Brightness"},
    {&CameraParam::contrast, kParamContrast, "Contrast"},
};

} // namespace

LmCamera::LmCamera(NexicamDevice device)
    : device(device)
{
    // Connected before any stream can notify: a merged notification that reached no
    // receiver would hold back every later frame.
    connect(this, &LmCamera::nexicamEvent, this, &LmCamera::onNexicamEvent);
}

LmCamera::~LmCamera()
{
    if (const LmLibLoader* lib = openLibrary())
        lib->Nexicam_Close(handle);
    releaseBuffer();
}

int LmCamera::openDevice()
{
    closeDevice();
    const LmLibLoader& lib = LmLibLoader::libs();
    if (!lib.isPresent())
        return 1;

    // The id field need not end in a NUL; the library gets a terminated copy.
    const QByteArray id = nexicamDeviceId(device);
    handle = lib.Nexicam_Open(id.constData());
    if (!handle)
        return 1;
    lib.Nexicam_set_eSize(handle, 0);

    // Without a usable frame size there is nothing to stream into.
    width = 0;
    height = 0;
    if (lib.Nexicam_get_Size(handle, &width, &height) != 0 || width <= 0 || height <= 0)
        return 1;
    // Beyond what a picture of the toolkit can hold; the pixel count cannot overflow.
    if (static_cast<long long>(width) * height > INT_MAX / 3)
        return 1;
    bufferSize = static_cast<long long>(width) * height * 3;
    frame = newFrame(width, height);
    if (frame.isNull())
        return 1;
    frameBuffer = frame.bits();

    // The previous opening's stream has ended (closing joins it): its notice is stale.
    lostNoticed = false;
    if (lib.Nexicam_Start_StreamPullMode(handle, &LmCamera::nexicamEventCallback, this) != 0)
        return 1;
    loadParams();
    configParams();
    return 0;
}

void LmCamera::closeDevice()
{
    if (!handle)
        return;
    saveParams();
    if (const LmLibLoader* lib = openLibrary())
        lib->Nexicam_Close(handle); // returns once no stream callback can come any more
    handle = nullptr;
    releaseBuffer();
}

const LmLibLoader* LmCamera::openLibrary() const
{
    const LmLibLoader& lib = LmLibLoader::libs();
    return handle && lib.isPresent() ? &lib : nullptr;
}

void LmCamera::releaseBuffer()
{
    // A receiver that still holds a frame keeps its buffer until it lets go.
    frame = QImage();
    spareFrame = QImage();
    frameWhole = false;
    frameBuffer = nullptr;
}

QImage LmCamera::newFrame(int width, int height)
{
    const size_t bytes = size_t(width) * size_t(height) * 3;
    auto* pixels = new (std::nothrow) unsigned char[bytes];
    if (!pixels)
        return QImage();
    QImage picture(pixels, width, height, width * 3, QImage::Format_RGB888,
                   [](void* p) { delete[] static_cast<unsigned char*>(p); }, pixels);
    if (picture.isNull())
        delete[] pixels;
    return picture;
}

bool LmCamera::choosePullBuffer()
{
    if (frame.isNull())
        return false;
    if (!frame.isDetached()) {
        frame.swap(spareFrame);
        if (frame.isNull() || !frame.isDetached())
            frame = newFrame(width, height);
        if (frame.isNull()) {
            frameBuffer = nullptr;
            return false;
        }
    }
    // Asking for the pixels marks the picture as changed, so nothing shows a stale copy.
    frameBuffer = frame.bits();
    return true;
}

QImage LmCamera::frameImage() const
{
    return frameWhole ? frame : QImage();
}

void LmCamera::nexicamEventCallback(unsigned nEvent, unsigned type, long value, void* ctx)
{
    // Library thread: two flags and the signal, which is queued to the camera's thread.
    if (!ctx)
        return;
    auto* camera = static_cast<LmCamera*>(ctx);
    if (nEvent == NEXICAM_EVENT_IMAGE && camera->pullQueued.exchange(true))
        return; // the waiting pull will take this frame
    if (nEvent == NEXICAM_EVENT_DEVICELOST)
        camera->lostNoticed = true;
    emit camera->nexicamEvent(nEvent, type, value);
}

void LmCamera::onNexicamEvent(unsigned nEvent, unsigned type, long value)
{
    Q_UNUSED(type)
    Q_UNUSED(value)
    if (nEvent == NEXICAM_EVENT_DEVICELOST) {
        // A notice queued before a close and a new opening belongs to the old stream.
        if (lostNoticed.exchange(false) && handle)
            loseDevice();
        return;
    }
    if (nEvent != NEXICAM_EVENT_IMAGE)
        return;
    // Cleared before the pull: a frame that comes during it queues the next one.
    pullQueued = false;
    const LmLibLoader* lib = openLibrary();
    if (!lib || !frameBuffer)
        return;
    frameWhole = false;
    if (!choosePullBuffer())
        return;
    int w = 0;
    int h = 0;
    const int64_t pulled = lib->Nexicam_PullImage(handle, frameBuffer, &w, &h);
    if (pulled == NEXICAM_E_DEVICELOST) {
        loseDevice();
        return;
    }
    if (pulled != 0)
        return;
    // A frame that cannot lie in the buffer is not one the receivers may read.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > bufferSize / 3)
        return;
    frameWhole = w == frame.width() && h == frame.height();
    emit eventImage(frameBuffer, w, h);
}

void LmCamera::loadParams()
{
    const LmLibLoader* lib = openLibrary();
    if (!lib)
        return;
    const QString group = nexicamDeviceName(device);
    for (const ParamSlot& slot : kParamSlots) {
        int64_t min = 0, max = 0, def = 0;
        if (lib->Nexicam_range_Param(handle, slot.id, &min, &max, &def) != 0)
            continue;
        CameraParamEntry& e = params.*slot.entry;
        e.supported = true;
        e.min = min;
        e.max = max;
        e.def = def;
        e.value = cfgRead(group, QString::fromLatin1(slot.key), long(def));
    }
}

void LmCamera::configParams()
{
    const LmLibLoader* lib = openLibrary();
    if (!lib)
        return;
    lib->Nexicam_set_Param(handle, kParamManual, 1);
    for (const ParamSlot& slot : kParamSlots) {
        const CameraParamEntry& e = params.*slot.entry;
        if (e.supported)
            lib->Nexicam_set_Param(handle, slot.id, e.value);
    }
}

void LmCamera::saveParams()
{
    if (!handle)
        return;
    const QString group = nexicamDeviceName(device);
    for (const ParamSlot& slot : kParamSlots) {
        const CameraParamEntry& e = params.*slot.entry;
        if (e.supported)
            cfgWrite(group, QString::fromLatin1(slot.key), e.value);
    }
}

void LmCamera::setParam(CameraParamEntry& entry, unsigned id, long v)
{
    const LmLibLoader* lib = openLibrary();
    if (!lib || !entry.supported)
        return;
    entry.value = v;
    if (lib->Nexicam_set_Param(handle, id, v) == NEXICAM_E_DEVICELOST)
        loseDevice();
}

void LmCamera::loseDevice()
{
    qDebug() << "Camera" << nexicamDeviceName(device) << "lost its device";
    closeDevice();
    emit deviceLost();
}

void LmCamera::onHueChanged(long v)
{
    setParam(params.hue, kParamHue, v);
}

void LmCamera::onSaturationChanged(long v)
{
    setParam(params.saturation, kParamSaturation, v);
}

void LmCamera::onBrightChanged(long v)
{
    setParam(params.brightness, kParamBrightness, v);
}

void LmCamera::onContrastChanged(long v)
{
    setParam(params.contrast, kParamContrast, v);
}

long LmCamera::cfgRead(const QString& group, const QString& key, long def)
{
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(group);
    const long value = long(settings.value(key, QVariant(qlonglong(def))).toLongLong());
    settings.endGroup();
    return value;
}

void LmCamera::cfgWrite(const QString& group, const QString& key, long long value)
{
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(group);
    settings.setValue(key, QVariant(qlonglong(value)));
    settings.endGroup();
}

void powExpTime(long* v)
{
    if (!v)
        return;
    const int steps = int(static_cast<unsigned long>(*v) & 0xffffffffu);
    *v = truncateToLong(std::pow(2.0, double(steps)) * 1000.0 / 8.188);
}

void logExpTime(long* v)
{
    if (!v)
        return;
    *v = truncateToLong(std::log(double(*v) * 8.188 / 1000.0) / std::log(2.0));
}
