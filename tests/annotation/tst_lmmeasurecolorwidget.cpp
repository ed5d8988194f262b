/*
 * Tests LmMeasureColorWidget, a chooser of ten fixed colour swatches laid out in a grid of two
 * rows of five. A mouse press on a swatch selects it and emits colorChanged with its colour.
 * setCurColor selects the swatch whose colour matches under compareColors and emits nothing.
 * curSwatch points at the selected swatch, or is null when none is selected. The helpers press a
 * swatch and list the selected indices, so each test checks the whole selection.
 */
#include "annotation/lmmeasurecolorwidget.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmpicturecell.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

namespace {

void press(LmPictureCell* swatch)
{
    // Selection follows the press alone, and (5,5) lies inside the 36 by 36 swatch.
    QTest::mousePress(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

QList<int> selectedSwatches(const LmMeasureColorWidget& chooser)
{
    QList<int> out;
    for (int i = 0; i < chooser.swatches.size(); ++i)
        if (chooser.swatches.at(i)->selected)
            out.append(i);
    return out;
}

} // namespace

class tst_LmMeasureColorWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void clicks_data();
    void clicks();
    void setCurColor_data();
    void setCurColor();
    void clickAfterUnknownColour();
    void compareColors_data();
    void compareColors();
    void selectionReadsOnEverySwatch_data();
    void selectionReadsOnEverySwatch();
};

void tst_LmMeasureColorWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
}

void tst_LmMeasureColorWidget::construction()
{
    LmMeasureColorWidget chooser(nullptr);
    // The expected colours in swatch order are red, green, blue, orange, yellow, purple, pink,
    // black, white and gray.
    const QList<QRgb> palette = {qRgb(255, 0, 0),   qRgb(0, 128, 0),     qRgb(0, 0, 255),
                                 qRgb(255, 165, 0), qRgb(255, 255, 0),   qRgb(128, 0, 128),
                                 qRgb(255, 192, 203), qRgb(0, 0, 0),     qRgb(255, 255, 255),
                                 qRgb(128, 128, 128)};
    QCOMPARE(chooser.swatches.size(), 10);
    QVERIFY(!chooser.curSwatch);
    auto* grid = chooser.findChild<QGridLayout*>();
    QVERIFY(grid);
    for (int i = 0; i < 10; ++i) {
        LmPictureCell* swatch = chooser.swatches.at(i);
        QCOMPARE(swatch->backgroundColor.rgb(), palette.at(i));
        QCOMPARE(swatch->frameColor, QColor(Qt::white));
        QCOMPARE(swatch->selectedFrameColor, QColor(Qt::black));
        QVERIFY(swatch->selectable);
        QVERIFY(!swatch->selected);
        QVERIFY(swatch->image.isNull());
        QCOMPARE(swatch->minimumSize(), QSize(36, 36));
        QCOMPARE(swatch->maximumSize(), QSize(36, 36));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(swatch), &row, &column, &rowSpan, &columnSpan);
        // With five swatches per row, swatch 7 sits at row 1, column 2.
        QCOMPARE(row, i / 5);
        QCOMPARE(column, i % 5);
    }
}

void tst_LmMeasureColorWidget::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("selected");
    QTest::newRow("one swatch") << QList<int>{3} << QList<int>{3} << 3;
    // Pressing the swatch that is already current emits nothing, but pressing it again after
    // another swatch does.
    QTest::newRow("the selected swatch again") << QList<int>{3, 3} << QList<int>{3} << 3;
    QTest::newRow("another swatch") << QList<int>{3, 8} << QList<int>{3, 8} << 8;
    QTest::newRow("back and forth") << QList<int>{0, 9, 0} << QList<int>{0, 9, 0} << 0;
}

void tst_LmMeasureColorWidget::clicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, emitted);
    QFETCH(int, selected);
    LmMeasureColorWidget chooser(nullptr);
    QSignalSpy spy(&chooser, &LmMeasureColorWidget::colorChanged);
    for (int i : clicks)
        press(chooser.swatches.at(i));
    // Each emission carries the pressed swatch's background colour, in press order.
    QCOMPARE(spy.count(), emitted.size());
    for (int k = 0; k < emitted.size(); ++k)
        QCOMPARE(spy.at(k).first().value<QColor>(), chooser.swatches.at(emitted.at(k))->backgroundColor);
    QCOMPARE(selectedSwatches(chooser), QList<int>{selected});
    QCOMPARE(chooser.curSwatch, chooser.swatches.at(selected));
}

void tst_LmMeasureColorWidget::setCurColor_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("selected");
    // setCurColor never emits and matches by RGB alone. Alpha 40 still matches yellow, and black
    // given as HSV matches swatch 7. A colour outside the palette clears both the selection and
    // curSwatch.
    QTest::newRow("red on a fresh chooser") << -1 << QColor("red") << 0;
    QTest::newRow("another palette colour") << 2 << QColor(0, 128, 0) << 1;
    QTest::newRow("same colour, other alpha") << 4 << QColor(255, 255, 0, 40) << 4;
    QTest::newRow("same colour, other form") << 7 << QColor::fromHsv(0, 0, 0) << 7;
    QTest::newRow("not in the palette") << 5 << QColor(1, 2, 3) << -1;
    QTest::newRow("invalid colour") << -1 << QColor() << 7; // an invalid colour reads as black
}

void tst_LmMeasureColorWidget::setCurColor()
{
    QFETCH(int, before);
    QFETCH(QColor, color);
    QFETCH(int, selected);
    LmMeasureColorWidget chooser(nullptr);
    if (before != -1)
        press(chooser.swatches.at(before));
    QSignalSpy spy(&chooser, &LmMeasureColorWidget::colorChanged);
    chooser.setCurColor(color);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(selectedSwatches(chooser), selected == -1 ? QList<int>() : QList<int>{selected});
    QCOMPARE(chooser.curSwatch, selected == -1 ? nullptr : chooser.swatches.at(selected));
}

void tst_LmMeasureColorWidget::clickAfterUnknownColour()
{
    LmMeasureColorWidget chooser(nullptr);
    press(chooser.swatches.at(6));
    chooser.setCurColor(QColor(10, 20, 30));
    QSignalSpy spy(&chooser, &LmMeasureColorWidget::colorChanged);
    // The swatch selected before is not current any more, so choosing it reports.
    press(chooser.swatches.at(6));
    QCOMPARE(spy.count(), 1);
    // Swatch 6 is pink, (255,192,203).
    QCOMPARE(spy.first().first().value<QColor>(), QColor(255, 192, 203));
}

void tst_LmMeasureColorWidget::compareColors_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QColor(1, 2, 3) << QColor(1, 2, 3) << true;
    // Only red, green and blue count; alpha and the colour spec are ignored, so HSV (0,255,255)
    // equals RGB red.
    QTest::newRow("alpha") << QColor(1, 2, 3) << QColor(1, 2, 3, 0) << true;
    QTest::newRow("named") << QColor("orange") << QColor(255, 165, 0) << true;
    QTest::newRow("other form") << QColor(255, 0, 0) << QColor::fromHsv(0, 255, 255) << true;
    QTest::newRow("red differs") << QColor(1, 2, 3) << QColor(2, 2, 3) << false;
    QTest::newRow("green differs") << QColor(1, 2, 3) << QColor(1, 3, 3) << false;
    QTest::newRow("blue differs") << QColor(1, 2, 3) << QColor(1, 2, 4) << false;
}

void tst_LmMeasureColorWidget::compareColors()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(bool, equal);
    QCOMPARE(LmMeasureColorWidget::compareColors(a, b), equal);
}

void tst_LmMeasureColorWidget::selectionReadsOnEverySwatch_data()
{
    QTest::addColumn<int>("index");
    // One row per swatch, named by its index.
    for (int i = 0; i < 10; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

// The selected swatch: a black frame along its edge and a white line inside it, whatever
// the swatch's colour; unselected, a white frame on the swatch's colour.
void tst_LmMeasureColorWidget::selectionReadsOnEverySwatch()
{
    QFETCH(int, index);
    LmMeasureColorWidget chooser(nullptr);
    LmPictureCell* swatch = chooser.swatches.at(index);
    const QColor fill = swatch->backgroundColor;
    // Grabs afresh on each call so it reads the current state; y 18 is the middle row of the
    // 36-high swatch.
    auto lightness = [&](int x) { return QColor(swatch->grab().toImage().pixel(x, 18)).lightness(); };
    // Unselected, the edge column is the white frame and column 10 is the fill.
    QVERIFY(lightness(0) > 230);
    QCOMPARE(QColor(swatch->grab().toImage().pixel(10, 18)), fill);

    // The two-colour frame keeps selection visible on black swatch 7 and white swatch 8. On black
    // the outer frame matches the fill but the white line at column 1 does not. On white the line
    // matches the fill but the black frame at column 0 does not.
    chooser.setCurColor(fill);
    QVERIFY(swatch->selected);
    QVERIFY2(lightness(0) < 60, qPrintable(QString::number(lightness(0))));
    QVERIFY2(lightness(1) > 170, qPrintable(QString::number(lightness(1))));
    QCOMPARE(QColor(swatch->grab().toImage().pixel(10, 18)), fill);
}

QTEST_MAIN(tst_LmMeasureColorWidget)
#include "tst_lmmeasurecolorwidget.moc"
