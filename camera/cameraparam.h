#ifndef CAMERAPARAM_H
#define CAMERAPARAM_H

// One picture parameter of a camera: its range and default as the library reports them
// (supported is false when it reports none) and the value in use.
struct CameraParamEntry {
    bool supported = false;
    long long min = 0;
    long long max = 0;
    long long def = 0;
    long long value = 0;
};

struct CameraParam {
    CameraParamEntry saturation;
    CameraParamEntry contrast;
    CameraParamEntry hue;
    CameraParamEntry brightness;
};

#endif
