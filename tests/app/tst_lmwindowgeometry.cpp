/*
 * Checks two pieces of window geometry: the size and ratio chosen from a list of screens and a
 * title-bar height, and the top-left point of a window centred in an available rectangle. Each
 * data row is compared with the returned value, so the worked numbers beside the rows show the
 * arithmetic the code must reproduce.
 */
#include "app/lmwindowgeometry.h"

#include <QtTest>

using Screen = LmWindowGeometry::Screen;
// Lets the screen list be a QTest column and pass through QFETCH.
Q_DECLARE_METATYPE(QVector<Screen>)

class tst_LmWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void compute_data();
    void compute();
    void placement_data();
    void placement();
};

void tst_LmWindowGeometry::compute_data()
{
    QTest::addColumn<QVector<Screen>>("screens");
    QTest::addColumn<int>("titleBar");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("ratio");

    // Builds a one-screen list. In the first row, 1417 − 22 leaves 1395 high, 1395 × 16/9 gives
    // 2480 wide, and the ratio is 1395 / 1080.
    const auto one = [](QSize full, QSize avail) { return QVector<Screen>{{full, avail}}; };
    QTest::newRow("2560x1417 available") << one({2560, 1440}, {2560, 1417}) << 22
                                         << QSize(2480, 1395) << float(1395.0 / 1080.0);
    QTest::newRow("1920x1057 available") << one({1920, 1080}, {1920, 1057}) << 22
                                         << QSize(1840, 1035) << float(1035.0 / 1080.0);
    // The height would allow 2378 × 16/9 ≈ 4227, which is wider than 3840, so the width decides:
    // 3840 × 9/16 = 2160 high, and the ratio is 2160 / 1080 = 2.0.
    QTest::newRow("3840x2400 available") << one({3840, 2400}, {3840, 2400}) << 22
                                         << QSize(3840, 2160) << 2.0f;
    QTest::newRow("1920x1080 all available") << one({1920, 1080}, {1920, 1080}) << 30
                                             << QSize(int(1050 * 16.0 / 9.0), 1050)
                                             << float(1050.0 / 1080.0);
    QTest::newRow("exact 16:9 after title bar") << one({1920, 1200}, {1920, 1102}) << 22
                                                << QSize(1920, 1080) << 1.0f;
    // This row and the next two all expect the 1280 × 720 size with ratio 720 / 1080 = 2/3. Here
    // 740 − 22 = 718 is already below 720.
    QTest::newRow("small screen") << one({1366, 768}, {1366, 740}) << 22 << QSize(1280, 720)
                                  << float(2.0 / 3.0);
    QTest::newRow("wide but low screen") << one({2560, 1000}, {2560, 1000}) << 22
                                         << QSize(1280, 720) << float(2.0 / 3.0);
    QTest::newRow("large primary plus small second")
        << QVector<Screen>{{{3840, 2160}, {3840, 2136}}, {{1366, 768}, {1366, 768}}} << 22
        << QSize(1280, 720) << float(2.0 / 3.0);
    // Wa from the narrowest (first), Ha from the lowest (second): 1920 / (1080 - 22) > 16/9.
    QTest::newRow("narrowest and lowest differ")
        << QVector<Screen>{{{1920, 1200}, {1920, 1200}}, {{2560, 1080}, {2560, 1080}}} << 22
        << QSize(int(1058 * 16.0 / 9.0), 1058) << float(1058.0 / 1080.0);
    // Both full widths are 2560, and the first screen's available 2000 is used rather than 2400.
    // 2000 / 1440 is below 16/9, so the width decides: 2000 × 9/16 = 1125, with ratio 2000 / 1920.
    QTest::newRow("equal widths: first supplies Wa")
        << QVector<Screen>{{{2560, 1440}, {2000, 1440}}, {{2560, 1600}, {2400, 1600}}} << 0
        << QSize(2000, 1125) << float(2000.0 / 1920.0);
    QTest::newRow("no screen") << QVector<Screen>{} << 22 << QSize(0, 0) << 1.0f;
}

void tst_LmWindowGeometry::compute()
{
    QFETCH(QVector<Screen>, screens);
    QFETCH(int, titleBar);
    QFETCH(QSize, size);
    QFETCH(float, ratio);

    const LmWindowGeometry g = LmWindowGeometry::compute(screens, titleBar);
    QCOMPARE(g.size, size);
    QCOMPARE(g.ratio, ratio);
}

void tst_LmWindowGeometry::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("pos");

    // x = 0 + (2560 − 2480) / 2 = 40. y is the available top, 23, so the window is not centred
    // vertically.
    QTest::newRow("centred") << QRect(0, 23, 2560, 1417) << QSize(2480, 1395) << QPoint(40, 23);
    QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QSize(1280, 720)
                                   << QPoint(2240, 0);
    // (1024 − 1280) / 2 = −128, so a window wider than the area starts to the left of it.
    QTest::newRow("wider than screen") << QRect(0, 0, 1024, 768) << QSize(1280, 720)
                                       << QPoint(-128, 0);
    // (1921 − 1840) / 2 = 40.5, which is truncated to 40.
    QTest::newRow("odd difference truncates") << QRect(0, 0, 1921, 1080) << QSize(1840, 1035)
                                              << QPoint(40, 0);
}

void tst_LmWindowGeometry::placement()
{
    QFETCH(QRect, available);
    QFETCH(QSize, window);
    QFETCH(QPoint, pos);
    QCOMPARE(LmWindowGeometry::placement(available, window), pos);
}

// Both calls take plain values, so no application object is created.
QTEST_APPLESS_MAIN(tst_LmWindowGeometry)
#include "tst_lmwindowgeometry.moc"
