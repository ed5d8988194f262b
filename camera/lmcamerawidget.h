#ifndef LMCAMERAWIDGET_H
#define LMCAMERAWIDGET_H

#include "camera/nexicamdevice.h"
#include "widgets/lmcontentwidget.h"

class LmCamera;
class LmCtrlPanel;
class LmDisplayWidget;

// The live camera tab: finds the supported microscope cameras, opens the first one and
// shows its frames in a live picture view whose adjustment panel drives the camera.
// Hot-plug notifications open a camera that arrives and close the one that leaves.
class LmCameraWidget : public LmContentWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxCameras = NEXICAM_MAX_DEVICES;

    explicit LmCameraWidget(QWidget* parent);
    ~LmCameraWidget() override;

    // Relays the library's hot-plug callback to the process-wide notifier, which is the
    // context the library keeps; a page is never that context, so none can be reached
    // after it is gone.
    static void hotplugCallback(unsigned arrived, void* ctx);
    static bool matchVidPid(const unsigned short& vid, const unsigned short& pid);

    // The adjustment panel of the live view, which this page builds for it.
    LmCtrlPanel* adjustPanel() const;

    void enumCameraList();
    void openCamera();
    void closeCamera();

signals:
    void eventHotPlug();

public slots:
    void onEventHotPlug();
    void onEventImage(void* data, int w, int h);

private slots:
    void onDeviceLost();

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

public:
    LmDisplayWidget* displayWidget = nullptr;
    LmCamera* curCamera = nullptr;
    unsigned cameraCount = 0;
    NexicamDevice cameraList[kMaxCameras] = {};

private:
    // Disconnects, closes and releases the camera; deferred inside its own signal.
    void releaseCamera(bool deferred);
    void openDevice(const NexicamDevice& record);
    // The record of the last enumeration with the device's id, or null.
    const NexicamDevice* listedRecord(const NexicamDevice& device) const;
};

#endif
