/*
 * Tests the digital camera guide page: which links it passes to the desktop, the layout of each
 * step row built by CameraInfoWidget, and the page's picture column. LinkCatcher is installed in
 * initTestCase as the desktop handler for six URL schemes, so every QDesktopServices::openUrl call
 * lands in its urls list instead of leaving the test; init empties the list before each test
 * function and data row. Texts come from MapLoader, which initTestCase starts with the C locale
 * before any page is made.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "guides/camerainfowidget.h"
#include "guides/lmcamerapresentwidget.h"
#include "guides/lmscopegraphwidget.h"
#include "guides/lmsimagewidget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Catches what the page hands to the desktop's link handler.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed over, in order of arrival.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};
} // namespace

class tst_LmCameraPresentWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openLink_data();
    void openLink();
    void hintLinkOpens();
    void steps_data();
    void steps();
    void pictureHasNoHover();

private:
    LinkCatcher catcher;
};

void tst_LmCameraPresentWidget::initTestCase()
{
    LmFont::instance().initFonts();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
    // The slot is given by name because setUrlHandler invokes it by that name.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
}

void tst_LmCameraPresentWidget::cleanupTestCase()
{
    // Removes the handlers so the catcher, a member of this test object, is not called after
    // teardown.
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript", "ftp"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void tst_LmCameraPresentWidget::init()
{
    catcher.urls.clear();
}

void tst_LmCameraPresentWidget::openLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");

    // Only http and https links with a host are expected to reach the handler; every other row
    // must log a warning starting with "Not a web link".
    QTest::newRow("https") << "https://www.brenlow.example/help" << true;
    QTest::newRow("http") << "http://www.brenlow.example" << true;
    // The scheme is matched without regard to case.
    QTest::newRow("upper-case scheme") << "HTTPS://www.brenlow.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mailto") << "mailto:someone@brenlow.example" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://www.brenlow.example" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("relative") << "help.html" << false;
}

void tst_LmCameraPresentWidget::openLink()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    LmCameraPresentWidget page(nullptr);
    // ignoreMessage must come before the call, and a warning that is expected but never logged
    // fails the row.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Not a web link")));
    page.openLink(link);
    QCOMPARE(catcher.urls.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(catcher.urls.first(), QUrl(link, QUrl::TolerantMode));
}

void tst_LmCameraPresentWidget::hintLinkOpens()
{
    LmCameraPresentWidget page(nullptr);
    QCOMPARE(page.hintLabel->text(), MapLoader::instance().value("id_dc_web"));
    // Takes the target of the first href in the hint's rich text.
    const auto href = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(page.hintLabel->text());
    QVERIFY(href.hasMatch());
    // The label's own signal reaches the page.
    emit page.hintLabel->linkActivated(href.captured(1));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(href.captured(1))});
}

void tst_LmCameraPresentWidget::steps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("textId");

    QTest::newRow("1") << 1 << QColor(93, 78, 141) << "id_dc_step1";
    QTest::newRow("2") << 2 << QColor(249, 173, 46) << "id_dc_step2";
    QTest::newRow("3") << 3 << QColor(5, 168, 87) << "id_dc_step3";
    QTest::newRow("4") << 4 << QColor(47, 170, 219) << "id_dc_step4";
}

void tst_LmCameraPresentWidget::steps()
{
    QFETCH(int, step);
    QFETCH(QColor, color);
    QFETCH(QString, textId);
    CameraInfoWidget info(nullptr);
    // stepLayout hands back a new layout without a parent; the scoped pointer deletes it when the
    // test ends.
    QScopedPointer<QHBoxLayout> row(info.stepLayout(step));
    // stretch, caption, two pictures, the note, stretch
    QCOMPARE(row->count(), 6);
    auto* caption = qobject_cast<QLabel*>(row->itemAt(1)->widget());
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Step %1 :").arg(step));
    for (int k = 0; k < 2; ++k) {
        // Items 2 and 3 are the two picture tiles, each 180 by 180 and framed in the step colour.
        QWidget* tile = row->itemAt(2 + k)->widget();
        QCOMPARE(tile->size(), QSize(180, 180));
        QCOMPARE(tile->styleSheet(), QStringLiteral("border:2px solid rgb(%1, %2, %3);")
                                         .arg(color.red()).arg(color.green()).arg(color.blue()));
        auto* image = tile->findChild<QLabel*>(QStringLiteral("imglbl"));
        QVERIFY(image);
        // Pictures are named by step and letter, e.g. step 3 gives 3a.jpg and 3b.jpg.
        const QString file = QStringLiteral(":/images/microscope/camera/%1%2.jpg").arg(step).arg(QChar('a' + k));
        QVERIFY2(image->styleSheet().contains(file), qPrintable(image->styleSheet()));
        const QImage picture(file);
        QVERIFY2(!picture.isNull(), qPrintable(file));
        // Each step picture must be square.
        QCOMPARE(picture.width(), picture.height());
    }
    auto* note = qobject_cast<LmPopoverWidget*>(row->itemAt(4)->widget());
    QVERIFY(note);
    QCOMPARE(note->arrowPosition, eDirectionLeftMiddle);
    QCOMPARE(note->fillColor, color);
    QCOMPARE(note->borderColor, color);
    QCOMPARE(note->findChild<QLabel*>()->text(), MapLoader::instance().value(qPrintable(textId)));

    // A step outside 1 to 4 gives a row of only two items, with no caption, pictures or note.
    QScopedPointer<QHBoxLayout> none(info.stepLayout(5));
    QCOMPARE(none->count(), 2);
}

void tst_LmCameraPresentWidget::pictureHasNoHover()
{
    LmCameraPresentWidget page(nullptr);
    page.resize(1800, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.loadImage(QStringLiteral(":/images/microscope/DIGITAL CAMERA.png"));
    // The picture keeps its full 1080 by 1080 size after loading.
    QCOMPARE(page.imageWidget->image.size(), QSize(1080, 1080));
    QCOMPARE(page.imageWidget->minimumHeight(), 540);
    // This page gives the overlay no outlines, so nothing reacts to hovering.
    QVERIFY(page.imageWidget->graphWidget->paths.isEmpty());
    // The steps stand in their own column left of the picture.
    QLayout* side = page.rowLayout->itemAt(1)->layout();
    QVERIFY(side);
    QCOMPARE(side->indexOf(page.infoWidget), 0);
    // The side column sits at index 1 of rowLayout with stretch 9.
    QCOMPARE(page.rowLayout->stretch(1), 9);
}

QTEST_MAIN(tst_LmCameraPresentWidget)
#include "tst_lmcamerapresentwidget.moc"
