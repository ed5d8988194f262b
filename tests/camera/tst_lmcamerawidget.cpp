// The camera page against the simulated library beside the test; the test links the
// library too, for its controls.

#include "annotation/lmmeasurebar.h"
#include "annotation/lmtoolbutton.h"
#include "core/globals.h"
#include "camera/lmcamera.h"
#include "camera/lmcamerawidget.h"
#include "camera/lmctrlpanel.h"
#include "camera/lmhotplugnotifier.h"
#include "camera/lmsupportedcameras.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/camera/cameratestsettings.h"
#include "tests/testtime.h"
#include "widgets/lmpanelwidget.h"
#include "tools/nexicam/nexicam_sim.h"

#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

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
    return page.adjustPanel()->hueSlider->isEnabled();
}

const QImage& shown(const LmCameraWidget& page)
{
    return page.displayWidget->imageWidget->image;
}

enum eStep {
    eStepNone,
    eStepPlugLate,
    eStepUnplugOpen,
    eStepPlugOther,
    eStepReplugOpen,
    eStepUnplugThenOther, // the open camera unplugged, then an unrelated notification
    eStepDropAndReplug, // the library drops every handle without notice, the camera comes back
    eStepDropAndPlugOther, // the same, but only another camera is listed afterwards
};

// Live: the picture keeps changing.
bool live(const LmCameraWidget& page)
{
    const QImage before = page.displayWidget->imageWidget->image.copy();
    return QTest::qWaitFor([&] { return page.displayWidget->imageWidget->image != before; }, 3000);
}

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
    void liveFramesAreKeptShared();
    void otherFramesAreCopied();
    void framesGrowAfterOpening();
    void revisitShowsStoredValues();
    void notificationAfterPageIsGone();
    void resetRaceWhilePagesAreRemade();
    void pageIsTabTwo();

private:
    std::unique_ptr<QTemporaryDir> settingsDir;
};

void tst_LmCameraWidget::initTestCase()
{
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    g_windowRatio = 1.0f;
    QVERIFY(LmHotplugNotifier::instance().registerCallback());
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
    QTest::newRow("unplugged, another attached: none opened in that notification")
        << QList<int>{0, 1} << eStepUnplugOpen << "" << false << true << true;
    QTest::newRow("unplugged, another attached: the next notification opens it")
        << QList<int>{0, 1} << eStepUnplugThenOther << "cam-b" << true << true << true;
    QTest::newRow("handle dropped silently, same camera back: opened again")
        << QList<int>{0} << eStepDropAndReplug << "cam-a" << true << true << true;
    QTest::newRow("handle dropped silently, camera no longer listed: closed")
        << QList<int>{0} << eStepDropAndPlugOther << "" << false << true << true;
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
    // The notifications of these plugs are through before the page exists: a late one
    // would be a notification of the step's.
    QSignalSpy plugged(&LmHotplugNotifier::instance(), &LmHotplugNotifier::eventHotPlug);
    for (int i : attached)
        QVERIFY(plug(devices[i]));
    QTRY_COMPARE_WITH_TIMEOUT(plugged.count(), attached.size(), LmTestTime::ms(5000));

    LmCameraWidget page(nullptr);
    page.resize(1200, 800);
    page.show();
    LmCamera* const first = page.curCamera;
    if (first)
        QTRY_VERIFY_WITH_TIMEOUT(!shown(page).isNull(), LmTestTime::ms(5000));

    // A value of its own for each row, so that what an unplug stores is this row's.
    static int nextHue = 10;
    const int hue = nextHue += 7;
    if (first) {
        QCOMPARE(NexicamSim_OpenHandles(), 1); // the second camera is never opened
        page.adjustPanel()->hueSlider->setValue(hue);
        int64_t inLibrary = 0;
        QCOMPARE(Nexicam_get_Param(first->handle, NEXICAM_PARAM_HUE, &inLibrary), int64_t(0));
        QCOMPARE(inLibrary, int64_t(hue)); // the panel drives the camera
    }

    QSignalSpy notifications(&page, &LmCameraWidget::eventHotPlug);
    int expected = 1; // notifications the step causes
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
        expected = 2;
        break;
    case eStepUnplugThenOther:
        QVERIFY(NexicamSim_Unplug(kA.id) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(notifications.count() >= 1, LmTestTime::ms(5000));
        QTRY_COMPARE_WITH_TIMEOUT(openId(page), QString(), LmTestTime::ms(5000));
        QVERIFY(plug(kOther));
        expected = 2;
        break;
    case eStepDropAndReplug:
    case eStepDropAndPlugOther:
        NexicamSim_Reset(); // handles gone, streams stopped, no notice
        QVERIFY(plug(step == eStepDropAndReplug ? kA : kB));
        break;
    }
    if (step != eStepNone)
        QTRY_VERIFY_WITH_TIMEOUT(notifications.count() >= expected, LmTestTime::ms(5000));
    // Whatever else the step queued is handled before the checks; the first frame of a
    // camera just opened comes when it comes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QTRY_COMPARE_WITH_TIMEOUT(openId(page), open, LmTestTime::ms(5000));
    QTRY_COMPARE_WITH_TIMEOUT(panelEnabled(page), panel, LmTestTime::ms(5000));
    QTRY_COMPARE_WITH_TIMEOUT(toolBarEnabled(page), toolBar, LmTestTime::ms(5000));
    QTRY_COMPARE_WITH_TIMEOUT(!shown(page).isNull(), picture, LmTestTime::ms(5000));
    if (first && open == QLatin1String(kA.id) && step != eStepReplugOpen && step != eStepDropAndReplug)
        QCOMPARE(page.curCamera, first); // left untouched
    if (step == eStepUnplugOpen) {
        QSettings settings(QStringLiteral("Brenlow"), QStringLiteral("Scopora"));
        settings.beginGroup(QString::fromLatin1(kA.name));
        QCOMPARE(settings.value(QStringLiteral("Hue")).toInt(), hue);
    }
    if (!open.isEmpty())
        QVERIFY(live(page));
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
    QTRY_VERIFY_WITH_TIMEOUT(notifications.count() >= 1, LmTestTime::ms(5000));
    QTRY_COMPARE_WITH_TIMEOUT(openId(page), QString::fromLatin1(kA.id), LmTestTime::ms(5000)); // the first listed, tried again
    QVERIFY(panelEnabled(page));
}

// A whole frame is shown as the camera's own picture of it, not as a copy.
void tst_LmCameraWidget::liveFramesAreKeptShared()
{
    QVERIFY(plug(kA));
    LmCameraWidget page(nullptr);
    QVERIFY(page.curCamera);
    QVERIFY(live(page));
    const QImage frame = page.curCamera->frameImage();
    QVERIFY(!frame.isNull());
    QCOMPARE(static_cast<const void*>(shown(page).constBits()), static_cast<const void*>(frame.constBits()));
}

// A frame that is not the camera's own picture (another buffer, or only part of the
// camera's) is copied: the buffer is the sender's again once the page returns.
void tst_LmCameraWidget::otherFramesAreCopied()
{
    QVERIFY(plug(kA));
    LmCameraWidget page(nullptr);
    QVERIFY(page.curCamera);
    QVERIFY(live(page));

    QImage other(64, 48, QImage::Format_RGB888);
    other.fill(QColor(10, 200, 30));
    page.onEventImage(other.bits(), other.width(), other.height());
    QVERIFY(shown(page).constBits() != other.constBits());
    QCOMPARE(shown(page).convertToFormat(QImage::Format_RGB888), other);

    // The camera's buffer, read as a smaller frame than it holds.
    const QImage frame = page.curCamera->frameImage();
    QVERIFY(!frame.isNull());
    page.onEventImage(const_cast<uchar*>(frame.constBits()), 32, 24);
    QCOMPARE(shown(page).size(), QSize(32, 24));
    QVERIFY(shown(page).constBits() != frame.constBits());
}

// A camera whose frames grow while the page shows it: the picture takes the new size and
// stays live.
void tst_LmCameraWidget::framesGrowAfterOpening()
{
    QVERIFY(plug(kA));
    LmCameraWidget page(nullptr);
    QVERIFY(page.curCamera);
    QTRY_COMPARE_WITH_TIMEOUT(shown(page).size(), QSize(64, 48), LmTestTime::ms(5000));
    QCOMPARE(NexicamSim_SetFrameSize(kA.id, 128, 96), int64_t(0));
    QTRY_COMPARE_WITH_TIMEOUT(shown(page).size(), QSize(128, 96), LmTestTime::ms(5000));
    QVERIFY(live(page));
    QCOMPARE(shown(page).size(), QSize(128, 96));
}

void tst_LmCameraWidget::revisitShowsStoredValues()
{
    QVERIFY(plug(kA));
    {
        LmCameraWidget page(nullptr);
        QVERIFY(page.curCamera);
        LmCtrlPanel* panel = page.adjustPanel();
        panel->hueSlider->setValue(42);
        QCOMPARE(page.curCamera->params.hue.value, 42L);
        panel->contrastSlider->setValue(150);
    }
    LmCameraWidget again(nullptr);
    QVERIFY(again.curCamera);
    QCOMPARE(again.adjustPanel()->hueSlider->value(), 42);
    QCOMPARE(again.adjustPanel()->contrastSlider->value(), 150);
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
        QTRY_VERIFY_WITH_TIMEOUT(notifier.count() >= 1 || round % 2 == 0, LmTestTime::ms(5000));
        QCoreApplication::processEvents();
    }
    QCOMPARE(NexicamSim_OpenHandles(), 0);
}

// Another thread resets, plugs and unplugs the camera while pages come and go. Run under
// the sanitizers: a camera freed while the library still streams into it shows there.
// SCOPORA_CAMERA_STRESS_SECONDS makes the loop longer.
void tst_LmCameraWidget::resetRaceWhilePagesAreRemade()
{
    const int seconds = qMax(1, qEnvironmentVariableIsSet("SCOPORA_CAMERA_STRESS_SECONDS")
                                    ? qEnvironmentVariableIntValue("SCOPORA_CAMERA_STRESS_SECONDS")
                                    : 3);
    QVERIFY(plug(kA));
    std::atomic<bool> stop{false};
    std::thread churn([&stop] {
        for (unsigned n = 0; !stop; ++n) {
            switch (n % 4) {
            case 0:
                NexicamSim_Reset();
                Nexicam_set_Option(NEXICAM_OPTION_FRAMERATE, 1000); // many callbacks per page
                break;
            case 2:
                NexicamSim_Unplug(kA.id);
                break;
            default:
                plug(kA);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100 + 150 * (n % 7)));
        }
    });
    QElapsedTimer timer;
    timer.start();
    auto page = std::make_unique<LmCameraWidget>(nullptr);
    int pages = 1;
    while (!timer.hasExpired(seconds * 1000)) {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(300 * i));
        }
        page.reset();
        page = std::make_unique<LmCameraWidget>(nullptr);
        ++pages;
    }
    stop = true;
    churn.join();
    qInfo() << pages << "pages in" << seconds << "s";

    // The last page ends with a live camera, whatever state the churn left it in.
    NexicamSim_Unplug(kA.id);
    QVERIFY(plug(kA));
    QTRY_COMPARE_WITH_TIMEOUT(openId(*page), QString::fromLatin1(kA.id), LmTestTime::ms(5000));
    QTRY_VERIFY_WITH_TIMEOUT(page->curCamera->isOpen(), LmTestTime::ms(5000));
    QVERIFY(live(*page));
    page.reset();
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
    // The page gives its view the adjustment panel, first in the side column.
    auto* panel = qobject_cast<LmCtrlPanel*>(page.displayWidget->ctrlPanel);
    QVERIFY(panel);
    QCOMPARE(page.adjustPanel(), panel);
    auto* column = qobject_cast<LmPanelWidget*>(panel->parentWidget());
    QVERIFY(column);
    QCOMPARE(column->panelLayout->indexOf(panel), 0);
}

QTEST_MAIN(tst_LmCameraWidget)
#include "tst_lmcamerawidget.moc"
