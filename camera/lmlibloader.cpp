/*
 * Loads the camera library at run time and binds each entry point by name into a typed
 * function-pointer member. The process-wide loader does this once, on first use. isPresent() is
 * true only when every function the program calls was found. Otherwise all pointers are cleared,
 * and enumDevices returns 0.
 */
#include "camera/lmlibloader.h"

#include <QCoreApplication>
#include <QLibrary>

#include <algorithm>
#include <type_traits>

LmLibLoader& LmLibLoader::libs()
{
    // The lambda runs only on the first call, so the file is loaded once per process.
    static LmLibLoader* const loader = [] {
        // Never destroyed: the library stays loaded and its threads may still call back
        // while the process winds down.
        auto* l = new LmLibLoader;
        l->initLoader();
        return l;
    }();
    return *loader;
}

LmLibLoader::~LmLibLoader()
{
    delete library;
}

void LmLibLoader::initLoader()
{
    initLoader(QCoreApplication::applicationDirPath() + QStringLiteral("/") + QStringLiteral("nexicam"));
}

void LmLibLoader::initLoader(const QString& fileName)
{
    // Slots are cleared and present reset first, so a load that fails leaves no pointer from an
    // earlier load.
    clearEntryPoints();
    present = false;
    delete library; // the library it loaded stays loaded
    library = new QLibrary(fileName);
    // QLibrary adds the platform's file prefix and suffix to the bare name when looking for the
    // file.
    library->load();
    if (!library->isLoaded())
        return;

    // Casts the resolved address to the exact pointer type of the member it fills; a name not
    // found leaves that member null.
    auto bind = [this](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library->resolve(name));
    };
    bind(Nexicam_set_Filter, "Nexicam_set_Filter");
    bind(Nexicam_get_Option, "Nexicam_get_Option");
    bind(Nexicam_set_Option, "Nexicam_set_Option");
    bind(Nexicam_Enum, "Nexicam_Enum");
    bind(Nexicam_Open, "Nexicam_Open");
    bind(Nexicam_Close, "Nexicam_Close");
    bind(Nexicam_get_Resolutions, "Nexicam_get_Resolutions");
    bind(Nexicam_set_eSize, "Nexicam_set_eSize");
    bind(Nexicam_get_eSize, "Nexicam_get_eSize");
    bind(Nexicam_set_Size, "Nexicam_set_Size");
    bind(Nexicam_get_Size, "Nexicam_get_Size");
    bind(Nexicam_Start_StreamPushMode, "Nexicam_Start_StreamPushMode");
    bind(Nexicam_Start_StreamPullMode, "Nexicam_Start_StreamPullMode");
    bind(Nexicam_Stop_Stream, "Nexicam_Stop_Stream");
    bind(Nexicam_PullImage, "Nexicam_PullImage");
    bind(Nexicam_Snap, "Nexicam_Snap");
    bind(Nexicam_range_Param, "Nexicam_range_Param");
    bind(Nexicam_get_Param, "Nexicam_get_Param");
    bind(Nexicam_set_Param, "Nexicam_set_Param");
    bind(Nexicam_Hotplug, "Nexicam_Hotplug");

    // A library without one of the functions the program calls is treated as absent.
    present = Nexicam_set_Option && Nexicam_Enum && Nexicam_Open && Nexicam_Close && Nexicam_set_eSize
              && Nexicam_get_Size && Nexicam_Start_StreamPullMode && Nexicam_PullImage
              && Nexicam_range_Param && Nexicam_set_Param && Nexicam_Hotplug;
    // Optional entry points that did resolve are cleared as well, so callers never use a partly
    // bound library.
    if (!present)
        clearEntryPoints();
}

unsigned LmLibLoader::enumDevices(NexicamDevice (&list)[NEXICAM_MAX_DEVICES]) const
{
    if (!present)
        return 0;
    // A library that claims more records than the array holds is held to its size.
    return std::min<unsigned>(Nexicam_Enum(list), NEXICAM_MAX_DEVICES);
}

// Nulls every slot, including those not required for presence.
void LmLibLoader::clearEntryPoints()
{
    Nexicam_set_Filter = nullptr;
    Nexicam_get_Option = nullptr;
    Nexicam_set_Option = nullptr;
    Nexicam_Enum = nullptr;
    Nexicam_Open = nullptr;
    Nexicam_Close = nullptr;
    Nexicam_get_Resolutions = nullptr;
    Nexicam_set_eSize = nullptr;
    Nexicam_get_eSize = nullptr;
    Nexicam_set_Size = nullptr;
    Nexicam_get_Size = nullptr;
    Nexicam_Start_StreamPushMode = nullptr;
    Nexicam_Start_StreamPullMode = nullptr;
    Nexicam_Stop_Stream = nullptr;
    Nexicam_PullImage = nullptr;
    Nexicam_Snap = nullptr;
    Nexicam_range_Param = nullptr;
    Nexicam_get_Param = nullptr;
    Nexicam_set_Param = nullptr;
    Nexicam_Hotplug = nullptr;
}
