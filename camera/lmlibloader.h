#ifndef LMLIBLOADER_H
#define LMLIBLOADER_H

#include "camera/nexicamdevice.h"

class QLibrary;
class QString;

// The camera library, loaded once from the executable's folder and bound by name.
// The library counts as present only when every entry point the program calls was
// found; otherwise every slot stays null and callers leave the camera alone.
class LmLibLoader
{
public:
    static LmLibLoader& libs();

    // Loads "nexicam" from the executable's folder.
    void initLoader();
    // Loads a given library file (tests).
    void initLoader(const QString& fileName);

    bool isPresent() const { return present; }
    // At most NEXICAM_MAX_DEVICES records; 0 without the library.
    unsigned enumDevices(NexicamDevice (&list)[NEXICAM_MAX_DEVICES]) const;

    LmLibLoader() = default;
    // Deleting the QLibrary object does not unload the library.
    ~LmLibLoader();
    LmLibLoader(const LmLibLoader&) = delete;
    LmLibLoader& operator=(const LmLibLoader&) = delete;

    decltype(&::Nexicam_set_Filter) Nexicam_set_Filter = nullptr;
    decltype(&::Nexicam_get_Option) Nexicam_get_Option = nullptr;
    decltype(&::Nexicam_set_Option) Nexicam_set_Option = nullptr;
    decltype(&::Nexicam_Enum) Nexicam_Enum = nullptr;
    decltype(&::Nexicam_Open) Nexicam_Open = nullptr;
    decltype(&::Nexicam_Close) Nexicam_Close = nullptr;
    decltype(&::Nexicam_get_Resolutions) Nexicam_get_Resolutions = nullptr;
    decltype(&::Nexicam_set_eSize) Nexicam_set_eSize = nullptr;
    decltype(&::Nexicam_get_eSize) Nexicam_get_eSize = nullptr;
    decltype(&::Nexicam_set_Size) Nexicam_set_Size = nullptr;
    decltype(&::Nexicam_get_Size) Nexicam_get_Size = nullptr;
    decltype(&::Nexicam_Start_StreamPushMode) Nexicam_Start_StreamPushMode = nullptr;
    decltype(&::Nexicam_Start_StreamPullMode) Nexicam_Start_StreamPullMode = nullptr;
    decltype(&::Nexicam_Stop_Stream) Nexicam_Stop_Stream = nullptr;
    decltype(&::Nexicam_PullImage) Nexicam_PullImage = nullptr;
    decltype(&::Nexicam_Snap) Nexicam_Snap = nullptr;
    decltype(&::Nexicam_range_Param) Nexicam_range_Param = nullptr;
    decltype(&::Nexicam_get_Param) Nexicam_get_Param = nullptr;
    decltype(&::Nexicam_set_Param) Nexicam_set_Param = nullptr;
    decltype(&::Nexicam_Hotplug) Nexicam_Hotplug = nullptr;

    // Owned; the process-wide loader is never destroyed, so the library stays loaded.
    QLibrary* library = nullptr;

private:
    void clearEntryPoints();

    bool present = false;
};

#endif
