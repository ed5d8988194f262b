#ifndef NEXICAM_SIM_H
#define NEXICAM_SIM_H

/*
 * Controls of the simulated cameras, for tests and demonstrations. The program never
 * looks these up.
 *
 * The cameras present at load come from the environment variable NEXICAM_SIM_DEVICES:
 * devices separated by ';', each "vendor:product:WIDTHxHEIGHT[:name[:unsupported]]",
 * vendor and product in hex, unsupported a '+'-separated list of hue, saturation,
 * brightness and contrast. Unset: one 640x480 camera "Nexicam USB Microscope",
 * 0x5c0b:0x0101. Set but empty: no camera.
 */

#include "camera/nexicam.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NEXICAM_SIM_DEFAULT_VENDOR 0x5c0b
#define NEXICAM_SIM_DEFAULT_PRODUCT 0x0101
#define NEXICAM_SIM_PARAM_BIT(id) (1u << (id))

/* Unplugs every camera and closes every handle (their streams end without a notice),
 * clears every injected failure and restores the options. */
NEXICAM_API void NexicamSim_Reset(void);
/* Attaches a camera whose first resolution is width x height; deviceId null picks a
 * fresh one. unsupported: NEXICAM_SIM_PARAM_BIT of each parameter it lacks. */
NEXICAM_API int64_t NexicamSim_Plug(uint16_t vendorId, uint16_t productId, const char* deviceId,
                                    const char* deviceName, int width, int height, unsigned unsupported);
/* Detaches a camera: its open pull stream gives NEXICAM_EVENT_DEVICELOST and stops (a push
 * stream just stops), pulls fail, then hot-plug listeners hear of it. Once it has
 * returned, no stream callback for the camera's handle comes any more. The handle stays
 * open, and the same id may be plugged in again, to be opened under a new handle. */
NEXICAM_API int64_t NexicamSim_Unplug(const char* deviceId);
/* The next count calls of Nexicam_Open fail. */
NEXICAM_API void NexicamSim_FailNextOpen(int count);
/* While on, Nexicam_Start_StreamPullMode and _PushMode fail. */
NEXICAM_API void NexicamSim_FailStreamStart(int on);
/* While on, Nexicam_PullImage fails (it still reports the frame size, as some cameras do). */
NEXICAM_API void NexicamSim_FailPulls(int on);
/* From now on the camera delivers frames of width x height and Nexicam_get_Size reports it
 * (a size of 0 or less makes the size query fail). A pull copies only what fits the size
 * reported to its handle before, yet reports the frame's own size. */
NEXICAM_API int64_t NexicamSim_SetFrameSize(const char* deviceId, int width, int height);
/* Number of handles open. */
NEXICAM_API int NexicamSim_OpenHandles(void);

#ifdef __cplusplus
}
#endif

#endif
