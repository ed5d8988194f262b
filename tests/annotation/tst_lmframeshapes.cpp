/*
 * Tests the border band, the rubber-band selection and the pasted-picture shape: their defaults,
 * hit testing, resizing and painting. init resets the window ratio to 1 and the picture to 1000 x
 * 800 at scale 1 before every test, because selectionOutline and several border tests change them.
 * bluePicture supplies the 400 x 200 clipboard picture that the LmImageRect tests start from. The
 * checks render each shape with the shared helpers and read pixel colours.
 */
#include "annotation/lmborder.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmselection.h"
#include "core/globals.h"
#include "shapetesthelpers.h"

#include <QtTest>

namespace {

// The clipboard picture of the pasted-picture tests: 400 x 200, blue.
QImage bluePicture()
{
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return picture;
}

} // namespace

class tst_LmFrameShapes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newBorder();
    void borderStyles_data();
    void borderStyles();
    void borderBandWidth();
    void borderHitAtPatternZero_data();
    void borderHitAtPatternZero();
    void selection();
    void selectionOutline();
    void pastedPicturePlaced();
    void pastedPictureAspect_data();
    void pastedPictureAspect();
    void pastedPictureNoHorizontalMovement();
    void pastedPictureFlipNotMirrored();
    void pastedPictureNull();
};

void tst_LmFrameShapes::init()
{
    // selectionOutline raises this to 2, so it is put back before every test.
    g_windowRatio = 1.0f;
    setPicture(1000, 800, 1.0);
}

void tst_LmFrameShapes::newBorder()
{
    LmBorder border;
    QCOMPARE(border.shapeType, int(eShapeBorder));
    QVERIFY(border.pts.isEmpty());
    QCOMPARE(border.lineWidth, 6);
    // Style and brush start at pattern 0, which paints nothing.
    QCOMPARE(border.borderStyle, int(eBorderNone));
    QCOMPARE(border.brushStyle, Qt::NoBrush);
    QCOMPARE(border.color, QColor(Qt::red));
    QVERIFY(border.hasColor && !border.hasLineStyle && border.hasLineWidth && !border.hasFont);
    // A border has no points, so it offers no handles and a move does nothing.
    QCOMPARE(border.isResized(QPointF(0, 0)), -1);
    border.move(QPointF(5, 5)); // nothing to move
    QVERIFY(border.pts.isEmpty());
    // At pattern 0 nothing is painted, even selected.
    border.selected = true;
    QCOMPARE(inked(renderShape(border, QSize(1000, 800)), QRect(0, 0, 1000, 800)), 0);
}

void tst_LmFrameShapes::borderStyles_data()
{
    // Rows map a pattern number to the Qt brush it selects.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("brush");
    QTest::newRow("0") << 0 << int(Qt::NoBrush);
    QTest::newRow("1") << 1 << int(Qt::SolidPattern);
    QTest::newRow("2") << 2 << int(Qt::Dense2Pattern);
    QTest::newRow("6") << 6 << int(Qt::Dense6Pattern);
    QTest::newRow("7") << 7 << int(Qt::BDiagPattern);
    QTest::newRow("8") << 8 << int(Qt::FDiagPattern);
    QTest::newRow("9") << 9 << int(Qt::DiagCrossPattern);
}

void tst_LmFrameShapes::borderStyles()
{
    QFETCH(int, style);
    QFETCH(int, brush);
    LmBorder border;
    border.setBorderStyle(eBorderStyle(style));
    QCOMPARE(border.borderStyle, style);
    QCOMPARE(int(border.brushStyle), brush);
    // A value outside 0 to 9 is kept but leaves the brush as it was.
    border.setBorderStyle(eBorderStyle(12));
    QCOMPARE(border.borderStyle, 12);
    QCOMPARE(int(border.brushStyle), brush);
    border.setBorderStyle(eBorderStyle(-3));
    QCOMPARE(int(border.brushStyle), brush);
}

void tst_LmFrameShapes::borderBandWidth()
{
    // Pattern 9 at scale 0.5 on a 1000 x 800 picture: a 12-pixel cross-hatched band.
    setPicture(1000, 800, 0.5);
    LmBorder border;
    border.color = QColor(0, 128, 0);
    border.setBorderStyle(eBorderDiagCross);
    // The band is the default width 6 over scale 0.5.
    QCOMPARE(border.bandWidth(), 12.0);
    const QImage image = renderShape(border, QSize(1000, 800));
    const QRgb green = qRgb(0, 128, 0);
    // Each edge pairs the 12-pixel band with a strip just inside it. The strips start 100 pixels
    // from the corners so that the edges do not overlap.
    const struct { QRect band; QRect inside; } edges[] = {
        {QRect(0, 100, 12, 600), QRect(12, 100, 12, 600)},    // left
        {QRect(988, 100, 12, 600), QRect(976, 100, 12, 600)}, // right
        {QRect(100, 0, 800, 12), QRect(100, 12, 800, 12)},    // top
        {QRect(100, 788, 800, 12), QRect(100, 776, 800, 12)}, // bottom
    };
    for (const auto& e : edges) {
        const int n = countPixels(image, e.band, green);
        const int area = e.band.width() * e.band.height();
        // Hatched: a good part coloured, a good part not.
        QVERIFY2(n > area / 8 && n < area * 7 / 8, qPrintable(QString::number(n)));
        QCOMPARE(inked(image, e.inside), 0);
    }
    // Nothing but the border's colour and white.
    QCOMPARE(countPixels(image, image.rect(), green), inked(image, image.rect()));
}

void tst_LmFrameShapes::borderHitAtPatternZero_data()
{
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("hit");
    // At scale 1 the hit band is 6 wide, so 5 pixels in hits and 7 does not.
    QTest::newRow("left, 5 in") << 1.0 << QPointF(5, 400) << true;
    QTest::newRow("left, 7 in") << 1.0 << QPointF(7, 400) << false;
    QTest::newRow("bottom, 5 in") << 1.0 << QPointF(500, 795) << true;
    QTest::newRow("centre") << 1.0 << QPointF(500, 400) << false;
    QTest::newRow("scale 0.5, 11 in") << 0.5 << QPointF(11, 400) << true;
    // At scale 0.5 the band is 12. x = 987 is 13 in from the right edge at 1000, just past it.
    QTest::newRow("scale 0.5, 13 in") << 0.5 << QPointF(987, 400) << false;
}

void tst_LmFrameShapes::borderHitAtPatternZero()
{
    QFETCH(double, screen2img);
    QFETCH(QPointF, p);
    QFETCH(bool, hit);
    setPicture(1000, 800, screen2img);
    LmBorder border;
    // Even at pattern 0, when nothing is painted, the band is still hit.
    QCOMPARE(border.isMoved(p), hit);
}

void tst_LmFrameShapes::selection()
{
    LmSelection sel;
    QCOMPARE(sel.shapeType, int(eShapeSelection));
    QVERIFY(!sel.hasColor && !sel.hasLineStyle && !sel.hasLineWidth && !sel.hasFont);
    QCOMPARE(sel.boundingRect(), QRectF(400, 350, 200, 100));
    QVERIFY(sel.isMoved(QPointF(500, 400)));
    // Handle 5 is the midpoint of the top edge.
    QCOMPARE(sel.isResized(QPointF(500, 350)), 5);
    // Handle 6 is the midpoint of the right edge, so only the right edge moves to 700 and the
    // mouse y is ignored.
    sel.resize(6, QPointF(700, 0));
    QCOMPARE(sel.boundingRect(), QRectF(400, 350, 300, 100));
    QVERIFY(sel.labelStringList().isEmpty());
}

void tst_LmFrameShapes::selectionOutline()
{
    LmSelection sel;
    sel.setPts(boxPoints(QRectF(100, 100, 200, 100)));
    // At window ratio 1 and scale 1 the outline is 1.5 pixels.
    QCOMPARE(LmSelection::outlineWidth(), 1.5);
    const QImage image = renderShape(sel, QSize(400, 300), false, QColor(128, 128, 128));
    // Along the top edge: white gaps between black dashes, 1.5 pixels each.
    int black = 0, white = 0, other = 0;
    for (int x = 110; x < 290; ++x) {
        const QRgb c = image.pixel(x, 100);
        if (c == qRgb(0, 0, 0))
            ++black;
        else if (c == qRgb(255, 255, 255))
            ++white;
        else
            ++other;
    }
    // Counts over the top edge, keeping 10 pixels away from each corner.
    QVERIFY2(black > 40 && white > 40, qPrintable(QStringLiteral("%1 %2").arg(black).arg(white)));
    QCOMPARE(other, 0);
    // A pixel inside and outside the rectangle stays untouched: no fill, thin line.
    QCOMPARE(image.pixel(200, 150), qRgb(128, 128, 128));
    // 3 pixels above and below the top edge stay grey.
    QCOMPARE(image.pixel(200, 97), qRgb(128, 128, 128));
    QCOMPARE(image.pixel(200, 103), qRgb(128, 128, 128));

    // Thicker at a larger window ratio and a smaller scale.
    g_windowRatio = 2.0f;
    setPicture(1000, 800, 0.5);
    // 1.5 times the window ratio 2, over scale 0.5, gives 6.
    QCOMPARE(LmSelection::outlineWidth(), 6.0);
    const QImage thick = renderShape(sel, QSize(400, 300), false, QColor(128, 128, 128));
    bool wide = false;
    for (int x = 110; x < 290 && !wide; ++x)
        wide = thick.pixel(x, 102) != qRgb(128, 128, 128);
    QVERIFY(wide);
}

void tst_LmFrameShapes::pastedPicturePlaced()
{
    LmImageRect shape(bluePicture());
    QCOMPARE(shape.shapeType, int(eShapeImageRect));
    QVERIFY(shape.title.isEmpty());
    QVERIFY(!shape.hasColor && !shape.hasLineStyle && !shape.hasLineWidth && !shape.hasFont);
    // The aspect is height over width: 200 / 400.
    QCOMPARE(shape.aspect, 0.5);
    // The picture keeps its own size, centred on the 1000 x 800 picture: 500 - 200 = 300 and 400 -
    // 100 = 300.
    QCOMPARE(shape.pts, (Points{{300, 300}, {700, 300}, {700, 500}, {300, 500}}));
    QVERIFY(shape.isMoved(QPointF(500, 400)));
    // The same hit tolerance as the pen, between 2.5 and 3.5 pixels outside the box.
    QVERIFY(shape.isMoved(QPointF(297.5, 400)));
    QVERIFY(!shape.isMoved(QPointF(296.5, 400)));
    const QImage image = renderShape(shape, QSize(1000, 800));
    QCOMPARE(image.pixel(305, 305), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(695, 495), qRgb(0, 0, 255));
    QVERIFY(isWhite(image, 295, 400));
}

void tst_LmFrameShapes::pastedPictureAspect_data()
{
    QTest::addColumn<QPointF>("offset"); // mouse relative to the top-left corner
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("100 right, 100 below") << QPointF(100, 100) << QSizeF(100, 50);
    // The height follows the horizontal movement at aspect 0.5, so a mouse 100 below is ignored:
    // width 300 would give 150, but the expected box is 200 x 100 here.
    QTest::newRow("300 right, 100 below") << QPointF(300, 100) << QSizeF(200, 100);
    QTest::newRow("same as the picture") << QPointF(400, 200) << QSizeF(400, 200);
}

void tst_LmFrameShapes::pastedPictureAspect()
{
    QFETCH(QPointF, offset);
    QFETCH(QSizeF, size);
    LmImageRect shape(bluePicture());
    shape.resize(2, QPointF(300, 300) + offset);
    QCOMPARE(shape.boundingRect(), QRectF(QPointF(300, 300), size));
    // Handle 2 keeps the top-left corner fixed.
    QCOMPARE(shape.pts.at(0), QPointF(300, 300));
}

void tst_LmFrameShapes::pastedPictureNoHorizontalMovement()
{
    LmImageRect shape(bluePicture());
    // Straight below the opposite corner, then onto it: no division by zero.
    shape.resize(2, QPointF(300, 450));
    QVERIFY(allFinite(shape.pts));
    // Zero horizontal movement collapses the box to 0 x 0 at the fixed corner.
    QCOMPARE(shape.boundingRect(), QRectF(300, 300, 0, 0));
    shape.resize(2, QPointF(300, 300));
    QVERIFY(allFinite(shape.pts));
    // It grows again from there.
    shape.resize(2, QPointF(500, 400));
    QCOMPARE(shape.boundingRect(), QRectF(300, 300, 200, 100));
}

void tst_LmFrameShapes::pastedPictureFlipNotMirrored()
{
    QImage picture = bluePicture();
    QPainter(&picture).fillRect(0, 0, 200, 200, Qt::red); // left half red
    LmImageRect shape(picture);
    // Dragging the bottom-right handle past the fixed top-left corner puts the box on the other
    // side of it instead of refusing.
    shape.resize(2, QPointF(100, 200)); // across the top-left corner
    const QRectF box = shape.boundingRect();
    // Width 300 - 100 = 200, and height 200 x 0.5 = 100 above y = 300.
    QCOMPARE(box, QRectF(100, 200, 200, 100));
    const QImage image = renderShape(shape, QSize(1000, 800));
    QCOMPARE(image.pixel(110, 250), qRgb(255, 0, 0));
    // The red half is still on the left, so the picture is drawn the right way round and not
    // mirrored.
    QCOMPARE(image.pixel(290, 250), qRgb(0, 0, 255));
}

void tst_LmFrameShapes::pastedPictureNull()
{
    LmImageRect shape{QImage()};
    QVERIFY(shape.pts.isEmpty());
    // A null picture gives no points, an aspect of 1 and no hits.
    QCOMPARE(shape.aspect, 1.0);
    QVERIFY(!shape.isMoved(QPointF(500, 400)));
    shape.resize(2, QPointF(10, 10));
    // Resizing a shape with no points does nothing.
    QVERIFY(shape.pts.isEmpty());
    QCOMPARE(inked(renderShape(shape, QSize(100, 100)), QRect(0, 0, 100, 100)), 0);
    QImage picture(10, 20, QImage::Format_RGB32);
    shape.setImage(picture);
    // A 10 x 20 picture gives 20 / 10 = 2, and the shape now has its four corner points.
    QCOMPARE(shape.aspect, 2.0);
    shape.setImage(QImage());
    // A null picture afterwards keeps the aspect and the points from before.
    QCOMPARE(shape.aspect, 2.0);
    QCOMPARE(shape.pts.size(), 4);
}

QTEST_MAIN(tst_LmFrameShapes)
#include "tst_lmframeshapes.moc"
