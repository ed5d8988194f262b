#ifndef LMCAMERA_H
#define LMCAMERA_H

#include "camera/cameraparam.h"
#include "camera/nexicamdevice.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>

class LmLibLoader;

// One camera: opened at its first resolution and streamed in pull mode into a 24-bit
// RGB frame buffer. The library's stream notifications arrive on its own thread and are
// queued to this object's (the GUI) thread, where the newest frame is pulled and handed
// on. Frame notifications are merged: while one pull waits in the queue, later ones are
// dropped, since that pull takes the newest frame anyway; a receiver slower than the
// camera thus sees every frame it can take, never an older one, and the queue stays short.
// The owner calls closeDevice() before deleting it.
class LmCamera : public QObject
{
    Q_OBJECT

public:
    explicit LmCamera(NexicamDevice device);
    // Owners close first (which stores the settings); a camera destroyed while open only
    // stops its stream, so the library never calls back into freed memory.
    ~LmCamera() override;

    // How an owner lets go: closes the camera and deletes it (later, when deferred, as
    // from inside its own signal). A camera whose close the library did not confirm may
    // still be called back from the library's thread, so it is kept, idle, for good.
    static void dispose(LmCamera* camera, bool deferred = false);

    // 0 on success, 1 on failure (the caller then closes the camera).
    int openDevice();
    void closeDevice();

    static void nexicamEventCallback(unsigned nEvent, unsigned type, long value, void* ctx);

    void loadParams();
    void configParams();
    void saveParams();

    // One stored value; invalid when there is none or the settings file is no regular
    // file (it is then left alone, and logged).
    static QVariant cfgValue(const QString& group, const QString& key);
    static long cfgRead(const QString& group, const QString& key, long def);
    static void cfgWrite(const QString& group, const QString& key, long long value);

    bool isOpen() const { return handle != nullptr; }
    // Whether the library still takes calls on the open handle; false when it has
    // dropped it, with or without notice.
    bool handleWorks() const;
    // A close failed: the library never confirmed that no callback can come.
    bool closeUnconfirmed = false;

    // The frame of the last eventImage as a picture over frameBuffer's pixels (RGB888,
    // rows of width * 3 bytes), or null when that pull did not fill the whole buffer.
    // A receiver of eventImage may keep it instead of copying the frame: the next pull
    // then goes into a buffer nobody holds, so a kept frame never changes.
    QImage frameImage() const;

signals:
    // Queued to the camera's thread; frame notifications only while no pull waits.
    void nexicamEvent(unsigned nEvent, unsigned type, long value);
    // data is the frame buffer, valid until the receiver returns; frameImage() holds the
    // same frame when it fills the buffer, for a receiver that keeps it.
    void eventImage(void* data, int w, int h);

public slots:
    void onHueChanged(long v);
    void onSaturationChanged(long v);
    void onBrightChanged(long v);
    void onContrastChanged(long v);
    void onNexicamEvent(unsigned nEvent, unsigned type, long value);

signals:
    // The open camera's device went away (unplugged, perhaps plugged back in under the
    // same id): the library said so, or a pull or a parameter change failed for that
    // reason. Emitted once per opening, after the camera closed itself (settings stored,
    // handle and buffer released), so isOpen() is false. The owner may delete the camera
    // (deleteLater() from the handler), enumerate again and open the device anew.
    void deviceLost();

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
    // Points frameBuffer at a buffer that no receiver holds; false when none can be had.
    bool choosePullBuffer();
    static QImage newFrame(int width, int height);
    bool fitsBuffer(int w, int h) const;
    // A frame of frameWidth x frameHeight did not fit: takes the frame size the library
    // reports now, with buffers of that size; false when that size does not hold it.
    bool takeNewSize(const LmLibLoader& lib, int frameWidth, int frameHeight);
    void loseDevice();

    // Set by the stream thread, cleared on the camera's thread.
    std::atomic<bool> pullQueued{false}; // a frame notification waits in the queue
    std::atomic<bool> lostNoticed{false}; // this opening's stream said the device is gone

    // The buffer frameBuffer points into and a spare one, each a picture that owns its
    // pixels, so a frame handed on lives as long as someone holds it.
    QImage frame;
    QImage spareFrame;
    bool frameWhole = false; // the last pull filled frame
};

// Exposure time conversions between the camera's log2 steps and microseconds.
void powExpTime(long* v);
void logExpTime(long* v);

#endif
