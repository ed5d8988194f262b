/*
 * Checks the samples page against the pictures installed beside the test executable, reaching into
 * its members: fileList, the thumbnail grid, the stacked widget that switches between grid and
 * browse page, the arrow buttons, and the opener that reads the browsed picture. The grid case
 * checks the eight samples and their order. The other cases show the page, click a tile or an
 * arrow, and wait until the opener is idle before reading the caption and picture.
 */
#include "picture/lmsamplewidget.h"

#include "core/globals.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmpictureopener.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumblabel.h"
#include "picture/lmthumbwidget.h"
#include "tests/testtime.h"
#include "widgets/lmimagewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// The page reads the samples installed beside the executable, as the program does.
class tst_LmSampleWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void grid();
    void samplePictures();
    void browse_data();
    void browse();
    void stepAndBack();
};

void tst_LmSampleWidget::initTestCase()
{
    // Set before any page is made, so every test builds its pages with the same value of
    // g_windowRatio.
    g_windowRatio = 1.0f;
    // With an empty sample path, no later test would have anything to read.
    QVERIFY(!LmPictureFolder::samplePath().isEmpty());
}

void tst_LmSampleWidget::grid()
{
    LmSampleWidget page(nullptr);
    QCOMPARE(page.fileList.size(), 8);
    QCOMPARE(page.fileList.first().name, QString("onion skin"));
    QCOMPARE(page.fileList.last().name, QString("cheek cells"));
    QCOMPARE(page.thumbWidget->itemCount, 8);
    QCOMPARE(page.thumbWidget->hSpacing, 30);
    QVERIFY(!page.thumbWidget->editable);
    auto* item = static_cast<LmThumbItem*>(page.thumbWidget->thumbItems.at(1));
    QCOMPARE(item->thumbLabel->label->text(), QString("pollen grains"));
    QVERIFY(!item->thumbImage->removable);
    QVERIFY(page.leftBtn->isHidden());
    QVERIFY(page.rightBtn->isHidden());
    // -1 while no sample has been opened, and the arrows stay hidden on the grid.
    QCOMPARE(page.browseIndex, -1);
}

// Our own pictures: full size, a dark eyepiece rim and a lit, coloured field.
void tst_LmSampleWidget::samplePictures()
{
    LmSampleWidget page(nullptr);
    // Waits up to 60 seconds for every tile, then checks the files themselves.
    QTRY_VERIFY_WITH_TIMEOUT(!page.thumbWidget->thumbnailsPending(), LmTestTime::ms(60000));
    for (const tagLM_FInfo& info : qAsConst(page.fileList)) {
        const QImage image(info.path);
        QCOMPARE(image.size(), QSize(1920, 1080));
        QVERIFY2(qGray(image.pixel(40, 40)) < 20, qPrintable(info.path));
        qint64 sum = 0;
        // The 400 by 400 square from (760, 340) to (1160, 740) is centred on (960, 540). Stepping
        // by 4 gives 100 by 100 = 10000 samples, so sum / 10000 is their mean grey.
        for (int y = 340; y < 740; y += 4)
            for (int x = 760; x < 1160; x += 4)
                sum += qGray(image.pixel(x, y));
        QVERIFY2(sum / 10000 > 90, qPrintable(info.path));
        QCOMPARE(static_cast<LmThumbItem*>(page.thumbWidget->thumbItems.at(0))->thumbImage->image.width(), 216);
    }
}

void tst_LmSampleWidget::browse_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("first") << 0 << false << true;
    QTest::newRow("middle") << 3 << true << true;
    QTest::newRow("last") << 7 << true << false;
}

void tst_LmSampleWidget::browse()
{
    QFETCH(int, index);
    QFETCH(bool, left);
    QFETCH(bool, right);
    LmSampleWidget page(nullptr);
    // Shown at a fixed size and exposed first, so the click lands on a laid-out tile.
    page.resize(1860, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* item = static_cast<LmThumbItem*>(page.thumbWidget->thumbItems.at(index));
    QTest::mouseClick(item->thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(page.browseWidget);
    QCOMPARE(page.stackWidget->currentWidget(), page.browseWidget);
    QCOMPARE(page.browseIndex, index);
    QCOMPARE(page.leftBtn->isVisible(), left);
    QCOMPARE(page.rightBtn->isVisible(), right);
    // The picture is read off the window's thread; its caption comes with it.
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(10000));
    QCOMPARE(page.browseLabel->text(), page.fileList.at(index).name);
    QCOMPARE(page.browseImage->image.size(), QSize(1920, 1080));
}

void tst_LmSampleWidget::stepAndBack()
{
    LmSampleWidget page(nullptr);
    page.resize(1860, 945);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Opens sample 2 directly, as a tile click would; the right arrow then moves to 3.
    page.onSampleItemClicked(2);
    QTest::mouseClick(page.rightBtn, Qt::LeftButton);
    QCOMPARE(page.browseIndex, 3);
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(10000));
    QCOMPARE(page.browseLabel->text(), QString("human hair"));
    // Two steps faster than a picture is read: the second one's picture and caption show.
    QTest::mouseClick(page.leftBtn, Qt::LeftButton);
    QTest::mouseClick(page.leftBtn, Qt::LeftButton);
    // Both steps land before the first picture is read. Index 1's caption and pixels must show,
    // equal to a direct readPicture of that file.
    QCOMPARE(page.browseIndex, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!page.opener->isBusy(), LmTestTime::ms(10000));
    QCOMPARE(page.browseLabel->text(), QString("pollen grains"));
    QVERIFY(page.browseImage->image == LmPictureFolder::readPicture(page.fileList.at(1).path));
    QPointer<QWidget> browse = page.browseWidget;
    auto* back = page.browseWidget->findChild<QPushButton*>();
    QCOMPARE(back->text(), QString("BACK"));
    QTest::mouseClick(back, Qt::LeftButton);
    // Back clears the page's pointers at once, returns the stack to the grid and hides the arrows,
    // but keeps browseIndex at 1.
    QVERIFY(!page.browseWidget);
    QVERIFY(!page.browseImage);
    QCOMPARE(page.stackWidget->currentWidget(), page.thumbWidget);
    QVERIFY(page.leftBtn->isHidden());
    QVERIFY(page.rightBtn->isHidden());
    QCOMPARE(page.browseIndex, 1);
    // Once the posted deferred deletions are sent, the QPointer must read null, so the old browse
    // page was destroyed rather than left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!browse);
}

QTEST_MAIN(tst_LmSampleWidget)
#include "tst_lmsamplewidget.moc"
