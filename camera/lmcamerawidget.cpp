#include "camera/lmcamerawidget.h"

#include "annotation/lmmeasurebar.h"
#include "camera/lmcamera.h"
#include "camera/lmctrlpanel.h"
#include "camera/lmhotplugnotifier.h"
#include "camera/lmlibloader.h"
#include "camera/lmsupportedcameras.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "picture/lmdisplaywidget.h"

#include <QDebug>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QColor kCameraAccent = kLmGreen;
constexpr int kOptionTrigger = NEXICAM_OPTION_TRIGGER;

LmPanel* newAdjustPanel(QWidget* parent)
{
    return new LmCtrlPanel(parent);
}
} // namespace

LmCameraWidget::LmCameraWidget(QWidget* parent)
    : LmContentWidget(eWidgetCamera, kCameraAccent, parent)
{
    displayWidget = new LmDisplayWidget(true, this, &newAdjustPanel);
    displayWidget->captionLabel->setText(MapLoader::instance().value("id_cv"));
    auto* layout = new QVBoxLayout(centerWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(displayWidget);

    const LmLibLoader& lib = LmLibLoader::libs();
    if (lib.isPresent())
        lib.Nexicam_set_Option(kOptionTrigger, 0); // free-running video

    // The notifier lives as long as the process and stays the library's context; the
    // connection goes with this page, and queued notifications for it with it.
    LmHotplugNotifier& notifier = LmHotplugNotifier::instance();
    notifier.registerCallback();
    connect(&notifier, &LmHotplugNotifier::eventHotPlug, this, &LmCameraWidget::eventHotPlug,
            Qt::QueuedConnection);
    connect(this, &LmCameraWidget::eventHotPlug, this, &LmCameraWidget::onEventHotPlug);

    enumCameraList();
}

LmCameraWidget::~LmCameraWidget()
{
    closeCamera();
}

void LmCameraWidget::hotplugCallback(unsigned arrived, void* ctx)
{
    LmHotplugNotifier::hotplugCallback(arrived, ctx);
}

LmCtrlPanel* LmCameraWidget::adjustPanel() const
{
    // Built by newAdjustPanel, so it is an LmCtrlPanel.
    return static_cast<LmCtrlPanel*>(displayWidget->ctrlPanel);
}

bool LmCameraWidget::matchVidPid(const unsigned short& vid, const unsigned short& pid)
{
    return lmIsSupportedCamera(vid, pid);
}

bool LmCameraWidget::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}

void LmCameraWidget::enumCameraList()
{
    cameraCount = 0;
    NexicamDevice found[kMaxCameras] = {};
    const unsigned n = LmLibLoader::libs().enumDevices(found);
    for (unsigned i = 0; i < n && i < unsigned(kMaxCameras); ++i) {
        if (matchVidPid(found[i].vendorId, found[i].productId))
            cameraList[cameraCount++] = found[i];
    }
    if (cameraCount > 0)
        openCamera();
}

void LmCameraWidget::openCamera()
{
    openDevice(cameraList[0]);
}

void LmCameraWidget::openDevice(const NexicamDevice& record)
{
    if (curCamera)
        return;
    curCamera = new LmCamera(record);
    if (curCamera->openDevice() != 0) {
        qDebug() << "Camera could not be opened:" << nexicamDeviceName(record);
        closeCamera();
        return;
    }
    adjustPanel()->initParams(curCamera->params);
    displayWidget->measureBar->enableMeasureBar(true);
    connect(curCamera, &LmCamera::eventImage, this, &LmCameraWidget::onEventImage);
    connect(curCamera, &LmCamera::deviceLost, this, &LmCameraWidget::onDeviceLost);
    LmCtrlPanel* panel = adjustPanel();
    connect(panel, &LmCtrlPanel::hueValueChanged, curCamera, &LmCamera::onHueChanged);
    connect(panel, &LmCtrlPanel::saturationValueChanged, curCamera, &LmCamera::onSaturationChanged);
    connect(panel, &LmCtrlPanel::brightValueChanged, curCamera, &LmCamera::onBrightChanged);
    connect(panel, &LmCtrlPanel::contrastValueChanged, curCamera, &LmCamera::onContrastChanged);
}

void LmCameraWidget::closeCamera()
{
    releaseCamera(false);
}

void LmCameraWidget::releaseCamera(bool deferred)
{
    if (!curCamera)
        return;
    LmCamera* camera = curCamera;
    curCamera = nullptr;
    disconnect(camera, nullptr, this, nullptr);
    disconnect(adjustPanel(), nullptr, camera, nullptr);
    adjustPanel()->enableCtrlPanel(false);
    LmCamera::dispose(camera, deferred);
}

const NexicamDevice* LmCameraWidget::listedRecord(const NexicamDevice& device) const
{
    const QByteArray id = nexicamDeviceId(device);
    for (unsigned i = 0; i < cameraCount; ++i) {
        if (nexicamDeviceId(cameraList[i]) == id)
            return &cameraList[i];
    }
    return nullptr;
}

void LmCameraWidget::onEventHotPlug()
{
    enumCameraList(); // opens the first listed camera when none is open
    if (!curCamera)
        return;
    const NexicamDevice* listed = listedRecord(curCamera->device);
    if (!listed) {
        // Gone: closed, and no other camera is opened in the same notification.
        closeCamera();
        return;
    }
    if (curCamera->isOpen() && curCamera->handleWorks())
        return;
    // Listed, yet its handle was lost (the library may drop one without notice): the
    // same camera is back, so it is opened anew.
    const NexicamDevice record = *listed;
    closeCamera();
    openDevice(record);
}

void LmCameraWidget::onEventImage(void* data, int w, int h)
{
    // The camera's own picture of a whole frame is kept shared, which spares a copy;
    // anything else is copied.
    const QImage frame = curCamera ? curCamera->frameImage() : QImage();
    if (!frame.isNull() && frame.constBits() == data && frame.size() == QSize(w, h))
        displayWidget->presentFrame(frame);
    else
        displayWidget->present(data, w, h);
}

void LmCameraWidget::onDeviceLost()
{
    // The library dropped the handle: the camera was pulled out, perhaps already plugged
    // back under the same id. Only that camera is opened again now; any other waits for
    // the hot-plug notification, which finds the lost one unlisted and lets it go.
    qDebug() << "Camera lost; looking for it again";
    adjustPanel()->enableCtrlPanel(false);
    enumCameraList(); // the lost camera is still the page's, so nothing else opens
    const NexicamDevice* listed = curCamera ? listedRecord(curCamera->device) : nullptr;
    if (!listed)
        return;
    const NexicamDevice record = *listed;
    releaseCamera(true);
    openDevice(record);
}
