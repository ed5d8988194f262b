/*
 * Tests the shape base class and the shape factory through Qt Test slots. The areas covered are
 * handle radius and tolerance as they follow the picture's screen-to-image factor, hit tests on
 * handles, segments and labels, foot-point geometry, label wording, bounding boxes, point access,
 * the paint flags, factory creation and title lookup. Every slot shares the measure buffer
 * singleton, which setPicture reconfigures. Drawing goes through renderShape, and pixels of the
 * result are probed to see what was painted. The last data-driven test feeds every kind odd point
 * counts and extreme style numbers, then checks that the points and the bounding box stay finite.
 */
#include "annotation/lmarrow.h"
#include "annotation/lmborder.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmselection.h"
#include "annotation/lmline.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmstamp.h"
#include "annotation/lmtext.h"
#include "annotation/shapeproperty.h"
#include "core/maploader.h"
#include "shapetesthelpers.h"

#include <QtTest>

#include <climits>
#include <memory>

// A shape with free points, to reach the base behaviour.
class PlainShape : public LmShape
{
public:
    // Builds a line-kind shape with an empty string and no points; tests fill pts themselves.
    PlainShape() : LmShape(eShapeLine, QString()) {}
    // Falls back to a default point when there are no points, so an empty shape still has a label
    // root.
    QPointF labelRoot() override { return pts.isEmpty() ? QPointF() : pts.first(); }
    // Returns the test-supplied lines, so label tests choose the text they paint.
    QStringList labelStringList() override { return lines; }
    QStringList lines;
};

class tst_LmShape : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void scale_data();
    void scale();
    void invalidScaleIgnored();
    void handleReach_data();
    void handleReach();
    void lowerHandleWins();
    void pointOnLine_data();
    void pointOnLine();
    void footPoint_data();
    void footPoint();
    void footPointNearlyVertical();
    void labelString_data();
    void labelString();
    void boundingRect_data();
    void boundingRect();
    void getPtAndResizeOutOfRange();
    void moveAndBackup();
    void lineWidthIgnoredWithoutFlag();
    void colourIgnoredWithoutFlag();
    void marksOnlyWhenSelected();
    void labelPaintedAndHit();
    void factoryKinds_data();
    void factoryKinds();
    void factoryRefuses_data();
    void factoryRefuses();
    void factoryCopiesProperty();
    void factoryStickerWithMissingPicture();
    void titles_data();
    void titles();
    void anyPointCountIsSafe_data();
    void anyPointCountIsSafe();
};

// Qt Test calls this before every slot, so a slot that changes the scale does not leak it into
// later slots.
void tst_LmShape::init()
{
    setPicture(1000, 800, 1.0);
}

// Handle radius is 6 divided by screen2img, tolerance is half the radius, and default size is 100
// divided by screen2img. At 0.5 that gives 12, 6 and 200.
void tst_LmShape::scale_data()
{
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<double>("handle");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<double>("defaultSize");
    QTest::newRow("1") << 1.0 << 6.0 << 3.0 << 100.0;
    QTest::newRow("0.5") << 0.5 << 12.0 << 6.0 << 200.0;
    QTest::newRow("2") << 2.0 << 3.0 << 1.5 << 50.0;
}

void tst_LmShape::scale()
{
    QFETCH(double, screen2img);
    QFETCH(double, handle);
    QFETCH(double, tolerance);
    QFETCH(double, defaultSize);
    setPicture(1000, 800, screen2img);
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    QCOMPARE(buffer.handleRadius, handle);
    QCOMPARE(buffer.tolerance, tolerance);
    PlainShape shape;
    QCOMPARE(shape.defaultSize, defaultSize);
    // The centre is the middle of the 1000 x 800 picture whatever the scale.
    QCOMPARE(shape.centre, QPointF(500, 400));
}

// Zero, negative, infinite and NaN factors are all rejected, leaving 0.5 and its derived radius 12
// and tolerance 6 in place.
void tst_LmShape::invalidScaleIgnored()
{
    setPicture(1000, 800, 0.5);
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    for (double bad : {0.0, -1.0, qInf(), qQNaN()}) {
        buffer.setScreen2img(bad);
        QCOMPARE(buffer.screen2img, 0.5);
        QCOMPARE(buffer.handleRadius, 12.0);
        QCOMPARE(buffer.tolerance, 6.0);
    }
}

// Reach is handle radius plus tolerance: 6 + 3 = 9 at scale 1 and 12 + 6 = 18 at scale 0.5. A
// point exactly at that distance misses, and -1 means no handle was hit.
void tst_LmShape::handleReach_data()
{
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("handle");
    QTest::newRow("scale 1 inside") << 1.0 << 8.99 << 0;
    QTest::newRow("scale 1 exactly at reach") << 1.0 << 9.0 << -1;
    QTest::newRow("scale 0.5 inside") << 0.5 << 17.99 << 0;
    QTest::newRow("scale 0.5 exactly at reach") << 0.5 << 18.0 << -1;
    QTest::newRow("scale 0.5 beyond") << 0.5 << 20.0 << -1;
}

void tst_LmShape::handleReach()
{
    QFETCH(double, screen2img);
    QFETCH(double, distance);
    QFETCH(int, handle);
    setPicture(1000, 800, screen2img);
    PlainShape shape;
    shape.pts = {QPointF(100, 100)};
    QCOMPARE(shape.isResized(QPointF(100 + distance, 100)), handle);
    // The same distance is probed sideways and upward, so the reach holds along either axis.
    QCOMPARE(shape.isResized(QPointF(100, 100 - distance)), handle);
}

// (103, 100) is 3 from handle 0 and 1 from handle 1, yet 0 is returned: the lowest index in reach
// wins, not the nearest.
void tst_LmShape::lowerHandleWins()
{
    PlainShape shape;
    shape.pts = {QPointF(100, 100), QPointF(104, 100), QPointF(300, 300)};
    QCOMPARE(shape.isResized(QPointF(103, 100)), 0);
    // 5 below the third handle is within the reach of 9, so index 2 is returned.
    QCOMPARE(shape.isResized(QPointF(300, 305)), 2);
    QCOMPARE(shape.isResized(QPointF(200, 200)), -1);
}

void tst_LmShape::pointOnLine_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("hit");
    // Segment (100, 100) to (200, 100) at tolerance 3.
    QTest::newRow("start") << QPointF(100, 100) << true;
    QTest::newRow("end") << QPointF(200, 100) << true;
    QTest::newRow("extension 1.4") << QPointF(201.4, 100) << true;
    QTest::newRow("extension 1.6") << QPointF(201.6, 100) << false;
    QTest::newRow("beside the middle 12") << QPointF(150, 112) << true;
    QTest::newRow("beside the middle 13") << QPointF(150, 113) << false;
}

void tst_LmShape::pointOnLine()
{
    QFETCH(QPointF, p);
    QFETCH(bool, hit);
    PlainShape shape;
    QCOMPARE(shape.pointOnLine(QPointF(100, 100), QPointF(200, 100), p), hit);
}

// The foot is the perpendicular projection of p onto the line through a and b. When a equals b,
// the result keeps a's x and p's y, as if the line were vertical through a. Diagonal case: (0, 10)
// onto y = x gives (5, 5).
void tst_LmShape::footPoint_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("foot");
    QTest::newRow("vertical, far off") << QPointF(900, 42) << QPointF(10, 0) << QPointF(10, 50)
                                       << QPointF(10, 42);
    QTest::newRow("a equals b") << QPointF(3, 4) << QPointF(7, 7) << QPointF(7, 7)
                                << QPointF(7, 4);
    QTest::newRow("horizontal") << QPointF(33, -80) << QPointF(0, 5) << QPointF(50, 5)
                                << QPointF(33, 5);
    QTest::newRow("diagonal") << QPointF(0, 10) << QPointF(0, 0) << QPointF(10, 10)
                              << QPointF(5, 5);
}

void tst_LmShape::footPoint()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, foot);
    QVERIFY(near(LmShape::calcFootPt(p, a, b), foot));
}

void tst_LmShape::footPointNearlyVertical()
{
    // A line one part in 10^13 off the vertical: the foot must still lie at the mouse's
    // height, not hundreds of pixels away.
    const QPointF a(500, 400);
    const QPointF b(500 + 1e-11, 300);
    const QPointF f = LmShape::calcFootPt(QPointF(520, 350), a, b);
    // Finiteness is checked first, so a NaN or infinite foot fails here rather than inside near.
    QVERIFY(std::isfinite(f.x()) && std::isfinite(f.y()));
    QVERIFY(near(f, QPointF(500, 350), 1e-6));
}

// The value is rounded half away from zero: 99.5 gives 100 and 0.49 gives 0. An unknown kind
// leaves the word empty, so the text starts with the space. 1e300 is clamped to the largest int.
void tst_LmShape::labelString_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("area") << int(eLabelArea) << 1234.4 << "Area 1234 px";
    QTest::newRow("length rounds up") << int(eLabelLength) << 99.5 << "Length 100 px";
    QTest::newRow("width rounds down") << int(eLabelWidth) << 0.49 << "Width 0 px";
    QTest::newRow("unknown kind") << 6 << 7.0 << " 7 px";
    QTest::newRow("huge value") << int(eLabelLength) << 1e300 << "Length 2147483647 px";
}

void tst_LmShape::labelString()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(LmShape::getLabelString(eLabelType(kind), value), text);
}

// The box spans the points' minimum to maximum and is not clipped to the 1000 x 800 picture: (900,
// 700) to (1200, 900) gives 300 x 200. One point gives a zero-size box at it, and no points gives
// a null rectangle.
void tst_LmShape::boundingRect_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("inside") << QList<QPointF>{{100, 200}, {300, 150}} << QRectF(100, 150, 200, 50);
    QTest::newRow("beyond right and bottom")
        << QList<QPointF>{{900, 700}, {1200, 900}} << QRectF(900, 700, 300, 200);
    QTest::newRow("beyond left and top")
        << QList<QPointF>{{-50, -20}, {-10, -5}} << QRectF(-50, -20, 40, 15);
    QTest::newRow("one point") << QList<QPointF>{{1500, 1000}} << QRectF(1500, 1000, 0, 0);
    QTest::newRow("none") << QList<QPointF>{} << QRectF();
}

void tst_LmShape::boundingRect()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QRectF, box);
    PlainShape shape;
    shape.setPts(points);
    QCOMPARE(shape.boundingRect(), box);
}

// Indices past the end or below zero read as (0, 0) and make resize a no-op; only the in-range
// index 1 replaces a point.
void tst_LmShape::getPtAndResizeOutOfRange()
{
    PlainShape shape;
    shape.pts = {QPointF(1, 2), QPointF(3, 4)};
    QCOMPARE(shape.getPt(1), QPointF(3, 4));
    QCOMPARE(shape.getPt(2), QPointF(0, 0));
    QCOMPARE(shape.getPt(-1), QPointF(0, 0));
    shape.resize(2, QPointF(9, 9));
    shape.resize(-1, QPointF(9, 9));
    QCOMPARE(shape.pts, (QList<QPointF>{{1, 2}, {3, 4}}));
    shape.resize(1, QPointF(9, 9));
    QCOMPARE(shape.pts, (QList<QPointF>{{1, 2}, {9, 9}}));
}

// backupPts copies the points into savedPts before move offsets each one: (1, 2) + (10, -1) = (11,
// 1). Label moves accumulate, so two moves of (2, 3) give (4, 6).
void tst_LmShape::moveAndBackup()
{
    PlainShape shape;
    shape.pts = {QPointF(1, 2), QPointF(3, 4)};
    shape.backupPts();
    shape.move(QPointF(10, -1));
    QCOMPARE(shape.pts, (QList<QPointF>{{11, 1}, {13, 3}}));
    QCOMPARE(shape.savedPts, (QList<QPointF>{{1, 2}, {3, 4}}));
    shape.moveLabel(QPointF(2, 3));
    shape.moveLabel(QPointF(2, 3));
    QCOMPARE(shape.labelOffset, QPointF(4, 6));
}

void tst_LmShape::lineWidthIgnoredWithoutFlag()
{
    // A horizontal line through y = 50 of a 200 x 100 picture.
    setPicture(200, 100, 1.0);
    LmLine line;
    line.lineWidth = 9;
    const QImage wide = renderShape(line, QSize(200, 100));
    // A width of 9 around y = 50 covers rows 46 and 53.
    QVERIFY(!isWhite(wide, 100, 46));
    QVERIFY(!isWhite(wide, 100, 53));

    // With the flag off, the stored width of 9 is ignored and a thin line is drawn, leaving rows
    // 47 and 52 white. The line stays red, which is LmLine's default colour here.
    line.hasLineWidth = false;
    const QImage thin = renderShape(line, QSize(200, 100));
    QVERIFY(!isWhite(thin, 100, 49) || !isWhite(thin, 100, 50));
    QVERIFY(isWhite(thin, 100, 47));
    QVERIFY(isWhite(thin, 100, 52));
    QVERIFY(thin.pixel(100, 50) == qRgb(255, 0, 0) || thin.pixel(100, 49) == qRgb(255, 0, 0));
}

// With hasColor off, the stored red is ignored and the line comes out black.
void tst_LmShape::colourIgnoredWithoutFlag()
{
    setPicture(200, 100, 1.0);
    LmLine line;
    line.lineWidth = 6;
    QCOMPARE(renderShape(line, QSize(200, 100)).pixel(100, 50), qRgb(255, 0, 0));
    line.hasColor = false;
    QCOMPARE(renderShape(line, QSize(200, 100)).pixel(100, 50), qRgb(0, 0, 0));
}

void tst_LmShape::marksOnlyWhenSelected()
{
    setPicture(200, 100, 1.0);
    LmLine line;
    line.color = Qt::black;
    // Black on black: only the light handle dots show. The start handle lies at (50, 50);
    // probe inside its dot, off the line.
    QVERIFY(isBlack(renderShape(line, QSize(200, 100), false, Qt::black), 50, 46));
    line.selected = true;
    const QImage marked = renderShape(line, QSize(200, 100), false, Qt::black);
    // The dot is light, not white: its red channel is about 160. At radius 6, (50, 46) is 4 from
    // the handle and lies inside the dot.
    QVERIFY(qAbs(qRed(marked.pixel(50, 46)) - 160) <= 2);
    // (50, 40) is 10 from the handle, outside the dot, so it stays black.
    QVERIFY(isBlack(marked, 50, 40));
}

// The label is only painted when showLabel is set; until then labelRect stays null and no point
// hits it.
void tst_LmShape::labelPaintedAndHit()
{
    PlainShape shape;
    shape.pts = {QPointF(100, 100)};
    shape.lines = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    shape.selected = true;
    renderShape(shape, QSize(200, 200));
    QCOMPARE(shape.labelRect, QRectF()); // not shown: never painted
    QVERIFY(!shape.isLabelMoved(QPointF(100, 90)));

    shape.showLabel = true;
    renderShape(shape, QSize(200, 200));
    const QRectF r = shape.labelRect;
    // The rectangle is 100 wide and centred on the root's x of 100, so it runs from 50 to 150.
    QCOMPARE(r.width(), 100.0);
    QCOMPARE(r.x(), 50.0);
    // Its bottom is the tolerance above the root.
    QVERIFY(r.bottom() <= 97.0 && r.bottom() >= 95.0);
    QVERIFY(shape.isLabelMoved(QPointF(60, r.center().y())));
    // A point below the root lies outside the label, which sits above the root.
    QVERIFY(!shape.isLabelMoved(QPointF(100, 120)));
}

// One row for each kind from eShapeLine through eShapeBorder. Each must come out with a matching
// shapeType and red as its default colour.
void tst_LmShape::factoryKinds_data()
{
    QTest::addColumn<int>("type");
    for (int type = eShapeLine; type <= eShapeBorder; ++type)
        QTest::newRow(qPrintable(QString::number(type))) << type;
}

void tst_LmShape::factoryKinds()
{
    QFETCH(int, type);
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeType(type), nullptr));
    QVERIFY(shape);
    QCOMPARE(shape->shapeType, type);
    QCOMPARE(shape->color, QColor(Qt::red));
}

// The selection and pasted-picture kinds, and the out-of-range values -1 and 16, all give null,
// with or without a property.
void tst_LmShape::factoryRefuses_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("selection") << int(eShapeSelection);
    QTest::newRow("pasted picture") << int(eShapeImageRect);
    QTest::newRow("-1") << -1;
    QTest::newRow("16") << 16;
}

void tst_LmShape::factoryRefuses()
{
    QFETCH(int, type);
    ShapeProperty prop;
    QVERIFY(!LmShapeFactory::createShape(eShapeType(type), &prop));
    QVERIFY(!LmShapeFactory::createShape(eShapeType(type), nullptr));
}

// Colour, style, width and font values are copied from the property. The has-flags keep what the
// class set.
void tst_LmShape::factoryCopiesProperty()
{
    ShapeProperty prop;
    prop.color = QColor(1, 2, 3);
    prop.lineStyle = eLineDotted;
    prop.lineWidth = 7;
    prop.fontFamily = 3;
    prop.fontSize = 30;
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeArrow, &prop));
    QVERIFY(dynamic_cast<LmArrow*>(shape.get()));
    QCOMPARE(shape->color, QColor(1, 2, 3));
    QCOMPARE(shape->lineStyle, int(eLineDotted));
    QCOMPARE(shape->lineWidth, 7);
    QCOMPARE(shape->fontFamily, 3);
    QCOMPARE(shape->fontSize, 30);
    QVERIFY(shape->hasLineWidth); // flags stay as the class made them

    // Without a property, a text gets font family 13 and size 12. It has a font but no width or
    // style.
    std::unique_ptr<LmShape> text(LmShapeFactory::createShape(eShapeText, nullptr));
    QVERIFY(dynamic_cast<LmText*>(text.get()));
    QCOMPARE(text->fontFamily, 13);
    QCOMPARE(text->fontSize, 12);
    QVERIFY(text->hasFont && !text->hasLineWidth && !text->hasLineStyle);
}

// A sticker whose picture path does not exist still stores the path as its text and is hit at its
// centre. It paints nothing there, so the centre stays white.
void tst_LmShape::factoryStickerWithMissingPicture()
{
    ShapeProperty prop;
    prop.path = QStringLiteral(":/images/main/measure/stamp/no_such_sticker.svg");
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeStamp, &prop));
    auto* sticker = dynamic_cast<LmStamp*>(shape.get());
    QVERIFY(sticker);
    QCOMPARE(sticker->text, prop.path);
    QVERIFY(sticker->isMoved(sticker->centre));
    setPicture(1000, 800, 1.0);
    const QImage image = renderShape(*sticker, QSize(1000, 800));
    QVERIFY(isWhite(image, 500, 400));
}

// Kinds with an id take their title from the text table, and give "" when the id is missing. Kinds
// with an empty id have fixed upper-case titles.
void tst_LmShape::titles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::newRow("line") << int(eShapeLine) << "id_mb_line" << "";
    QTest::newRow("arrow") << int(eShapeArrow) << "id_mb_arrow" << "";
    QTest::newRow("text") << int(eShapeText) << "id_mb_text" << "";
    QTest::newRow("pen") << int(eShapePen) << "id_mb_pen" << "";
    QTest::newRow("sticker") << int(eShapeStamp) << "id_mb_sticker" << "";
    QTest::newRow("border") << int(eShapeBorder) << "id_mb_border" << "";
    QTest::newRow("selection") << int(eShapeSelection) << "id_mb_select" << "";
    QTest::newRow("circle") << int(eShapeCircle) << "" << "CIRCLE";
    QTest::newRow("square") << int(eShapeSquare) << "" << "SQUARE";
    QTest::newRow("rectangle") << int(eShapeRect) << "" << "RECTANGLE";
    QTest::newRow("ellipse") << int(eShapeEllipse) << "" << "ELLIPSE";
    QTest::newRow("rounded") << int(eShapeRoundRect) << "" << "ROUNDRECT";
    QTest::newRow("triangle") << int(eShapeTriangle) << "" << "TRIANGLE";
    QTest::newRow("pentagon") << int(eShapePentagon) << "" << "PENTAGON";
    QTest::newRow("star") << int(eShapeStar) << "" << "STAR";
}

void tst_LmShape::titles()
{
    // Looked-up titles are the interface text upper-cased; an id the tables lack gives "".
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, title);
    MapLoader& texts = MapLoader::instance();
    // Emptied first so text left over from elsewhere cannot supply a title.
    texts.clear();
    const auto make = [type]() -> LmShape* {
        // Built directly because the factory refuses the selection kind.
        if (type == eShapeSelection)
            return new LmSelection;
        return LmShapeFactory::createShape(eShapeType(type), nullptr);
    };
    std::unique_ptr<LmShape> missing(make());
    QCOMPARE(missing->title, title);
    if (!id.isEmpty()) {
        // Upper-casing must handle the non-ASCII ä, giving Ä.
        texts.insert(id, QStringLiteral("Näme %1").arg(type), false);
        std::unique_ptr<LmShape> found(make());
        QCOMPARE(found->title, QStringLiteral("NÄME %1").arg(type));
    }
    // Emptied again so later slots see no leftover text.
    texts.clear();
}

void tst_LmShape::anyPointCountIsSafe_data()
{
    // Stored shapes come from files, with any number of points and any style numbers.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    // The range includes the selection and pasted-picture kinds, which the test body builds
    // itself.
    for (int type = eShapeLine; type <= eShapeImageRect; ++type) {
        for (int count : {0, 1, 2, 3, 4, 7, 13}) {
            // 13 points pair with INT_MAX width and 7 points with INT_MIN; the other counts use
            // width 2.
            const int width = count == 13 ? INT_MAX : count == 7 ? INT_MIN : 2;
            QTest::addRow("kind %d, %d points", type, count) << type << count << width;
        }
    }
}

void tst_LmShape::anyPointCountIsSafe()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(int, width);
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeType(type), nullptr));
    // The factory gives null for these two kinds, so they are built directly; the pasted picture
    // wraps a 4 x 2 image.
    if (type == eShapeSelection)
        shape.reset(new LmSelection);
    else if (type == eShapeImageRect)
        shape.reset(new LmImageRect(QImage(4, 2, QImage::Format_RGB32)));
    QVERIFY(shape);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(100 + 37 * i, 90 + 11 * (i % 3)));
    shape->setPts(points);
    shape->lineWidth = width;
    shape->lineStyle = 77;
    shape->fontFamily = 999;
    shape->fontSize = INT_MAX;
    shape->selected = true;
    shape->showLabel = true;
    // Indices -1 to 12 give every count negative and in-range indices, and past-end ones below 13
    // points.
    for (int i = -1; i < 13; ++i) {
        shape->isResized(QPointF(120, 95));
        shape->isMoved(QPointF(120, 95));
        shape->resize(i, QPointF(150 + i, 160 - i));
    }
    shape->move(QPointF(3, 4));
    const QRectF box = shape->boundingRect();
    QVERIFY(std::isfinite(box.x()) && std::isfinite(box.width()));
    shape->labelStringList();
    renderShape(*shape, QSize(300, 200), true);
    // After every operation, no stored point may have become NaN or infinite.
    QVERIFY(allFinite(shape->pts));
}

QTEST_MAIN(tst_LmShape)
#include "tst_lmshape.moc"
