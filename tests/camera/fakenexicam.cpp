// Stand-ins for broken camera libraries, to check how the binding copes:
// FAKE_NO_PULL leaves out one entry point that the program calls,
// FAKE_GREEDY_ENUM claims more devices than the list has room for.

#include "camera/nexicam.h"

#include <cstring>

extern "C" {

// Each stub below gives back a fixed value and ignores its arguments, so a binding built on this
// library resolves its symbols without touching any device.
int64_t Nexicam_set_Filter(NexicamHandle, unsigned) { return 0; }
int64_t Nexicam_get_Option(int, int*) { return 0; }
int64_t Nexicam_set_Option(int, int) { return 0; }

// Fills every one of the NEXICAM_MAX_DEVICES slots with a zeroed record carrying the same vendor
// and product ids and a one-letter id, 'a' for the first slot, 'b' for the second and so on; with
// FAKE_GREEDY_ENUM defined the count returned is 40, whatever that maximum is.
unsigned Nexicam_Enum(NexicamDevice* list)
{
    for (int i = 0; i < NEXICAM_MAX_DEVICES; ++i) {
        std::memset(&list[i], 0, sizeof list[i]);
        list[i].vendorId = 0x5c0b;
        list[i].productId = 0x0101;
        list[i].deviceId[0] = char('a' + i);
    }
#ifdef FAKE_GREEDY_ENUM
    return 40;
#else
    return NEXICAM_MAX_DEVICES;
#endif
}

// Every open gives a null handle.
NexicamHandle Nexicam_Open(const char*) { return nullptr; }
int64_t Nexicam_Close(NexicamHandle) { return 0; }
unsigned Nexicam_get_Resolutions(NexicamHandle, int*, int*, unsigned) { return 0; }
int64_t Nexicam_set_eSize(NexicamHandle, unsigned) { return 0; }
int64_t Nexicam_get_eSize(NexicamHandle, unsigned*) { return 0; }
int64_t Nexicam_set_Size(NexicamHandle, int, int) { return 0; }
int64_t Nexicam_get_Size(NexicamHandle, int*, int*) { return 0; }
int64_t Nexicam_Start_StreamPushMode(NexicamHandle, NexicamPushCallback, void*) { return 0; }
int64_t Nexicam_Start_StreamPullMode(NexicamHandle, NexicamEventCallback, void*) { return 0; }
int64_t Nexicam_Stop_Stream(NexicamHandle) { return 0; }
#ifndef FAKE_NO_PULL
int64_t Nexicam_PullImage(NexicamHandle, void*, int*, int*) { return 0; }
#endif
int64_t Nexicam_Snap(NexicamHandle) { return 0; }
// The three parameter calls return -1 for every parameter, so no range, read or write succeeds.
int64_t Nexicam_range_Param(NexicamHandle, unsigned, int64_t*, int64_t*, int64_t*) { return -1; }
int64_t Nexicam_get_Param(NexicamHandle, unsigned, int64_t*) { return -1; }
int64_t Nexicam_set_Param(NexicamHandle, unsigned, int64_t) { return -1; }
int64_t Nexicam_Hotplug(NexicamHotplugCallback, void*) { return 0; }

} // extern "C"
