/*
 * Tests LmLine and LmArrow: default geometry, hit testing, handle dragging and arrowhead points,
 * plus one rendered check. Before each slot, init sets a 1000 by 800 picture at ratio 1. A shape
 * takes its default points from the picture that is current when it is built, so a test that calls
 * setPicture must do so before building its shapes. Each _data table feeds its slot one row at a
 * time, and every row gets fresh shapes.
 */
#include "annotation/lmarrow.h"
#include "annotation/lmline.h"
#include "shapetesthelpers.h"

#include <QtTest>

class tst_LmLineShapes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newLine();
    void segmentHit_data();
    void segmentHit();
    void dragHandle();
    void arrowHead_data();
    void arrowHead();
    void arrowHeadNearlyVertical();
    void arrowHeadPainted();
};

void tst_LmLineShapes::init()
{
    setPicture(1000, 800, 1.0);
}

void tst_LmLineShapes::newLine()
{
    LmLine line;
    QCOMPARE(line.shapeType, int(eShapeLine));
    // The default segment is 100 long and centred on the picture: x is 500 ± 50 and y is 800 / 2 =
    // 400.
    QCOMPARE(line.pts, (QList<QPointF>{{450, 400}, {550, 400}}));
    QVERIFY(line.hasColor && line.hasLineStyle && line.hasLineWidth && !line.hasFont);
    QCOMPARE(line.lineWidth, 2);
    QCOMPARE(line.labelStringList(), QStringList{QStringLiteral("Length 100 px")});
    QCOMPARE(line.labelRoot(), QPointF(500, 400));

    LmArrow arrow;
    QCOMPARE(arrow.shapeType, int(eShapeArrow));
    QCOMPARE(arrow.pts, line.pts);

    setPicture(1000, 800, 0.5);
    LmLine big;
    // At ratio 0.5 the same 100 becomes 200 image pixels, so x is 500 ± 100 around the same
    // centre.
    QCOMPARE(big.pts, (QList<QPointF>{{400, 400}, {600, 400}}));
}

void tst_LmLineShapes::segmentHit_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("hit");
    // The rows bracket the tolerance around the segment (450,400)-(550,400). Points 12 px to the
    // side hit and 13 px miss. A point 1.4 px past the end hits, and one 2 px before the start
    // misses. The arrow must answer the same as the line in every row.
    QTest::newRow("12 beside the middle") << QPointF(500, 412) << true;
    QTest::newRow("13 beside the middle") << QPointF(500, 387) << false;
    QTest::newRow("1.4 beyond the end") << QPointF(551.4, 400) << true;
    QTest::newRow("2 beyond the start") << QPointF(448, 400) << false;
}

void tst_LmLineShapes::segmentHit()
{
    QFETCH(QPointF, p);
    QFETCH(bool, hit);
    LmLine line;
    QCOMPARE(line.isMoved(p), hit);
    LmArrow arrow;
    QCOMPARE(arrow.isMoved(p), hit);
}

void tst_LmLineShapes::dragHandle()
{
    LmArrow arrow;
    // (555,403) is 5 right of and 3 below the end point (550,400), so handle 1 is hit. Dragging it
    // moves only the second point.
    QCOMPARE(arrow.isResized(QPointF(555, 403)), 1);
    arrow.resize(1, QPointF(600, 500));
    QCOMPARE(arrow.pts, (QList<QPointF>{{450, 400}, {600, 500}}));
    // Overlapping handles: the start wins.
    arrow.setPts({QPointF(100, 100), QPointF(104, 100)});
    // 102 is 2 from each point, so the tie goes to index 0.
    QCOMPARE(arrow.isResized(QPointF(102, 100)), 0);
}

void tst_LmLineShapes::arrowHead_data()
{
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<QPointF>("head");
    QTest::addColumn<QPointF>("tail");
    QTest::addColumn<QPointF>("extra1");
    QTest::addColumn<QPointF>("extra2");
    // Each extra point lies 12 back from the head along the segment and 8 to one side, both
    // divided by the ratio. For example, pointing right from (200,100), 12 back is (188,100), and
    // ±8 gives y 92 and 108.
    QTest::newRow("pointing right") << 1.0 << QPointF(200, 100) << QPointF(100, 100)
                                    << QPointF(188, 92) << QPointF(188, 108);
    QTest::newRow("pointing left") << 1.0 << QPointF(100, 100) << QPointF(200, 100)
                                   << QPointF(112, 108) << QPointF(112, 92);
    QTest::newRow("pointing up") << 1.0 << QPointF(100, 100) << QPointF(100, 200)
                                 << QPointF(92, 112) << QPointF(108, 112);
    QTest::newRow("pointing down") << 1.0 << QPointF(100, 200) << QPointF(100, 100)
                                   << QPointF(108, 188) << QPointF(92, 188);
    // Equal head and tail give no direction, and the expected points are the pointing-down case
    // moved to (100,100).
    QTest::newRow("zero length") << 1.0 << QPointF(100, 100) << QPointF(100, 100)
                                 << QPointF(108, 88) << QPointF(92, 88);
    // At ratio 0.5 the offsets double to 24 back and 16 aside, so (200,100) yields (176,84) and
    // (176,116).
    QTest::newRow("right at scale 0.5") << 0.5 << QPointF(200, 100) << QPointF(0, 100)
                                        << QPointF(176, 84) << QPointF(176, 116);
    QTest::newRow("diagonal") << 1.0 << QPointF(100, 100) << QPointF(0, 0)
                              << QPointF(100 - 12 / M_SQRT2 + 8 / M_SQRT2,
                                         100 - 12 / M_SQRT2 - 8 / M_SQRT2)
                              << QPointF(100 - 12 / M_SQRT2 - 8 / M_SQRT2,
                                         100 - 12 / M_SQRT2 + 8 / M_SQRT2);
}

void tst_LmLineShapes::arrowHead()
{
    QFETCH(double, screen2img);
    QFETCH(QPointF, head);
    QFETCH(QPointF, tail);
    QFETCH(QPointF, extra1);
    QFETCH(QPointF, extra2);
    setPicture(1000, 800, screen2img);
    LmArrow arrow;
    arrow.calcExtraPts(head, tail);
    QVERIFY2(near(arrow.extraPt1, extra1), qPrintable(QStringLiteral("%1,%2").arg(arrow.extraPt1.x()).arg(arrow.extraPt1.y())));
    QVERIFY2(near(arrow.extraPt2, extra2), qPrintable(QStringLiteral("%1,%2").arg(arrow.extraPt2.x()).arg(arrow.extraPt2.y())));
}

void tst_LmLineShapes::arrowHeadNearlyVertical()
{
    LmArrow arrow;
    // The dx values include the smallest subnormal double and a negative offset. Each
    // near-vertical direction must stay finite and match the pointing-up row within 1e-6.
    for (double dx : {1e-300, 5e-324, 1e-12, -1e-9}) {
        arrow.calcExtraPts(QPointF(100 + dx, 100), QPointF(100, 200));
        QVERIFY(allFinite({arrow.extraPt1, arrow.extraPt2}));
        QVERIFY(near(arrow.extraPt1, QPointF(92, 112), 1e-6));
        QVERIFY(near(arrow.extraPt2, QPointF(108, 112), 1e-6));
    }
}

void tst_LmLineShapes::arrowHeadPainted()
{
    // The head strokes of a horizontal arrow end 12 back and 8 aside; the line has none.
    setPicture(200, 100, 1.0);
    LmArrow arrow;
    LmLine line;
    arrow.lineWidth = line.lineWidth = 3;
    // On the 200 by 100 picture the default segment runs from x 50 to 150 at y 50, so the head is
    // at (150,50) and the upper stroke ends at (138,42). Nine along that stroke it is 6 up, at
    // (141,44).
    const QPointF probe(150 - 9, 50 - 6); // on the upper head stroke
    QVERIFY(!isWhite(renderShape(arrow, QSize(200, 100), true), int(probe.x()), int(probe.y())));
    QVERIFY(isWhite(renderShape(line, QSize(200, 100), true), int(probe.x()), int(probe.y())));
}

QTEST_MAIN(tst_LmLineShapes)
#include "tst_lmlineshapes.moc"
