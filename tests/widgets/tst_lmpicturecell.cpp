/*
 * Tests LmPictureCell, a small swatch that paints its background colour inside a frame and changes
 * the frame when it is selected. A press emits imageClicked every time, but sets selected only
 * when selectable is on. g_windowRatio is fixed at 1 so that the cell's sizes are unscaled for the
 * pixel checks.
 */
#include "core/globals.h"
#include "widgets/lmpicturecell.h"

#include <QSignalSpy>
#include <QtTest>

class tst_LmPictureCell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void selectedLook_data();
    void selectedLook();
    void pressSelectsOnlySelectable_data();
    void pressSelectsOnlySelectable();
};

void tst_LmPictureCell::initTestCase()
{
    g_windowRatio = 1.0f;
}

void tst_LmPictureCell::selectedLook_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("red") << QColor(Qt::red);
}

// A swatch without a picture: its frame colour along the edge; once selected, the
// selected frame colour along the edge, a white line just inside it, the fill within.
void tst_LmPictureCell::selectedLook()
{
    QFETCH(QColor, fill);
    LmPictureCell cell(nullptr);
    cell.resize(36, 36);
    cell.backgroundColor = fill;
    cell.frameColor = QColor(0, 0, 255);
    cell.selectedFrameColor = Qt::black;
    cell.selectable = true;
    // Each call grabs the cell afresh, so it shows the latest state; pixels are read along the
    // middle row, y = 18.
    auto at = [&](int x) { return QColor(cell.grab().toImage().pixel(x, 18)); };
    // The loose colour bounds allow for antialiasing of the blue frame at the edge.
    QVERIFY2(at(0).blue() > 150 && at(0).red() < 100, qPrintable(at(0).name()));
    QCOMPARE(at(10), fill);

    cell.setSelected(true);
    QVERIFY2(at(0).lightness() < 60, qPrintable(at(0).name()));
    QVERIFY2(at(35).lightness() < 60, qPrintable(at(35).name()));
    // x = 1 and 2 hold the white line, which is lighter than the dark frame at x = 0.
    QVERIFY2(at(1).lightness() > 170 && at(2).lightness() > 100, qPrintable(at(1).name() + at(2).name()));
    QCOMPARE(at(10), fill);
}

void tst_LmPictureCell::pressSelectsOnlySelectable_data()
{
    QTest::addColumn<bool>("selectable");
    QTest::newRow("selectable") << true;
    QTest::newRow("not selectable") << false;
}

void tst_LmPictureCell::pressSelectsOnlySelectable()
{
    QFETCH(bool, selectable);
    LmPictureCell cell(nullptr);
    cell.resize(36, 36);
    cell.selectable = selectable;
    QSignalSpy clicked(&cell, &LmPictureCell::imageClicked);
    QTest::mousePress(&cell, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
    // imageClicked is emitted either way; only selected depends on selectable.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(cell.selected, selectable);
}

QTEST_MAIN(tst_LmPictureCell)
#include "tst_lmpicturecell.moc"
