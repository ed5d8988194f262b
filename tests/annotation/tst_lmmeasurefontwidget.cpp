/*
 * Checks the font chooser's family list, which holds sixteen plain text rows in a fixed order
 * whose row numbers match the font enum. It also checks that the setter and a user's keyboard
 * choice report a family change differently. setCurFamily emits familyChanged only for an in-range
 * row other than the one shown. Values out of range leave row 0 in place.
 */
#include "annotation/lmmeasurefontwidget.h"
#include "core/globals.h"
#include "core/lmfont.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

class tst_LmMeasureFontWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void familyList();
    void setCurFamily_data();
    void setCurFamily();
    void userChoosesFamily();
};

void tst_LmMeasureFontWidget::initTestCase()
{
    // Fixed at 1 so the chooser's sizes do not depend on the screen, and the fonts are loaded once
    // before any chooser is built.
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
}

void tst_LmMeasureFontWidget::familyList()
{
    LmMeasureFontWidget chooser(nullptr);
    const QStringList names = {
        "Arial", "Brush Script MT", "Comic Sans MS", "Helvetica", "Symbol", "Times New Roman",
        "Awesome Brands Regular", "Awesome Pro Light", "Awesome Pro Regular", "Awesome Pro Solid",
        "Lilita One Regular", "Quicksand Bold", "Quicksand Light", "Quicksand Medium",
        "Quicksand Regular", "Quicksand Semi Bold"};
    QCOMPARE(chooser.comboBox->count(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(chooser.comboBox->itemText(row), names.at(row));
        QVERIFY(chooser.comboBox->itemIcon(row).isNull());
        // Rows carry no icon and no user data, so the row index itself is the family number sent
        // out.
        QVERIFY(!chooser.comboBox->itemData(row).isValid());
    }
    // A row is a font number of the registry.
    QCOMPARE(names.indexOf("Quicksand Semi Bold"), int(eFontQuicksandSemiBold));
    QCOMPARE(names.indexOf("Lilita One Regular"), int(eFontLilitaOneRegular));
    QCOMPARE(chooser.comboBox->currentIndex(), 0);
}

void tst_LmMeasureFontWidget::setCurFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("row");
    QTest::newRow("another row") << 13 << QList<int>{13} << 13;
    // Row 0 is already current after construction, so setting it again changes nothing and emits
    // nothing; 16 is one past the last row.
    QTest::newRow("the shown row") << 0 << QList<int>{} << 0;
    QTest::newRow("past the end") << 16 << QList<int>{} << 0;
    QTest::newRow("negative") << -1 << QList<int>{} << 0;
}

void tst_LmMeasureFontWidget::setCurFamily()
{
    QFETCH(int, family);
    QFETCH(QList<int>, emitted);
    QFETCH(int, row);
    LmMeasureFontWidget chooser(nullptr);
    QSignalSpy spy(&chooser, &LmMeasureFontWidget::familyChanged);
    chooser.setCurFamily(family);
    QCOMPARE(spy.count(), emitted.size());
    if (!emitted.isEmpty())
        QCOMPARE(spy.first().first().toInt(), emitted.first());
    QCOMPARE(chooser.comboBox->currentIndex(), row);
}

void tst_LmMeasureFontWidget::userChoosesFamily()
{
    LmMeasureFontWidget chooser(nullptr);
    QSignalSpy families(&chooser, &LmMeasureFontWidget::familyChanged);
    QSignalSpy sizes(&chooser, &LmMeasureFontWidget::sizeChanged);
    // A Down key on the combo box moves the choice from row 0 to row 1, which is reported as
    // family 1 with no size signal.
    QTest::keyClick(chooser.comboBox, Qt::Key_Down);
    QCOMPARE(families.count(), 1);
    QCOMPARE(families.first().first().toInt(), 1);
    QCOMPARE(sizes.count(), 0);
}

QTEST_MAIN(tst_LmMeasureFontWidget)
#include "tst_lmmeasurefontwidget.moc"
