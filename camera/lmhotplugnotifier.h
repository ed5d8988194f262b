#ifndef LMHOTPLUGNOTIFIER_H
#define LMHOTPLUGNOTIFIER_H

#include <QObject>

// Receives the camera library's hot-plug notifications for the whole process. The
// library keeps the context it was given for good, so the context is this object,
// which is never destroyed, rather than a page that comes and goes; eventHotPlug is
// emitted on the GUI thread, so pages that come and go never meet the library's thread.
class LmHotplugNotifier : public QObject
{
    Q_OBJECT

public:
    // Created on first use, on the GUI thread.
    static LmHotplugNotifier& instance();

    // Registers with the library once; later calls do nothing. False without the library.
    bool registerCallback();
    bool isRegistered() const { return registered; }

    static void hotplugCallback(unsigned arrived, void* ctx);

signals:
    void eventHotPlug();

private:
    LmHotplugNotifier() = default;

    bool registered = false;
};

#endif
