/*
 * Qt Test cases for the triangle, pentagon and star annotation shapes, each run on a fresh picture
 * set up by init(). Each case builds a shape from its default points or from points it sets, then
 * checks hit testing through isMoved, handle lookup through isResized, resizing through resize,
 * and the label strings. The pentagon cases recover radius and centre from vertices 0 and 2
 * through the helpers in the anonymous namespace. The star render case draws the shape into an
 * image and samples pixels near its corners.
 */
#include "annotation/lmpentagon.h"
#include "annotation/lmstar.h"
#include "annotation/lmtriangle.h"
#include "shapetesthelpers.h"

#include <QtTest>

namespace {

// Assumes a regular pentagon with vertex 0 straight above the centre. Vertex 2 then sits r·cos36°
// below the centre, so the span from vertex 0 to vertex 2 is r(1+cos36°). For the default shape
// that span is 350 to about 440.45, and 90.45 / 1.809 gives 50.
double circumradius(const LmPentagon& p)
{
    return (p.pts.at(2).y() - p.pts.at(0).y()) / (1 + std::cos(M_PI / 5));
}

// The centre lies one radius below the top vertex, at the same x.
QPointF pentagonCentre(const LmPentagon& p)
{
    return QPointF(p.pts.at(0).x(), p.pts.at(0).y() + circumradius(p));
}

} // namespace

class tst_LmPolygonShapes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newTriangle();
    void triangleHit_data();
    void triangleHit();
    void degenerateTriangle_data();
    void degenerateTriangle();
    void triangleLabel();
    void newPentagon();
    void pentagonGrowsFromTop_data();
    void pentagonGrowsFromTop();
    void pentagonStopsAtEdge();
    void pentagonSideVertex();
    void newStar();
    void starInnerCornerMoves();
    void starTipResize();
    void starStopsAtEdge();
    void starMarksTipsOnly();
};

void tst_LmPolygonShapes::init()
{
    // Runs before every case, so each starts on a 1000x800 picture at scale 1.0. starStopsAtEdge
    // replaces it only for its own run.
    setPicture(1000, 800, 1.0);
}

void tst_LmPolygonShapes::newTriangle()
{
    LmTriangle t;
    QCOMPARE(t.shapeType, int(eShapeTriangle));
    // The default triangle has its apex at (500,350) and its base at y 450, centred on (500,400)
    // like the other default shapes.
    QCOMPARE(t.pts, (Points{{500, 350}, {450, 450}, {550, 450}}));
    QCOMPARE(t.boundingRect(), QRectF(450, 350, 100, 100));
    // Resizing by index moves only that vertex, straight to the mouse point.
    t.resize(1, QPointF(300, 600));
    QCOMPARE(t.pts.at(1), QPointF(300, 600));
}

void tst_LmPolygonShapes::triangleHit_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("hit");
    QTest::newRow("inside") << QPointF(500, 420) << true;
    QTest::newRow("on the base") << QPointF(500, 450) << true;
    // Each rejected row lies one pixel outside an edge, and points exactly on an edge count, so
    // isMoved adds no tolerance around a proper triangle. The left edge runs from (500,350) to
    // (450,450), so at y 400 it passes x 475.
    QTest::newRow("1 below the base") << QPointF(500, 451) << false;
    QTest::newRow("apex") << QPointF(500, 350) << true;
    QTest::newRow("1 above the apex") << QPointF(500, 349) << false;
    QTest::newRow("on the left edge") << QPointF(475, 400) << true;
    QTest::newRow("1 left of the left edge") << QPointF(474, 400) << false;
}

void tst_LmPolygonShapes::triangleHit()
{
    QFETCH(QPointF, p);
    QFETCH(bool, hit);
    LmTriangle t;
    QCOMPARE(t.isMoved(p), hit);
}

void tst_LmPolygonShapes::degenerateTriangle_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<QPointF>("onEdge");
    QTest::addColumn<QPointF>("away");
    // Collapsed triangles keep a small margin around their line. A point one pixel off is picked,
    // while 20, 15 or 4 pixels off is not.
    QTest::newRow("collinear") << Points{{100, 100}, {200, 100}, {300, 100}} << QPointF(250, 101)
                               << QPointF(250, 120);
    QTest::newRow("two equal") << Points{{100, 100}, {100, 100}, {100, 200}} << QPointF(101, 150)
                               << QPointF(115, 150);
    QTest::newRow("all equal") << Points{{100, 100}, {100, 100}, {100, 100}} << QPointF(101, 100)
                               << QPointF(104, 100);
}

void tst_LmPolygonShapes::degenerateTriangle()
{
    // A collapsed triangle stays selectable along the line it shows.
    QFETCH(Points, points);
    QFETCH(QPointF, onEdge);
    QFETCH(QPointF, away);
    LmTriangle t;
    t.setPts(points);
    QVERIFY(t.isMoved(onEdge));
    QVERIFY(!t.isMoved(away));
    // The zero area and zero side lengths must not leave NaN or infinite coordinates.
    QVERIFY(allFinite(t.pts));
}

void tst_LmPolygonShapes::triangleLabel()
{
    LmTriangle t;
    // A right triangle with legs 30 and 40 has a hypotenuse of 50. That gives a perimeter of 120
    // and an area of 30·40/2 = 600. The label anchors at the first vertex.
    t.setPts({{0, 0}, {0, 30}, {40, 0}});
    QCOMPARE(t.labelRoot(), QPointF(0, 0));
    QCOMPARE(t.labelStringList(), (QStringList{"Perimeter 120 px", "Area 600 px"}));
    QCOMPARE(LmTriangle::calcArea({0, 0}, {0, 30}, {40, 0}), 600.0);
    QCOMPARE(LmTriangle::calcPerimetr({0, 0}, {0, 30}, {40, 0}), 120.0);
    // 2·4 + 3·5 = 23.
    QCOMPARE(LmTriangle::dotProduct({2, 3}, {4, 5}), 23.0);
}

void tst_LmPolygonShapes::newPentagon()
{
    LmPentagon p;
    QCOMPARE(p.shapeType, int(eShapePentagon));
    QCOMPARE(p.pts.size(), 5);
    const double r = 50;
    const double s72 = std::sin(2 * M_PI / 5), c72 = std::cos(2 * M_PI / 5);
    const double s36 = std::sin(M_PI / 5), c36 = std::cos(M_PI / 5);
    // These are the expected vertices for radius 50 around (500,400), starting at the top and
    // going through the upper left, lower left, lower right and upper right vertices.
    const Points expected{{500, 350}, {500 - r * s72, 400 - r * c72}, {500 - r * s36, 400 + r * c36},
                          {500 + r * s36, 400 + r * c36}, {500 + r * s72, 400 - r * c72}};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(near(p.pts.at(i), expected.at(i), 1e-9), qPrintable(QString::number(i)));
    QVERIFY(near(p.pts.at(2), QPointF(470.6, 440.5), 0.05));
    QVERIFY(near(p.pts.at(3), QPointF(529.4, 440.5), 0.05));
    QVERIFY(near(pentagonCentre(p), QPointF(500, 400), 1e-9));
    // Inside the outline picks it, no tolerance outside.
    QVERIFY(p.isMoved(QPointF(500, 400)));
    QVERIFY(p.isMoved(QPointF(500, 351)));
    QVERIFY(!p.isMoved(QPointF(500, 349)));
}

void tst_LmPolygonShapes::pentagonGrowsFromTop_data()
{
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<double>("radius");
    // Dragging vertex 0 sets the radius from the mouse's height above the centre and ignores x. At
    // y 330 the radius is 70, and at y 380 it is 20. A mouse at or below the centre leaves the
    // radius at 50.
    QTest::newRow("20 above") << QPointF(500, 330) << 70.0;
    QTest::newRow("20 above, far sideways") << QPointF(800, 330) << 70.0;
    QTest::newRow("inwards") << QPointF(480, 380) << 20.0;
    QTest::newRow("below the centre") << QPointF(500, 450) << 50.0;
    QTest::newRow("at the centre") << QPointF(500, 400) << 50.0;
}

void tst_LmPolygonShapes::pentagonGrowsFromTop()
{
    QFETCH(QPointF, mouse);
    QFETCH(double, radius);
    LmPentagon p;
    p.resize(0, mouse);
    QVERIFY(std::fabs(circumradius(p) - radius) < 1e-9);
    QVERIFY(near(pentagonCentre(p), QPointF(500, 400), 1e-9));
    QCOMPARE(p.pts.at(0).x(), 500.0);
}

void tst_LmPolygonShapes::pentagonStopsAtEdge()
{
    LmPentagon p;
    // The pentagon is centred at (500,100) with radius 50, so its top starts at y 50. Below, y 10
    // gives radius 90 and y 0 gives 100, touching the top edge.
    p.setPts(LmPentagon::vertices(QPointF(500, 100), 50));
    p.resize(0, QPointF(500, 10)); // radius 90: fits
    QVERIFY(std::fabs(circumradius(p) - 90) < 1e-9);
    p.resize(0, QPointF(500, 0)); // touching the edge is allowed
    QVERIFY(std::fabs(circumradius(p) - 100) < 1e-9);
    const Points atEdge = p.pts;
    p.resize(0, QPointF(500, -5)); // beyond: unchanged
    QCOMPARE(p.pts, atEdge);
    p.resize(0, QPointF(500, 40)); // back inside shrinks it again
    QVERIFY(std::fabs(circumradius(p) - 60) < 1e-9);
}

void tst_LmPolygonShapes::pentagonSideVertex()
{
    LmPentagon p;
    // Drag vertex 1 outwards along its ray by 30.
    const QPointF m(500, 400);
    // dir is the unit vector from the centre to vertex 1. Only the mouse's projection onto dir
    // sets the new radius (80 here), and the 25 along the normal is dropped.
    const QPointF dir = (p.pts.at(1) - m) / 50.0;
    const QPointF normal(-dir.y(), dir.x());
    p.resize(1, m + 80 * dir + 25 * normal); // sideways movement does not count
    QVERIFY(std::fabs(circumradius(p) - 80) < 1e-9);
    QVERIFY(near(pentagonCentre(p), m, 1e-9));
    // Towards the other side of the centre: ignored.
    const Points before = p.pts;
    p.resize(1, m - 30 * dir);
    QCOMPARE(p.pts, before);
    // A vertex drag that would cross the right edge is refused.
    p.resize(4, QPointF(2000, 0));
    QCOMPARE(p.pts, before);
}

void tst_LmPolygonShapes::newStar()
{
    LmStar s;
    QCOMPARE(s.shapeType, int(eShapeStar));
    QCOMPARE(s.pts.size(), 12);
    // The star has 12 points, with tips of radius 50 at even indices and inner corners of radius
    // 25 at odd indices, forming six points around (500,400).
    QCOMPARE(s.pts.at(0), QPointF(500, 350));
    QCOMPARE(s.pts.at(6), QPointF(500, 450));
    QVERIFY(near(s.pts.at(3), QPointF(475, 400)));
    QVERIFY(near(s.pts.at(2), QPointF(500 - 50 * std::sin(M_PI / 3), 400 - 25)));
    QVERIFY(near(s.pts.at(1), QPointF(500 - 12.5, 400 - 25 * std::cos(M_PI / 6))));
}

void tst_LmPolygonShapes::starInnerCornerMoves()
{
    LmStar s;
    const QPointF inner = s.pts.at(3); // (475, 400)
    // Only tips act as resize handles. The point 2,2 beside tip 4 still returns 4, so handles have
    // some tolerance.
    QCOMPARE(s.isResized(inner), -1);
    // One pixel inside the inner corner picks the star, and one pixel outside does not.
    QVERIFY(s.isMoved(inner + QPointF(1, 0)));
    QVERIFY(!s.isMoved(inner - QPointF(1, 0)));
    QCOMPARE(s.isResized(s.pts.at(4) + QPointF(2, 2)), 4);
    const Points before = s.pts;
    s.resize(3, inner - QPointF(20, 0)); // not a handle: nothing
    QCOMPARE(s.pts, before);
}

void tst_LmPolygonShapes::starTipResize()
{
    LmStar s;
    // The bottom tip moving to y 480 gives radius 80. The top tip moves to 320, and the inner
    // radius halves to 40, putting corner 3 at x 460.
    s.resize(6, QPointF(530, 480)); // bottom tip 30 lower, sideways ignored
    QVERIFY(near(s.pts.at(0), QPointF(500, 320)));
    QVERIFY(near(s.pts.at(6), QPointF(500, 480)));
    QVERIFY(near(s.pts.at(3), QPointF(460, 400)));
    const Points before = s.pts;
    s.resize(6, QPointF(500, 390)); // above the centre: ignored
    QCOMPARE(s.pts, before);
}

void tst_LmPolygonShapes::starStopsAtEdge()
{
    setPicture(1000, 460, 1.0);
    LmStar s;
    s.setPts(LmStar::starPoints(QPointF(500, 400), 50));
    // On a picture 460 high, radius 60 puts the bottom tip exactly at y 460, which is accepted. y
    // 335 would need radius 65, reaching 465, so nothing changes.
    s.resize(0, QPointF(500, 340)); // radius 60 would reach y = 460: allowed
    QVERIFY(near(s.pts.at(6), QPointF(500, 460)));
    const Points atEdge = s.pts;
    s.resize(0, QPointF(500, 335));
    QCOMPARE(s.pts, atEdge);
}

void tst_LmPolygonShapes::starMarksTipsOnly()
{
    LmStar s;
    s.selected = true;
    s.color = Qt::black;
    // Black on black: only the light handle dots show.
    const QImage image = renderShape(s, QSize(1000, 800), false, Qt::black);
    const QPointF tip = s.pts.at(0) + QPointF(0, -4);
    const QPointF inner = s.pts.at(3) + QPointF(-4, 0);
    QVERIFY(!isBlack(image, int(tip.x()), int(tip.y())));
    QVERIFY(isBlack(image, int(inner.x()), int(inner.y())));
    QVERIFY(!isBlack(image, int(s.pts.at(6).x()), int(s.pts.at(6).y()) + 4));
}

QTEST_MAIN(tst_LmPolygonShapes)
#include "tst_lmpolygonshapes.moc"
