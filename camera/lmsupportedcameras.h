#ifndef LMSUPPORTEDCAMERAS_H
#define LMSUPPORTEDCAMERAS_H

// USB ids of the microscope cameras the program works with.
struct tagVidPid {
    unsigned short vendorId;
    unsigned short productId;
};

constexpr tagVidPid kSupportedCameras[6] = {
    {0x5c0b, 0x0101}, // Nexicam USB Microscope (640 x 480)
    {0x5c0b, 0x0102}, // Nexicam USB Microscope HD
    {0x5c0b, 0x0103}, // Nexicam USB Microscope 5 MP
    {0x5c0b, 0x0201}, // Nexicam Stereo Camera
    {0x5c0b, 0x0202}, // Nexicam Stereo Camera HD
    {0x5c0b, 0x0301}, // Nexicam Eyepiece Camera
};

inline bool lmIsSupportedCamera(unsigned short vendorId, unsigned short productId)
{
    for (const tagVidPid& ids : kSupportedCameras)
        if (ids.vendorId == vendorId && ids.productId == productId)
            return true;
    return false;
}

#endif
