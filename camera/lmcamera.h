#ifndef LMCAMERA_H
#define LMCAMERA_H

#include "camera/cameraparam.h"
#include "camera/nexicamdevice.h"

#include <QObject>
#include <QString>

class LmLibLoader;

// One camera: opened at its first resolution and streamed in pull mode into a 24-bit
// RGB frame buffer. The library's stream notifications arrive on its own thread and are
// queued to this object's (the GUI) thread, where each frame is pulled and handed on.
// The owner calls closeDevice() before deleting it.
class LmCamera : public QObject
{
    Q_OBJECT

public:
    explicit LmCamera(NexicamDevice device);
    // Owners close first (which stores the settings); a camera destroyed while open only
    // stops its stream, so the library never calls back into freed memory.
    ~LmCamera() override;

    // 0 on success, 1 on failure (the caller then closes the camera).
    int openDevice();
    void closeDevice();

    static void nexicamEventCallback(unsigned nEvent, unsigned type, long value, void* ctx);

    void loadParams();
    void configParams();
    void saveParams();

    static long cfgRead(const QString& group, const QString& key, long def);
    static void cfgWrite(const QString& group, const QString& key, long long value);

    bool isOpen() const { return handle != nullptr; }

signals:
    void nexicamEvent(unsigned nEvent, unsigned type, long value);
    // data is the frame buffer, valid until the receiver returns.
    void eventImage(void* data, int w, int h);

public slots:
    void onHueChanged(long v);
    void onSaturationChanged(long v);
    void onBrightChanged(long v);
    void onContrastChanged(long v);
    void onNexicamEvent(unsigned nEvent, unsigned type, long value);

public:
    NexicamDevice device;
    void* handle = nullptr;
    unsigned char* frameBuffer = nullptr;
    int width = 0;
    int height = 0;
    long long bufferSize = 0;
    CameraParam params;

private:
    // The binding, when there is a handle to call it with.
    const LmLibLoader* openLibrary() const;
    void setParam(CameraParamEntry& entry, unsigned id, long v);
    void releaseBuffer();
};

// Exposure time conversions between the camera's log2 steps and microseconds.
void powExpTime(long* v);
void logExpTime(long* v);

#endif
