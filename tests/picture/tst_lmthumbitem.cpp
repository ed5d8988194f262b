#include "app/globals.h"
#include "app/lmfont.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumblabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_LmThumbItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void relays();
    void removeOnHover();
};

void tst_LmThumbItem::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmThumbItem::construction_data()
{
    QTest::addColumn<bool>("showCaption");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("captionHeight");
    QTest::newRow("caption, factor 1") << true << 1.0f << 45;
    QTest::newRow("caption, factor 2/3") << true << 2.0f / 3.0f << 30;
    QTest::newRow("no caption") << false << 1.0f << 45;
}

void tst_LmThumbItem::construction()
{
    QFETCH(bool, showCaption);
    QFETCH(float, ratio);
    QFETCH(int, captionHeight);
    g_windowRatio = ratio;
    LmThumbItem item(showCaption, nullptr);
    g_windowRatio = 1.0f;
    QCOMPARE(item.thumbImage->parent(), &item);
    QCOMPARE(item.thumbLabel->parent(), &item);
    QCOMPARE(item.thumbLabel->isHidden(), !showCaption);
    QCOMPARE(item.thumbLabel->minimumHeight(), captionHeight);
    QCOMPARE(item.thumbLabel->maximumHeight(), captionHeight);

    item.resize(200, 245);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    // Picture over caption, no gaps.
    if (showCaption) {
        QCOMPARE(item.thumbImage->geometry(), QRect(0, 0, 200, 245 - captionHeight));
        QCOMPARE(item.thumbLabel->geometry(), QRect(0, 245 - captionHeight, 200, captionHeight));
    } else {
        QCOMPARE(item.thumbImage->geometry(), QRect(0, 0, 200, 245));
    }
}

void tst_LmThumbItem::relays()
{
    LmThumbItem item(true, nullptr);
    QSignalSpy clicked(&item, &LmThumbItem::itemImageClicked);
    QSignalSpy removed(&item, &LmThumbItem::itemImageRemoved);
    QSignalSpy renamed(&item, &LmThumbItem::itemTextChanged);

    item.resize(200, 245);
    QTest::mousePress(item.thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(removed.count(), 0);

    item.thumbImage->removeBtn->click();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(clicked.count(), 1);

    item.thumbLabel->editable = true;
    item.thumbLabel->label->setText(QStringLiteral("IMG_1"));
    item.thumbLabel->setEditState(true);
    item.thumbLabel->lineEdit->setText(QStringLiteral("Onion"));
    QTest::keyClick(item.thumbLabel->lineEdit, Qt::Key_Return);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("Onion"));
}

void tst_LmThumbItem::removeOnHover()
{
    g_windowRatio = 1.0f;
    LmThumbItem item(false, nullptr);
    item.thumbImage->removable = true;
    item.resize(200, 200);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(item.thumbImage, &enter);
    QVERIFY(item.thumbImage->removeBtn->isVisible());
    // In the top-right corner, 8 in from both edges.
    QCOMPARE(item.thumbImage->removeBtn->geometry(), QRect(200 - 8 - 36, 8, 36, 36));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(item.thumbImage, &leave);
    QVERIFY(!item.thumbImage->removeBtn->isVisible());
}

QTEST_MAIN(tst_LmThumbItem)
#include "tst_lmthumbitem.moc"
