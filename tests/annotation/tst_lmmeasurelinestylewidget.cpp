/*
 * Checks the line-style chooser: an exclusive group of three flat, checkable buttons with ids 0 to
 * 2 for solid, dashed and dotted, each holding an icon label and a text label. Clicking a button
 * emits styleChanged with its id on every click, even when the button is already checked.
 * setCurStyle only moves the check and emits nothing. Values outside 0..2 leave the previous check
 * in place.
 */
#include "annotation/lmmeasurelinestylewidget.h"
#include "core/globals.h"
#include "core/lmfont.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_LmMeasureLineStyleWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void clicks_data();
    void clicks();
    void setCurStyle_data();
    void setCurStyle();
};

void tst_LmMeasureLineStyleWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
}

void tst_LmMeasureLineStyleWidget::construction()
{
    LmMeasureLineStyleWidget chooser(nullptr);
    QVERIFY(chooser.buttonGroup->exclusive());
    QCOMPARE(chooser.buttonGroup->buttons().size(), 3);
    const QStringList icons = {"stylesolid", "styledash", "styledot"};
    const QStringList texts = {"Solid", "Dashed", "Dotted"};
    for (int id = 0; id < 3; ++id) {
        auto* button = qobject_cast<QPushButton*>(chooser.buttonGroup->button(id));
        QVERIFY(button);
        QVERIFY(button->isCheckable());
        // No button starts checked, so checkedId stays -1 until a click or setCurStyle.
        QVERIFY(!button->isChecked());
        QVERIFY(button->isFlat());
        QCOMPARE(button->height(), 30);
        const QList<QLabel*> labels = button->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        const QString icon = QString(":/images/main/measure/%1.svg").arg(icons.at(id));
        // The icon label draws its picture through a style sheet, and the resource named there
        // must exist in the built resources.
        QCOMPARE(labels.at(0)->styleSheet(), QString("image:url(%1);").arg(icon));
        QVERIFY(QFile::exists(icon));
        QCOMPARE(labels.at(1)->text(), texts.at(id));
        QCOMPARE(labels.at(1)->width(), 75);
        QCOMPARE(labels.at(1)->font().pixelSize(), 18);
    }
}

void tst_LmMeasureLineStyleWidget::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("checked");
    QTest::newRow("dashed") << QList<int>{1} << 1;
    QTest::newRow("solid then dotted") << QList<int>{0, 2} << 2;
    // The checked button stays checked and reports again.
    QTest::newRow("dotted twice") << QList<int>{2, 2} << 2;
}

void tst_LmMeasureLineStyleWidget::clicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, checked);
    LmMeasureLineStyleWidget chooser(nullptr);
    QSignalSpy spy(&chooser, &LmMeasureLineStyleWidget::styleChanged);
    for (int id : clicks)
        chooser.buttonGroup->button(id)->click();
    QCOMPARE(spy.count(), clicks.size());
    for (int k = 0; k < clicks.size(); ++k)
        QCOMPARE(spy.at(k).first().toInt(), clicks.at(k));
    QCOMPARE(chooser.buttonGroup->checkedId(), checked);
}

void tst_LmMeasureLineStyleWidget::setCurStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("checked");
    QTest::newRow("solid") << 0 << 0;
    QTest::newRow("dotted") << 2 << 2;
    QTest::newRow("past the end") << 3 << 1;
    QTest::newRow("negative") << -1 << 1;
}

void tst_LmMeasureLineStyleWidget::setCurStyle()
{
    QFETCH(int, style);
    QFETCH(int, checked);
    LmMeasureLineStyleWidget chooser(nullptr);
    // Style 1 is checked before the spy exists, so the out-of-range rows can show that the check
    // stays on 1.
    chooser.setCurStyle(1);
    QSignalSpy spy(&chooser, &LmMeasureLineStyleWidget::styleChanged);
    chooser.setCurStyle(style);
    // No row emits, including the rows that do move the check.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(chooser.buttonGroup->checkedId(), checked);
}

QTEST_MAIN(tst_LmMeasureLineStyleWidget)
#include "tst_lmmeasurelinestylewidget.moc"
