// The camera page run from a folder without the camera library: an empty live view
// that works as far as it can.

#include "annotation/lmmeasurebar.h"
#include "annotation/lmtoolbutton.h"
#include "camera/lmcamerawidget.h"
#include "camera/lmctrlpanel.h"
#include "camera/lmlibloader.h"
#include "core/globals.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/camera/cameratestsettings.h"

#include <QFileInfo>
#include <QSlider>
#include <QtTest>

#include <memory>

// Builds the whole camera page in a process where the camera library cannot load, and checks that
// it comes up with no camera, disabled controls and an empty picture.
class tst_LmCameraWidgetNoLib : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageWithoutLibrary();

private:
    std::unique_ptr<QTemporaryDir> settingsDir;
};

void tst_LmCameraWidgetNoLib::initTestCase()
{
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    // The global ratio is fixed at 1 before the page is built.
    g_windowRatio = 1.0f;
    // The checks below mean something only if no library file sits in the executable's folder; a
    // stray copy fails the run here instead.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/libnexicam.so")));
}

void tst_LmCameraWidgetNoLib::pageWithoutLibrary()
{
    LmCameraWidget page(nullptr);
    page.show();
    // The process-wide binding, the same object on every call, must report the library as absent.
    QVERIFY(!LmLibLoader::libs().isPresent());
    QVERIFY(!page.curCamera);
    QCOMPARE(page.cameraCount, 0u);
    QVERIFY(!page.adjustPanel()->hueSlider->isEnabled());
    QVERIFY(!page.displayWidget->measureBar->buttons.value(LmMeasureBar::eActLine)->isEnabled());
    emit page.eventHotPlug(); // enumerates nothing, opens nothing
    QVERIFY(!page.curCamera);
    QVERIFY(page.displayWidget->imageWidget->image.isNull());
}

QTEST_MAIN(tst_LmCameraWidgetNoLib)
#include "tst_lmcamerawidgetnolib.moc"
