// Runs from a folder without the camera library: nothing is bound, nothing is called.

#include "camera/lmcamera.h"
#include "camera/lmhotplugnotifier.h"
#include "camera/lmlibloader.h"
#include "tests/camera/cameratestsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <cstring>
#include <memory>

// Checks that, with no camera library beside the executable, the loader binds no entry points and
// the camera and hotplug notifier do nothing.
class tst_LmCameraNoLib : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingBound();
    void cameraStaysClosed();

private:
    // Holds the temporary settings folder from cameraTestSettings for the whole run.
    std::unique_ptr<QTemporaryDir> settingsDir;
};

void tst_LmCameraNoLib::initTestCase()
{
    // Test mode keeps standard paths away from the user's own locations.
    QStandardPaths::setTestModeEnabled(true);
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    const QString dir = QCoreApplication::applicationDirPath();
    // Precondition: a library beside the binary could be found, and the checks below would then
    // not test its absence.
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/libnexicam.so")));
}

void tst_LmCameraNoLib::nothingBound()
{
    const LmLibLoader& lib = LmLibLoader::libs();
    QVERIFY(!lib.isPresent());
    QVERIFY(lib.library && !lib.library->isLoaded());
    QVERIFY(!lib.Nexicam_Enum && !lib.Nexicam_Open && !lib.Nexicam_Hotplug);
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    // With nothing bound, enumeration reports zero devices.
    QCOMPARE(lib.enumDevices(list), 0u);
    QVERIFY(!LmHotplugNotifier::instance().registerCallback());
    QVERIFY(!LmHotplugNotifier::instance().isRegistered());
}

void tst_LmCameraNoLib::cameraStaysClosed()
{
    NexicamDevice d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.deviceId, "nexicam-usb-1");
    std::strcpy(d.deviceName, "Nexicam USB Microscope");
    LmCamera camera(d);
    QSignalSpy frames(&camera, &LmCamera::eventImage);
    // Opening returns 1 and allocates no frame buffer.
    QCOMPARE(camera.openDevice(), 1);
    QVERIFY(!camera.isOpen());
    QVERIFY(!camera.frameBuffer);
    // Each call below must be harmless on a closed camera: no frame is emitted and hue stays
    // unsupported.
    camera.onNexicamEvent(1, 0, 0);
    camera.onHueChanged(5);
    camera.loadParams();
    camera.configParams();
    camera.closeDevice();
    QCOMPARE(frames.count(), 0);
    QVERIFY(!camera.params.hue.supported);
}

QTEST_MAIN(tst_LmCameraNoLib)
#include "tst_lmcameranolib.moc"
