#include "camera/lmcamera.h"

#include "camera/lmlibloader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

// Results that say the library no longer knows the handle or its camera.
bool handleGone(int64_t result)
{
    return result == NEXICAM_E_DEVICELOST || result == NEXICAM_E_INVALIDARG;
}

// Cameras whose close the library did not confirm: they may still be called back, so
// they are never freed. Reachable from here, they count as kept, not leaked.
std::vector<LmCamera*>& keptCameras()
{
    static auto* const kept = new std::vector<LmCamera*>;
    return *kept;
}

// Opening a FIFO or device in place of a settings file would block the caller for good,
// so the files the store would read for the program are looked at first. Where they lie
// is asked of the store itself, through a name that has no file of its own.
bool settingsFilesRegular()
{
    static const QString kProbeOrganisation = QStringLiteral(".scopora-settings-probe");
    static const QString kProbeApplication = QStringLiteral("probe");
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QSettings probe(QSettings::NativeFormat, scope, kProbeOrganisation, kProbeApplication);
        const QFileInfo probeFile(probe.fileName());
        if (probeFile.dir().dirName() != kProbeOrganisation)
            continue; // not a store of files
        QDir base = probeFile.dir();
        base.cdUp();
        const QString suffix = QLatin1Char('.') + probeFile.suffix();
        const QStringList files{base.filePath(kOrganisation + QLatin1Char('/') + kApplication + suffix),
                                base.filePath(kOrganisation + suffix)};
        for (const QString& file : files) {
            const QFileInfo info(file);
            if (info.exists() && !info.isFile()) {
                qDebug().noquote() << "Settings file is no regular file, not used:" << file;
                return false;
            }
        }
    }
    return true;
}

// A stored value as the camera can take it: within its range, the default when the
// store holds no number.
long long acceptedValue(const QVariant& stored, const CameraParamEntry& e)
{
    bool isInteger = false;
    long long value = stored.toLongLong(&isInteger);
    if (!isInteger) {
        bool isNumber = false;
        const double number = stored.toDouble(&isNumber);
        if (!isNumber || std::isnan(number))
            return e.def;
        value = number <= double(e.min) ? e.min : number >= double(e.max) ? e.max : static_cast<long long>(number);
    }
    return qBound(e.min, value, e.max);
}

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
    if (const LmLibLoader* lib = openLibrary()) {
        const int64_t closed = lib->Nexicam_Close(handle);
        if (closed != NEXICAM_OK)
            qDebug() << "Camera" << nexicamDeviceName(device) << "destroyed with a failed close:" << closed;
    }
    releaseBuffer();
}

void LmCamera::dispose(LmCamera* camera, bool deferred)
{
    if (!camera)
        return;
    camera->closeDevice();
    if (camera->closeUnconfirmed) {
        // Idle for good: nothing it emits reaches anyone.
        camera->disconnect();
        keptCameras().push_back(camera);
        return;
    }
    if (deferred)
        camera->deleteLater();
    else
        delete camera;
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
    if (const LmLibLoader* lib = openLibrary()) {
        // A close that worked returns once no stream callback can come any more. One that
        // failed proves nothing: the stream may still run and call this object back.
        const int64_t closed = lib->Nexicam_Close(handle);
        if (closed != NEXICAM_OK) {
            qDebug() << "Camera" << nexicamDeviceName(device) << "close failed:" << closed
                     << "- the library may still call it back";
            closeUnconfirmed = true;
        }
    }
    handle = nullptr;
    releaseBuffer();
}

bool LmCamera::handleWorks() const
{
    const LmLibLoader* lib = openLibrary();
    // A setting it already has: harmless, and a dropped handle streams nothing that a
    // failed pull could show.
    return lib && !handleGone(lib->Nexicam_set_Param(handle, kParamManual, 1));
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

bool LmCamera::fitsBuffer(int w, int h) const
{
    return w > 0 && h > 0 && static_cast<long long>(w) * h <= bufferSize / 3;
}

bool LmCamera::takeNewSize(const LmLibLoader& lib, int frameWidth, int frameHeight)
{
    int w = 0;
    int h = 0;
    if (lib.Nexicam_get_Size(handle, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    const long long pixels = static_cast<long long>(w) * h;
    // Only a size that holds the frame, and that a picture of the toolkit can hold.
    if (pixels > INT_MAX / 3 || pixels < static_cast<long long>(frameWidth) * frameHeight
        || (w == width && h == height))
        return false;
    QImage grown = newFrame(w, h);
    if (grown.isNull()) {
        qDebug() << "Camera" << nexicamDeviceName(device) << "frames grew to" << w << "x" << h
                 << "- no buffer of that size can be had";
        return false;
    }
    qDebug() << "Camera" << nexicamDeviceName(device) << "frames now" << w << "x" << h;
    // Frames still held by receivers keep the old buffers until they let go.
    frame = grown;
    spareFrame = QImage();
    width = w;
    height = h;
    bufferSize = pixels * 3;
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
    int64_t pulled = lib->Nexicam_PullImage(handle, frameBuffer, &w, &h);
    if (handleGone(pulled)) {
        loseDevice();
        return;
    }
    if (pulled != 0)
        return;
    if (!fitsBuffer(w, h)) {
        // The camera's frames grew since it was opened (its frame size was changed):
        // the buffer takes the size the library now reports, and the frame is pulled
        // again into it. What the first pull wrote is only the part that fitted.
        if (w <= 0 || h <= 0 || !takeNewSize(*lib, w, h) || !choosePullBuffer())
            return;
        pulled = lib->Nexicam_PullImage(handle, frameBuffer, &w, &h);
        if (handleGone(pulled)) {
            loseDevice();
            return;
        }
        // A frame that cannot lie in the buffer is not one the receivers may read.
        if (pulled != 0 || !fitsBuffer(w, h))
            return;
    }
    frameWhole = w == frame.width() && h == frame.height();
    emit eventImage(frameBuffer, w, h);
}

void LmCamera::loadParams()
{
    const LmLibLoader* lib = openLibrary();
    if (!lib)
        return;
    // One store for all four values: each store object reads the whole file, which
    // may be large.
    std::unique_ptr<QSettings> settings;
    if (settingsFilesRegular()) {
        settings = std::make_unique<QSettings>(kOrganisation, kApplication);
        settings->beginGroup(nexicamDeviceName(device));
    }
    for (const ParamSlot& slot : kParamSlots) {
        int64_t min = 0, max = 0, def = 0;
        if (lib->Nexicam_range_Param(handle, slot.id, &min, &max, &def) != 0)
            continue;
        CameraParamEntry& e = params.*slot.entry;
        e.supported = true;
        e.min = min;
        e.max = max;
        e.def = def;
        e.value = acceptedValue(settings ? settings->value(QString::fromLatin1(slot.key)) : QVariant(), e);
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
    bool anySupported = false;
    for (const ParamSlot& slot : kParamSlots)
        anySupported = anySupported || (params.*slot.entry).supported;
    if (!anySupported || !settingsFilesRegular())
        return;
    // One store for all four values, so the file is rewritten once, when it goes.
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(nexicamDeviceName(device));
    for (const ParamSlot& slot : kParamSlots) {
        const CameraParamEntry& e = params.*slot.entry;
        if (e.supported)
            settings.setValue(QString::fromLatin1(slot.key), QVariant(qlonglong(e.value)));
    }
    settings.endGroup();
}

void LmCamera::setParam(CameraParamEntry& entry, unsigned id, long v)
{
    const LmLibLoader* lib = openLibrary();
    if (!lib || !entry.supported)
        return;
    entry.value = v;
    if (handleGone(lib->Nexicam_set_Param(handle, id, v)))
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

QVariant LmCamera::cfgValue(const QString& group, const QString& key)
{
    if (!settingsFilesRegular())
        return QVariant();
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(group);
    const QVariant value = settings.value(key);
    settings.endGroup();
    return value;
}

long LmCamera::cfgRead(const QString& group, const QString& key, long def)
{
    const QVariant value = cfgValue(group, key);
    return value.isValid() ? long(value.toLongLong()) : def;
}

void LmCamera::cfgWrite(const QString& group, const QString& key, long long value)
{
    if (!settingsFilesRegular())
        return;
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
