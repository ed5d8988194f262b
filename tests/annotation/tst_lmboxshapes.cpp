/*
 * Checks the box-shaped annotations (circle, square, rectangle, ellipse, rounded rectangle) on a
 * 1000 by 800 picture at scale 1. Default shapes and the factory's new shapes are compared point
 * for point. Handles are dragged with resize and the resulting points checked, for rectangles
 * against boxPoints of the expected edges. Hits are probed just inside and outside a 3-pixel band,
 * labels are compared as text, and paintings are sampled pixel by pixel, the rounded corners along
 * their diagonal.
 */
#include "annotation/lmcircle.h"
#include "annotation/lmellipse.h"
#include "annotation/lmrect.h"
#include "annotation/lmroundrect.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmsquare.h"
#include "shapetesthelpers.h"

#include <QtTest>

#include <memory>

class tst_LmBoxShapes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newGeometry_data();
    void newGeometry();
    void circle();
    void rectEdgeRule_data();
    void rectEdgeRule();
    void boxHit_data();
    void boxHit();
    void squareRule_data();
    void squareRule();
    void squareCollapsedGrowsAgain();
    void labels();
    void ellipsePainted();
    void roundRectRadius_data();
    void roundRectRadius();
};

void tst_LmBoxShapes::init()
{
    // Runs before each test, so the scale changed by roundRectRadius does not leak; the default
    // shapes checked below are all centred on (500, 400), the middle of this picture.
    setPicture(1000, 800, 1.0);
}

void tst_LmBoxShapes::newGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QRectF>("box");
    const Points rect = boxPoints(QRectF(400, 350, 200, 100));
    // A circle is its centre and one rim point: (550, 400) is 50 from (500, 400), so the box is
    // 450..550 by 350..450.
    QTest::newRow("circle") << int(eShapeCircle) << Points{{500, 400}, {550, 400}}
                            << QRectF(450, 350, 100, 100);
    // A square keeps just its four corners, top-left, top-right, bottom-right, bottom-left.
    QTest::newRow("square") << int(eShapeSquare)
                            << Points{{450, 350}, {550, 350}, {550, 450}, {450, 450}}
                            << QRectF(450, 350, 100, 100);
    // The other three keep all eight points, laid out as boxPoints does.
    QTest::newRow("rectangle") << int(eShapeRect) << rect << QRectF(400, 350, 200, 100);
    QTest::newRow("ellipse") << int(eShapeEllipse) << rect << QRectF(400, 350, 200, 100);
    QTest::newRow("rounded") << int(eShapeRoundRect) << rect << QRectF(400, 350, 200, 100);
}

void tst_LmBoxShapes::newGeometry()
{
    QFETCH(int, type);
    QFETCH(Points, points);
    QFETCH(QRectF, box);
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeType(type), nullptr));
    QCOMPARE(shape->shapeType, type);
    QCOMPARE(shape->pts, points);
    QCOMPARE(shape->boundingRect(), box);
    // Each box shape takes colour, line style and width, and none takes a font.
    QVERIFY(shape->hasColor && shape->hasLineStyle && shape->hasLineWidth && !shape->hasFont);
}

void tst_LmBoxShapes::circle()
{
    LmCircle circle;
    // Only the rim point is a handle.
    QCOMPARE(circle.isResized(QPointF(500, 400)), -1);
    // (555, 400) is 5 pixels from the rim point (550, 400) and still grabs handle 1.
    QCOMPARE(circle.isResized(QPointF(555, 400)), 1);
    // The disc and a band of the tolerance.
    QVERIFY(circle.isMoved(QPointF(500, 400)));
    // 52.9 from the centre is 2.9 past radius 50 and hits; 53.1 is 3.1 past and misses.
    QVERIFY(circle.isMoved(QPointF(500, 452.9)));
    QVERIFY(!circle.isMoved(QPointF(500, 453.1)));
    // Dragging the rim handle to (500, 480) keeps the centre and makes the radius 80, so the box
    // runs 420..580 by 320..480.
    circle.resize(1, QPointF(500, 480));
    QCOMPARE(circle.pts.at(0), QPointF(500, 400));
    QCOMPARE(circle.boundingRect(), QRectF(420, 320, 160, 160));
    // A radius of 0 is still hit within the tolerance of its centre.
    circle.resize(1, QPointF(500, 400));
    // 2 pixels from the centre hits and 4 misses, consistent with the 3-pixel band above.
    QVERIFY(circle.isMoved(QPointF(502, 400)));
    QVERIFY(!circle.isMoved(QPointF(504, 400)));
}

void tst_LmBoxShapes::rectEdgeRule_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<QRectF>("edges"); // left, top, right, bottom as x, y, x2, y2
    // Start: left 400, top 350, right 600, bottom 450.
    QTest::newRow("0 top-left") << 0 << QPointF(380, 300) << QRectF(QPointF(380, 300), QPointF(600, 450));
    QTest::newRow("1 top-right") << 1 << QPointF(650, 320) << QRectF(QPointF(400, 320), QPointF(650, 450));
    QTest::newRow("2 bottom-right") << 2 << QPointF(700, 500) << QRectF(QPointF(400, 350), QPointF(700, 500));
    QTest::newRow("3 bottom-left") << 3 << QPointF(300, 460) << QRectF(QPointF(300, 350), QPointF(600, 460));
    QTest::newRow("4 left, y ignored") << 4 << QPointF(350, 10) << QRectF(QPointF(350, 350), QPointF(600, 450));
    QTest::newRow("5 top, x ignored") << 5 << QPointF(900, 300) << QRectF(QPointF(400, 300), QPointF(600, 450));
    QTest::newRow("6 right, y ignored") << 6 << QPointF(620, 790) << QRectF(QPointF(400, 350), QPointF(620, 450));
    QTest::newRow("7 bottom, x ignored") << 7 << QPointF(0, 500) << QRectF(QPointF(400, 350), QPointF(600, 500));
    // Edges are not swapped: the bottom-right corner dragged to (300, 300) leaves right 300 left
    // of left 400 and bottom above top.
    QTest::newRow("crossing edges") << 2 << QPointF(300, 300) << QRectF(QPointF(400, 350), QPointF(300, 300));
    QTest::newRow("index 8 ignored") << 8 << QPointF(0, 0) << QRectF(QPointF(400, 350), QPointF(600, 450));
}

void tst_LmBoxShapes::rectEdgeRule()
{
    QFETCH(int, handle);
    QFETCH(QPointF, mouse);
    QFETCH(QRectF, edges);
    LmRect rect;
    rect.resize(handle, mouse);
    // boxPoints reads left, top, right and bottom straight from the unnormalised QRectF, so the
    // crossed row compares with the edges exactly as set.
    QCOMPARE(rect.pts, boxPoints(edges));
}

void tst_LmBoxShapes::boxHit_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("hit");
    QTest::newRow("inside") << QPointF(500, 400) << true;
    // Each shape spans 400..600 by 350..450; 2.9 pixels outside an edge still hits, 3.1 misses.
    QTest::newRow("2.9 outside left") << QPointF(397.1, 400) << true;
    QTest::newRow("3.1 outside left") << QPointF(396.9, 400) << false;
    QTest::newRow("2.9 below") << QPointF(500, 452.9) << true;
    QTest::newRow("far away") << QPointF(100, 100) << false;
}

void tst_LmBoxShapes::boxHit()
{
    QFETCH(QPointF, p);
    QFETCH(bool, hit);
    LmRect rect;
    QCOMPARE(rect.isMoved(p), hit);
    LmEllipse ellipse;
    QCOMPARE(ellipse.isMoved(p), hit);
    LmSquare square;
    // Stretched to the rectangle's box so the same rows apply to the square.
    square.setPts({{400, 350}, {600, 350}, {600, 450}, {400, 450}});
    QCOMPARE(square.isMoved(p), hit);
}

void tst_LmBoxShapes::squareRule_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<Points>("points");
    // A 100-pixel square with its top-left corner at (450, 350).
    QTest::newRow("60 right, 30 down") << 2 << QPointF(510, 380)
                                       << Points{{450, 350}, {480, 350}, {480, 380}, {450, 380}};
    // The side is the smaller of the two pulls from the opposite corner (450, 350), each keeping
    // its sign: (480, 410) is 30 across and 60 down, giving 30, the same result as the row before.
    QTest::newRow("30 right, 60 down") << 2 << QPointF(480, 410)
                                       << Points{{450, 350}, {480, 350}, {480, 380}, {450, 380}};
    // (400, 330) is -50 across and -20 down from (450, 350): side 20 with both signs kept, so the
    // square flips to 430..450 by 330..350 while pts keep their handle order.
    QTest::newRow("past the opposite corner") << 2 << QPointF(400, 330)
                                              << Points{{450, 350}, {430, 350}, {430, 330}, {450, 330}};
    // Handle 0 pulls from (550, 450): 130 across and 150 up give 130, so top-left lands at (420,
    // 320).
    QTest::newRow("top-left outwards") << 0 << QPointF(420, 300)
                                       << Points{{420, 320}, {550, 320}, {550, 450}, {420, 450}};
    // Handle 1 pulls from (450, 450): 150 across and 120 up give 120, so the corner lands at (570,
    // 330).
    QTest::newRow("top-right") << 1 << QPointF(600, 330)
                               << Points{{450, 330}, {570, 330}, {570, 450}, {450, 450}};
    QTest::newRow("index 4 ignored") << 4 << QPointF(0, 0)
                                     << Points{{450, 350}, {550, 350}, {550, 450}, {450, 450}};
}

void tst_LmBoxShapes::squareRule()
{
    QFETCH(int, handle);
    QFETCH(QPointF, mouse);
    QFETCH(Points, points);
    LmSquare square;
    square.resize(handle, mouse);
    QCOMPARE(square.pts, points);
    const QRectF box = square.boundingRect();
    // boundingRect comes out square and non-negative even after a flip, though pts stay
    // unnormalised.
    QCOMPARE(box.width(), box.height());
    QVERIFY(box.width() >= 0);
}

void tst_LmBoxShapes::squareCollapsedGrowsAgain()
{
    LmSquare square;
    // Dragging corner 2 onto corner 0 collapses all four points to (450, 350).
    square.resize(2, QPointF(450, 350));
    for (const QPointF& p : square.pts)
        QCOMPARE(p, QPointF(450, 350));
    // With every handle on one spot, the first, 0, is found.
    QCOMPARE(square.isResized(QPointF(450, 350)), 0);
    // Handle 0 then pulls from corner 2, still at (450, 350): 50 each way, so the square grows
    // back to 400..450 by 300..350.
    square.resize(0, QPointF(400, 300));
    QCOMPARE(square.boundingRect(), QRectF(400, 300, 50, 50));
}

void tst_LmBoxShapes::labels()
{
    LmRect rect;
    // The label hangs from the middle of the top edge, (500, 350), for all three shapes.
    QCOMPARE(rect.labelRoot(), QPointF(500, 350));
    // Perimeter 2 x (200 + 100) = 600 and area 200 x 100 = 20000; the square lists a single width.
    QCOMPARE(rect.labelStringList(), (QStringList{"Width 200 px", "Height 100 px",
                                                  "Perimeter 600 px", "Area 20000 px"}));
    LmSquare square;
    QCOMPARE(square.labelRoot(), QPointF(500, 350));
    QCOMPARE(square.labelStringList(),
             (QStringList{"Width 100 px", "Perimeter 400 px", "Area 10000 px"}));
    LmCircle circle;
    QCOMPARE(circle.labelRoot(), QPointF(500, 350));
    // Circle values are rounded to whole pixels: pi x 100 = 314.16 and pi x 50 x 50 = 7853.98.
    QCOMPARE(circle.labelStringList(),
             (QStringList{"Diameter 100 px", "Perimeter 314 px", "Area 7854 px"}));
}

void tst_LmBoxShapes::ellipsePainted()
{
    // Box 400..600 x 350..450: the rectangle inks its corner, the ellipse does not.
    LmRect rect;
    LmEllipse ellipse;
    rect.lineWidth = ellipse.lineWidth = 4;
    const QImage r = renderShape(rect, QSize(1000, 800));
    const QImage e = renderShape(ellipse, QSize(1000, 800));
    QVERIFY(!isWhite(r, 401, 351));
    QVERIFY(isWhite(e, 401, 351));
    // The ellipse still touches its box at the top middle (500, 350) and the right middle (600,
    // 400).
    QVERIFY(!isWhite(e, 500, 350));
    QVERIFY(!isWhite(e, 600, 400));
    QVERIFY(isWhite(e, 500, 400)); // never filled
}

void tst_LmBoxShapes::roundRectRadius_data()
{
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("radius");
    // The three rows fit (10 + lineWidth) / screen2img.
    QTest::newRow("width 2 at scale 1") << 1.0 << 2 << 12;
    QTest::newRow("width 2 at scale 0.5") << 0.5 << 2 << 24;
    QTest::newRow("width 10 at scale 2") << 2.0 << 10 << 10;
}

void tst_LmBoxShapes::roundRectRadius()
{
    QFETCH(double, screen2img);
    QFETCH(int, lineWidth);
    QFETCH(int, radius);
    setPicture(1000, 800, screen2img);
    LmRoundRect shape;
    shape.setPts(boxPoints(QRectF(100, 100, 200, 100)));
    shape.lineWidth = lineWidth;
    shape.lineStyle = eLineSolid;
    // Antialiased, so the checks compare grey levels with 128 and 200 rather than exact colours.
    const QImage image = renderShape(shape, QSize(400, 300), true);
    // On the corner's diagonal: ink where the arc of that radius runs, and none a little
    // beyond the stroke on either side of it.
    const double arc = radius * (1 - M_SQRT1_2);
    // The corner arc is centred at (100 + radius, 100 + radius); its diagonal point lies radius x
    // (1 - 1/sqrt 2) in from the corner, 3.5 for radius 12, pixel (103, 103).
    QVERIFY(qGray(image.pixel(int(100 + arc), int(100 + arc))) < 128);
    const double off = lineWidth / 2.0 + 2.5;
    // Half the stroke plus 2.5 on each side: for radius 12 and width 2, off is 3.5, out is 112 -
    // 15.5 x 0.707 = 101.0 and in is 112 - 8.5 x 0.707 = 106.0.
    const double out = 100 + radius - (radius + off) * M_SQRT1_2;
    const double in = 100 + radius - (radius - off) * M_SQRT1_2;
    QVERIFY(qGray(image.pixel(qRound(out), qRound(out))) > 200);
    QVERIFY(qGray(image.pixel(qRound(in), qRound(in))) > 200);
}

QTEST_MAIN(tst_LmBoxShapes)
#include "tst_lmboxshapes.moc"
