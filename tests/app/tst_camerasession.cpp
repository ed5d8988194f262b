// One session through the real shell: launch, the camera tab, live frames from the
// simulated camera, a pen stroke, save, and the live picture again.

#include "annotation/lmmeasurebar.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmtoolbutton.h"
#include "app/mainwindow.h"
#include "camera/lmcamera.h"
#include "camera/lmcamerawidget.h"
#include "core/lmfont.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/camera/cameratestsettings.h"
#include "tests/picture/exiv2testlog.h"
#include "tests/testtime.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtabwidget.h"


#include <QImageReader>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The mean change between two pictures within radius pixels of a point; a mean, since
// the JPEG file blurs colour edges by a pixel or two.
int meanChangeNear(const QImage& before, const QImage& after, QPoint at, int radius)
{
    int sum = 0;
    int count = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (before.rect().contains(x, y)) {
                sum += colourDistance(before.pixel(x, y), after.pixel(x, y));
                ++count;
            }
    return count ? sum / count : 0;
}

} // namespace

class tst_CameraSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void drawAndSave();

private:
    std::unique_ptr<QTemporaryDir> settingsDir;
    QTemporaryDir home;
};

void tst_CameraSession::initTestCase()
{
    settingsDir = cameraTestSettings();
    QVERIFY(settingsDir);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qunsetenv("NEXICAM_SIM_DEVICES"); // the simulated library's one default camera
    LmFont::instance().initFonts();
}

void tst_CameraSession::drawAndSave()
{
    MainWindow window(1.0f, nullptr);
    window.setFixedSize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.launchPage->startButton, Qt::LeftButton);
    LmMenuItem* cameraTile = window.menuPage->findChildren<LmMenuItem*>().at(2);
    QTest::mousePress(cameraTile->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));

    auto* page = qobject_cast<LmCameraWidget*>(window.tabPage->pageStack->currentWidget());
    QVERIFY(page);
    QVERIFY(page->curCamera);
    LmDisplayWidget* view = page->displayWidget;
    LmMImageWidget* picture = view->imageWidget;
    QTRY_VERIFY_WITH_TIMEOUT(!picture->image.isNull(), LmTestTime::ms(5000));
    const QImage firstFrame = picture->image.copy();
    QTRY_VERIFY_WITH_TIMEOUT(picture->image != firstFrame, LmTestTime::ms(5000)); // live

    // A pen stroke across the middle of the picture.
    QTest::mouseClick(view->measureBar->buttons.value(LmMeasureBar::eActPen), Qt::LeftButton);
    QVERIFY(view->isFrozen());
    LmMeasureWidget* canvas = picture->measureWidget;
    QVERIFY(canvas->penMode());
    const QPoint centre = canvas->displayRect().center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    // Sent straight to the canvas: the window is larger than the headless screen, where
    // moving the cursor would not reach it.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = centre + QPoint(step * 10, step * 5);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(100, 50));
    QCOMPARE(canvas->shapes().size(), 1);
    const QImage frozen = picture->image.copy().convertToFormat(QImage::Format_RGB32);
    // Where the stroke passed and where it did not, in picture pixels.
    const double toPicture = frozen.width() / canvas->displayRect().width();
    auto pictureAt = [&](const QPoint& onCanvas) {
        return ((QPointF(onCanvas) - canvas->displayRect().topLeft()) * toPicture).toPoint();
    };
    const QPoint strokeMiddle = pictureAt(centre + QPoint(50, 25));
    const QPoint awayFromStroke = pictureAt(centre + QPoint(-100, 60));
    // Frames keep coming from the camera meanwhile, and are dropped while drawing.
    QSignalSpy frames(page->curCamera, &LmCamera::eventImage);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, LmTestTime::ms(5000));
    QCOMPARE(picture->image.convertToFormat(QImage::Format_RGB32), frozen);

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("IMG_session"));
    view->askSaveName = [&](QWidget*, const QString&) { return path; };
    QTest::mouseClick(view->saveBtn, Qt::LeftButton);

    const QString saved = path + QStringLiteral(".JPG");
    QImageReader reader(saved);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), frozen.size());
    const QImage thumbnail = storedThumbnail(saved);
    QCOMPARE(thumbnail.width(), 216);
    QCOMPARE(thumbnail.height(), frozen.height() * 216 / frozen.width());
    // The stroke is burned into the file; the rest is the frozen frame.
    const QImage file = QImage(saved).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(meanChangeNear(frozen, file, strokeMiddle, 3) > 60, "the stroke is not in the file");
    QVERIFY2(meanChangeNear(frozen, file, awayFromStroke, 3) < 15, "the file is not the frozen frame");
    QVERIFY(canvas->shapes().isEmpty());
    QVERIFY(!view->isFrozen());
    const QImage burned = picture->image.copy();
    QTRY_VERIFY_WITH_TIMEOUT(picture->image != burned, LmTestTime::ms(5000)); // live again
}

QTEST_MAIN(tst_CameraSession)
#include "tst_camerasession.moc"
