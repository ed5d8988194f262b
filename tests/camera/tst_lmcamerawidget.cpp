// The camera page against the simulated library beside the test; the test links the
// library too, for its controls.

#include "annotation/lmmeasurebar.h"
#include "annotation/lmtoolbutton.h"
#include "app/globals.h"
#include "camera/lmcamera.h"
#include "camera/lmcamerawidget.h"
#include "camera/lmctrlpanel.h"
#include "camera/lmhotplugnotifier.h"
#include "camera/lmsupportedcameras.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/camera/cameratestsettings.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

struct SimDevice {
    unsigned short vendor;
    unsigned short product;
    const char* id;
    const char* name;
};

const SimDevice kA{0x5c0b, 0x0101, "cam-a", "Scope A"};
const SimDevice kB{0x5c0b, 0x0102, "cam-b", "Scope B"};
const SimDevice kLate{0x5c0b, 0x0103, "cam-late", "Scope Late"};
const SimDevice kOther{0x1234, 0x0001, "webcam", "Web Camera"};

bool plug(const SimDevice& d)
{
    return NexicamSim_Plug(d.vendor, d.product, d.id, d.name, 64, 48, 0) == 0;
}

QString openId(const LmCameraWidget& page)
{
    return page.curCamera ? QString::fromLatin1(nexicamDeviceId(page.curCamera->device)) : QString();
}

bool toolBarEnabled(const LmCameraWidget& page)
{
    return page.displayWidget->measureBar->buttons.value(LmMeasureBar::eActLine)->isEnabled();
}

bool panelEnabled(const LmCameraWidget& page)
{
    return page.displayWidget->ctrlPanel->hueSlider->isEnabled();
}

const QImage& shown(const LmCameraWidget& page)
{
    return page.displayWidget->imageWidget->image;
}

enum eStep { eStepNone, eStepPlugLate, eStepUnplugOpen, eStepPlugOther, eStepReplugOpen };

} // namespace

Q_DECLARE_METATYPE(eStep)

class tst_LmCameraWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void supportedPairs_data();
    void supportedPairs();
    void scenarios_data();
    void scenarios();
    void failedOpenWaitsForHotplug();
    void revisitShowsStoredValues();
    void notificationAfterPageIsGone();
    void pageIsTabTwo();

private:
    std::unique_ptr<QTemporaryDir> settingsDir;
};

void tst_LmCameraWidget::initTestCase()
{
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    g_windowRatio = 1.0f;
}

void tst_LmCameraWidget::init()
{
    NexicamSim_Reset();
}

void tst_LmCameraWidget::cleanup()
{
    NexicamSim_Reset();
    QCoreApplication::processEvents(); // drain the notifications of the reset
}

void tst_LmCameraWidget::supportedPairs_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("supported");
    for (const tagVidPid& ids : kSupportedCameras)
        QTest::addRow("%04x:%04x", ids.vendorId, ids.productId) << int(ids.vendorId) << int(ids.productId) << true;
    QTest::newRow("simulated default") << NEXICAM_SIM_DEFAULT_VENDOR << NEXICAM_SIM_DEFAULT_PRODUCT << true;
    QTest::newRow("product of another vendor") << 0x5c0c << 0x0101 << false;
    QTest::newRow("unknown product") << 0x5c0b << 0x0104 << false;
    QTest::newRow("ids swapped") << 0x0101 << 0x5c0b << false;
}

void tst_LmCameraWidget::supportedPairs()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(bool, supported);
    QCOMPARE(LmCameraWidget::matchVidPid(static_cast<unsigned short>(vendor), static_cast<unsigned short>(product)),
             supported);
}

void tst_LmCameraWidget::scenarios_data()
{
    QTest::addColumn<QList<int>>("attached"); // indices into the devices below
    QTest::addColumn<eStep>("step");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("toolBar");
    QTest::addColumn<bool>("picture");

    // 0 = A, 1 = B, 2 = an unsupported camera
    QTest::newRow("two cameras: the first listed opens")
        << QList<int>{0, 1} << eStepNone << "cam-a" << true << true << true;
    QTest::newRow("plugged in: opens and fills the panel")
        << QList<int>{} << eStepPlugLate << "cam-late" << true << true << true;
    QTest::newRow("unplugged: closed, tool bar and last frame stay")
        << QList<int>{0} << eStepUnplugOpen << "" << false << true << true;
    QTest::newRow("another camera plugged in: the open one stays")
        << QList<int>{0} << eStepPlugLate << "cam-a" << true << true << true;
    QTest::newRow("unrelated device plugged in: no change")
        << QList<int>{0} << eStepPlugOther << "cam-a" << true << true << true;
    QTest::newRow("only unsupported ids: ignored")
        << QList<int>{2} << eStepNone << "" << false << false << false;
    QTest::newRow("unrelated device, nothing open: no change")
        << QList<int>{} << eStepPlugOther << "" << false << false << false;
    QTest::newRow("unplugged and back before the page hears: opened again")
        << QList<int>{0} << eStepReplugOpen << "cam-a" << true << true << true;
}

void tst_LmCameraWidget::scenarios()
{
    QFETCH(QList<int>, attached);
    QFETCH(eStep, step);
    QFETCH(QString, open);
    QFETCH(bool, panel);
    QFETCH(bool, toolBar);
    QFETCH(bool, picture);

    const SimDevice devices[] = {kA, kB, kOther};
    for (int i : attached)
        QVERIFY(plug(devices[i]));
    QCoreApplication::processEvents();

    LmCameraWidget page(nullptr);
    page.resize(1200, 800);
    page.show();
    LmCamera* const first = page.curCamera;
    if (first)
        QTRY_VERIFY(!shown(page).isNull());

    // A value of its own for each row, so that what an unplug stores is this row's.
    static int nextHue = 10;
    const int hue = nextHue += 7;
    if (first) {
        QCOMPARE(NexicamSim_OpenHandles(), 1); // the second camera is never opened
        page.displayWidget->ctrlPanel->hueSlider->setValue(hue);
        int64_t inLibrary = 0;
        QCOMPARE(Nexicam_get_Param(first->handle, NEXICAM_PARAM_HUE, &inLibrary), int64_t(0));
        QCOMPARE(inLibrary, int64_t(hue)); // the panel drives the camera
    }

    QSignalSpy notifications(&page, &LmCameraWidget::eventHotPlug);
    switch (step) {
    case eStepNone:
        break;
    case eStepPlugLate:
        QVERIFY(plug(kLate));
        break;
    case eStepPlugOther:
        QVERIFY(plug(kOther));
        break;
    case eStepUnplugOpen:
        QVERIFY(NexicamSim_Unplug(kA.id) == 0);
        break;
    case eStepReplugOpen:
        // Both before the page runs again: it must notice the dropped handle itself.
        QVERIFY(NexicamSim_Unplug(kA.id) == 0);
        QVERIFY(plug(kA));
        break;
    }
    if (step != eStepNone)
        QTRY_VERIFY(notifications.count() >= (step == eStepReplugOpen ? 2 : 1));
    QTest::qWait(50); // let whatever else is queued arrive

    QCOMPARE(openId(page), open);
    QCOMPARE(panelEnabled(page), panel);
    QCOMPARE(toolBarEnabled(page), toolBar);
    QCOMPARE(!shown(page).isNull(), picture);
    if (first && open == QLatin1String(kA.id) && step != eStepReplugOpen)
        QCOMPARE(page.curCamera, first); // left untouched
    if (step == eStepUnplugOpen) {
        QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
        settings.beginGroup(QString::fromLatin1(kA.name));
        QCOMPARE(settings.value(QStringLiteral("Hue")).toInt(), hue);
    }
    if (!open.isEmpty()) {
        // Live: the picture keeps changing.
        const QImage before = shown(page).copy();
        QTRY_VERIFY(shown(page) != before);
    }
}

void tst_LmCameraWidget::failedOpenWaitsForHotplug()
{
    QVERIFY(plug(kA));
    NexicamSim_FailNextOpen(1);
    LmCameraWidget page(nullptr);
    QVERIFY(!page.curCamera);
    QVERIFY(!panelEnabled(page));
    QVERIFY(!toolBarEnabled(page));
    QSignalSpy notifications(&page, &LmCameraWidget::eventHotPlug);
    QVERIFY(plug(kB));
    QTRY_VERIFY(notifications.count() >= 1);
    QTRY_COMPARE(openId(page), QString::fromLatin1(kA.id)); // the first listed, tried again
    QVERIFY(panelEnabled(page));
}

void tst_LmCameraWidget::revisitShowsStoredValues()
{
    QVERIFY(plug(kA));
    {
        LmCameraWidget page(nullptr);
        QVERIFY(page.curCamera);
        LmCtrlPanel* panel = page.displayWidget->ctrlPanel;
        panel->hueSlider->setValue(42);
        QCOMPARE(page.curCamera->params.hue.value, 42L);
        panel->contrastSlider->setValue(150);
    }
    LmCameraWidget again(nullptr);
    QVERIFY(again.curCamera);
    QCOMPARE(again.displayWidget->ctrlPanel->hueSlider->value(), 42);
    QCOMPARE(again.displayWidget->ctrlPanel->contrastSlider->value(), 150);
    QCOMPARE(again.curCamera->params.hue.value, 42L);
    int64_t inLibrary = 0;
    QCOMPARE(Nexicam_get_Param(again.curCamera->handle, NEXICAM_PARAM_CONTRAST, &inLibrary), int64_t(0));
    QCOMPARE(inLibrary, int64_t(150)); // the stored value reaches the camera too
}

void tst_LmCameraWidget::notificationAfterPageIsGone()
{
    // Run under the sanitizers: a notification reaching a deleted page would show there.
    for (int round = 0; round < 40; ++round) {
        auto* page = new LmCameraWidget(nullptr);
        QSignalSpy notifier(&LmHotplugNotifier::instance(), &LmHotplugNotifier::eventHotPlug);
        if (round % 2)
            QVERIFY(plug(kA)); // the notification may come before or after the page goes
        else
            NexicamSim_Unplug(kA.id);
        if (round % 4 < 2)
            QCoreApplication::processEvents();
        delete page;
        QTRY_VERIFY(notifier.count() >= 1 || round % 2 == 0);
        QCoreApplication::processEvents();
    }
    QCOMPARE(NexicamSim_OpenHandles(), 0);
}

void tst_LmCameraWidget::pageIsTabTwo()
{
    QVERIFY(plug(kA));
    QCOMPARE(Nexicam_set_Option(NEXICAM_OPTION_TRIGGER, 1), int64_t(0));
    LmCameraWidget page(nullptr);
    int trigger = -1;
    QCOMPARE(Nexicam_get_Option(NEXICAM_OPTION_TRIGGER, &trigger), int64_t(0));
    QCOMPARE(trigger, 0); // free-running video, whatever was set before
    QCOMPARE(page.widgetType, eWidgetCamera);
    QCOMPARE(page.accentColor, QColor(5, 168, 87));
    QVERIFY(page.leftBtn->isHidden());
    QVERIFY(page.rightBtn->isHidden());
    QCOMPARE(page.displayWidget->parentWidget(), page.centerWidget);
    QVERIFY(page.displayWidget->live);
}

QTEST_MAIN(tst_LmCameraWidget)
#include "tst_lmcamerawidget.moc"
