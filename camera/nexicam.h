#ifndef NEXICAM_H
#define NEXICAM_H

/*
 * Nexicam camera library: USB microscope cameras, pull or push streaming of 24-bit RGB
 * frames, picture parameters and hot-plug notification.
 *
 * Threads: every function may be called from any thread. Stream callbacks run on a
 * thread of the stream, hot-plug callbacks on the library's hot-plug thread. Once
 * Nexicam_Close or Nexicam_Stop_Stream has returned, no stream callback for that handle
 * runs any more; once Nexicam_Hotplug has replaced a callback, the old one is not called.
 * A stream start racing a close of the same handle either comes first, and the close
 * stops it, or fails. Closing and stopping wait for a stream callback in progress, so a
 * callback must not wait for a thread that closes or stops its handle. A handle is
 * reported unknown (NEXICAM_E_INVALIDARG) only once its stream has stopped, also while
 * NexicamSim_Reset closes it from another thread.
 *
 * Results: 0 (NEXICAM_OK) on success, a negative NEXICAM_E_ code otherwise.
 */

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define NEXICAM_API __declspec(dllexport)
#else
#define NEXICAM_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define NEXICAM_MAX_DEVICES 16
#define NEXICAM_ID_SIZE 64
#define NEXICAM_NAME_SIZE 64

#define NEXICAM_OK 0
#define NEXICAM_E_INVALIDARG (-1)
#define NEXICAM_E_NOTFOUND (-2)
#define NEXICAM_E_NOTSUPPORTED (-3)
#define NEXICAM_E_DEVICELOST (-4)
#define NEXICAM_E_NOFRAME (-5)
#define NEXICAM_E_STATE (-6)
#define NEXICAM_E_FAIL (-7)

/* Stream events (first argument of the stream callback). */
#define NEXICAM_EVENT_IMAGE 1u /* a new frame can be pulled; value: frame number */
/* The camera went away (unplugged): the last callback of the stream, which has stopped;
 * pulls and parameter calls on the handle fail with NEXICAM_E_DEVICELOST. The handle
 * stays open until it is closed. Push streams just stop. */
#define NEXICAM_EVENT_DEVICELOST 2u

/* Options (Nexicam_set_Option, Nexicam_get_Option); they apply to every camera. */
#define NEXICAM_OPTION_TRIGGER 1   /* 0: free-running video (default), 1: frames only on Nexicam_Snap */
#define NEXICAM_OPTION_FRAMERATE 2 /* frames per second, 1 to 1000, default 30 */

/* Picture parameters (Nexicam_range_Param, Nexicam_get_Param, Nexicam_set_Param). */
#define NEXICAM_PARAM_MANUAL 1      /* 1: the picture parameters below are in effect */
#define NEXICAM_PARAM_HUE 13        /* degrees, -180 to 180 */
#define NEXICAM_PARAM_SATURATION 15 /* percent, 0 to 200 */
#define NEXICAM_PARAM_BRIGHTNESS 16 /* -100 to 100 */
#define NEXICAM_PARAM_CONTRAST 17   /* percent, 0 to 200 */

/* Filter flags (Nexicam_set_Filter). */
#define NEXICAM_FILTER_MIRROR 1u
#define NEXICAM_FILTER_FLIP 2u

/* One attached camera, as Nexicam_Enum lists it. The layout is fixed: 140 bytes. */
typedef struct NexicamDevice {
    uint16_t reserved;
    uint16_t vendorId;
    uint16_t productId;
    char deviceId[NEXICAM_ID_SIZE];     /* NUL-terminated unless it fills the field */
    char deviceName[NEXICAM_NAME_SIZE]; /* UTF-8, NUL-terminated unless it fills the field */
    uint8_t reserved2[6];
} NexicamDevice;

#ifdef __cplusplus
static_assert(sizeof(NexicamDevice) == 140, "device record is 140 bytes");
static_assert(offsetof(NexicamDevice, vendorId) == 2, "vendorId at 2");
static_assert(offsetof(NexicamDevice, productId) == 4, "productId at 4");
static_assert(offsetof(NexicamDevice, deviceId) == 6, "deviceId at 6");
static_assert(offsetof(NexicamDevice, deviceName) == 70, "deviceName at 70");
static_assert(offsetof(NexicamDevice, reserved2) == 134, "tail at 134");
#else
_Static_assert(sizeof(NexicamDevice) == 140, "device record is 140 bytes");
_Static_assert(offsetof(NexicamDevice, deviceName) == 70, "deviceName at 70");
#endif

typedef void* NexicamHandle;
typedef void (*NexicamEventCallback)(unsigned nEvent, unsigned type, int64_t value, void* context);
typedef void (*NexicamPushCallback)(const void* rgb, int width, int height, void* context);
/* arrived: 1 when a camera was plugged in, 0 when one was removed */
typedef void (*NexicamHotplugCallback)(unsigned arrived, void* context);

/* The entry points, in the order a binding looks them up. */
NEXICAM_API int64_t Nexicam_set_Filter(NexicamHandle handle, unsigned flags);
NEXICAM_API int64_t Nexicam_get_Option(int option, int* value);
NEXICAM_API int64_t Nexicam_set_Option(int option, int value);
/* Fills list (room for NEXICAM_MAX_DEVICES records) and returns the number filled. */
NEXICAM_API unsigned Nexicam_Enum(NexicamDevice* list);
/* Null when the camera is missing, already open or cannot be opened. */
NEXICAM_API NexicamHandle Nexicam_Open(const char* deviceId);
/* Stops the stream (joining its thread, unless called from a callback of that stream)
 * and releases the handle. */
NEXICAM_API int64_t Nexicam_Close(NexicamHandle handle);
/* Writes up to capacity sizes; returns the number of resolutions the camera has. */
NEXICAM_API unsigned Nexicam_get_Resolutions(NexicamHandle handle, int* widths, int* heights,
                                             unsigned capacity);
NEXICAM_API int64_t Nexicam_set_eSize(NexicamHandle handle, unsigned index);
NEXICAM_API int64_t Nexicam_get_eSize(NexicamHandle handle, unsigned* index);
NEXICAM_API int64_t Nexicam_set_Size(NexicamHandle handle, int width, int height);
NEXICAM_API int64_t Nexicam_get_Size(NexicamHandle handle, int* width, int* height);
NEXICAM_API int64_t Nexicam_Start_StreamPushMode(NexicamHandle handle, NexicamPushCallback callback,
                                                 void* context);
NEXICAM_API int64_t Nexicam_Start_StreamPullMode(NexicamHandle handle, NexicamEventCallback callback,
                                                 void* context);
NEXICAM_API int64_t Nexicam_Stop_Stream(NexicamHandle handle);
/* Copies the newest frame (rows of width * 3 bytes, RGB, top row first) into buffer,
 * which must hold the size Nexicam_get_Size last reported. */
NEXICAM_API int64_t Nexicam_PullImage(NexicamHandle handle, void* buffer, int* width, int* height);
/* In trigger mode, asks the stream for one frame. */
NEXICAM_API int64_t Nexicam_Snap(NexicamHandle handle);
NEXICAM_API int64_t Nexicam_range_Param(NexicamHandle handle, unsigned id, int64_t* min, int64_t* max,
                                        int64_t* def);
NEXICAM_API int64_t Nexicam_get_Param(NexicamHandle handle, unsigned id, int64_t* value);
NEXICAM_API int64_t Nexicam_set_Param(NexicamHandle handle, unsigned id, int64_t value);
/* Registers the hot-plug callback; a null callback withdraws it. */
NEXICAM_API int64_t Nexicam_Hotplug(NexicamHotplugCallback callback, void* context);

#ifdef __cplusplus
}
#endif

#endif
