#include "camera/lmhotplugnotifier.h"

#include "camera/lmlibloader.h"

LmHotplugNotifier& LmHotplugNotifier::instance()
{
    static LmHotplugNotifier* const notifier = new LmHotplugNotifier; // lives as long as the process
    return *notifier;
}

bool LmHotplugNotifier::registerCallback()
{
    if (registered)
        return true;
    const LmLibLoader& lib = LmLibLoader::libs();
    if (!lib.isPresent())
        return false;
    lib.Nexicam_Hotplug(&LmHotplugNotifier::hotplugCallback, this);
    registered = true;
    return true;
}

void LmHotplugNotifier::hotplugCallback(unsigned arrived, void* ctx)
{
    Q_UNUSED(arrived)
    // Library thread: only the signal; receivers in the GUI thread get it queued.
    if (ctx)
        emit static_cast<LmHotplugNotifier*>(ctx)->eventHotPlug();
}
