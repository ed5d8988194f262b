#ifndef NEXICAMDEVICE_H
#define NEXICAMDEVICE_H

// The device record of the camera library (its layout is checked in the library's
// header), with bounded readers for its text fields: the library does not promise a
// terminating NUL when a field is full.
#include "camera/nexicam.h"

#include <QByteArray>
#include <QString>

#include <cstring>

// The device id as the library compares it, at most 64 bytes.
inline QByteArray nexicamDeviceId(const NexicamDevice& device)
{
    return QByteArray(device.deviceId, int(strnlen(device.deviceId, sizeof device.deviceId)));
}

// The camera name, UTF-8, at most 64 bytes; it names the camera's settings group.
inline QString nexicamDeviceName(const NexicamDevice& device)
{
    return QString::fromUtf8(device.deviceName, int(strnlen(device.deviceName, sizeof device.deviceName)));
}

#endif
