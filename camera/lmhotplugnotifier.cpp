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
    // Library thread. The signal is emitted on the GUI thread, from this object that is
    // never destroyed: emitting here would race with a page being deleted there.
    auto* notifier = static_cast<LmHotplugNotifier*>(ctx);
    if (notifier)
        QMetaObject::invokeMethod(notifier, [notifier] { emit notifier->eventHotPlug(); },
                                  Qt::QueuedConnection);
}
