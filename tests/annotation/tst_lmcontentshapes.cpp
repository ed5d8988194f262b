/*
 * Checks the text box, freehand pen stroke and sticker shapes: their defaults, hit testing,
 * moving, resizing and what they paint. Each test builds a shape directly or through the shape
 * factory. It then draws the shape with renderShape from the shared helpers and counts inked
 * pixels in chosen rectangles. init resets the picture to 1000 x 800 at scale 1.0 before every
 * test, so default boxes such as the text's 400,350 200 x 100 sit centred on it; the two pen
 * painting tests set a smaller picture of their own. initTestCase loads the fonts the text shape
 * draws with and checks that the test sticker resource is present.
 */
#include "annotation/lmpen.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmstamp.h"
#include "annotation/lmtext.h"
#include "annotation/shapeproperty.h"
#include "core/lmfont.h"
#include "shapetesthelpers.h"

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Resource picture for the sticker tests; stickerDrawn expects it to paint a blue square that
// fills the 100 x 100 sticker box.
const QString kTestSticker = QStringLiteral(":/images/main/measure/stamp/zz_tst_square.svg");

} // namespace

class tst_LmContentShapes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void newText();
    void placeholderShownAndHidden();
    void textElided();
    void textHitWhileEditing_data();
    void textHitWhileEditing();
    void textMoveWhileEditing();
    void penBoxFromPoints();
    void penHandles();
    void penScaling_data();
    void penScaling();
    void penPainted();
    void penDashRestartsPerSample();
    void stickerDrawn();
    void stickerRefusesFiles();
    void stickerNeverFlips_data();
    void stickerNeverFlips();
};

void tst_LmContentShapes::initTestCase()
{
    // Done once for the run, because the placeholder and elision tests measure drawn glyphs and so
    // need the fonts in place.
    LmFont::instance().initFonts();
    // A failure in initTestCase skips every test, so a missing resource stops the run here instead
    // of failing each sticker test separately.
    QVERIFY(QFile::exists(kTestSticker));
}

void tst_LmContentShapes::init()
{
    // Each test starts from the same 1000 x 800 picture at screen2img 1.0, because tests such as
    // penPainted change it.
    setPicture(1000, 800, 1.0);
}

void tst_LmContentShapes::newText()
{
    LmText text;
    QCOMPARE(text.shapeType, int(eShapeText));
    // The default box is 200 x 100 centred on the 1000 x 800 picture: 500 - 100 = 400 and 400 - 50
    // = 350.
    QCOMPARE(text.boundingRect(), QRectF(400, 350, 200, 100));
    QVERIFY(text.hasColor && !text.hasLineStyle && !text.hasLineWidth && text.hasFont);
    QCOMPARE(text.fontFamily, 13);
    QCOMPARE(text.fontSize, 12);
    QVERIFY(text.text.isEmpty());
    QVERIFY(!text.editing);
    QVERIFY(text.labelStringList().isEmpty());
    // The text area is the box inset by 3 on each side: 400 + 3, 350 + 3, 200 - 6, 100 - 6.
    QCOMPARE(text.textArea(), QRectF(403, 353, 194, 94));
    QVERIFY(text.canEdit(QPointF(500, 400)));
    QVERIFY(!text.canEdit(QPointF(401, 400))); // on the frame, outside the text area
    text.editing = true;
    // While editing, a click in the middle no longer starts an edit, even inside the text area.
    QVERIFY(!text.canEdit(QPointF(500, 400)));
}

void tst_LmContentShapes::placeholderShownAndHidden()
{
    LmText text;
    text.fontSize = 16;
    text.color = QColor(0, 0, 255);
    // The placeholder stands at the top of the text area, centred.
    const QRect top(420, 353, 160, 40);
    // A strip in the lower part of the text area, below where the placeholder stands.
    const QRect bottom(405, 420, 190, 25);
    const QImage shown = renderShape(text, QSize(1000, 800), true);
    // With empty text and no editing, the placeholder is drawn into the top strip.
    QVERIFY(inked(shown, top) > 50);
    QCOMPARE(inked(shown, bottom), 0);
    // The 10-pixel strip at the left of the text area stays blank, so the placeholder is centred
    // and not aligned to the left.
    QCOMPARE(inked(shown, QRect(405, 353, 10, 40)), 0); // centred, not flush left
    // Looks for one fully blue, mostly red-free pixel, which shows the placeholder takes the
    // shape's colour set above.
    bool blue = false;
    for (int x = top.left(); x <= top.right() && !blue; ++x)
        for (int y = top.top(); y <= top.bottom() && !blue; ++y)
            blue = qBlue(shown.pixel(x, y)) == 255 && qRed(shown.pixel(x, y)) < 200;
    QVERIFY(blue);

    text.editing = true;
    text.selected = true;
    const QImage editing = renderShape(text, QSize(1000, 800), true);
    // Once editing and selected, the placeholder is hidden.
    QCOMPARE(inked(editing, top), 0);

    text.editing = false;
    text.text = QStringLiteral("W");
    const QImage one = renderShape(text, QSize(1000, 800), true);
    QVERIFY(inked(one, top) > 0);
    // A single W inks less than the placeholder, so real text replaces the placeholder and is not
    // drawn on top of it.
    QVERIFY(inked(one, top) < inked(shown, top));
}

void tst_LmContentShapes::textElided()
{
    LmText text;
    text.fontSize = 30;
    // 200 M's at size 30 are far wider than the 194-pixel text area, so the text must be cut.
    text.text = QString(200, QLatin1Char('M'));
    const QImage image = renderShape(text, QSize(1000, 800), true);
    // Never drawn beyond the text area.
    QCOMPARE(inked(image, QRect(300, 340, 100, 120)), 0);
    // The mirror strip to the right, starting at the box's right edge at x = 600.
    QCOMPARE(inked(image, QRect(600, 340, 100, 120)), 0);
    // The first 60 rows of the text area still get ink.
    QVERIFY(inked(image, QRect(403, 353, 194, 60)) > 0);
}

void tst_LmContentShapes::textHitWhileEditing_data()
{
    // Rows give a point and whether isMoved picks the default text box there when not editing and
    // when editing.
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("notEditing");
    QTest::addColumn<bool>("editing");
    QTest::newRow("middle") << QPointF(500, 400) << true << false;
    QTest::newRow("top edge") << QPointF(500, 350) << true << true;
    QTest::newRow("left edge") << QPointF(401, 420) << true << true;
    // While editing, the inner part of the box belongs to the text, so only a band near the frame
    // still moves the shape.
    QTest::newRow("20 inside the right edge") << QPointF(580, 400) << true << false;
    // The box edge is at x = 600, so a hit tolerance reaches 2 pixels outside it.
    QTest::newRow("2 outside the right edge") << QPointF(602, 400) << true << true;
    QTest::newRow("far") << QPointF(100, 100) << false << false;
}

void tst_LmContentShapes::textHitWhileEditing()
{
    QFETCH(QPointF, p);
    QFETCH(bool, notEditing);
    QFETCH(bool, editing);
    LmText text;
    // isMoved is asked on a fresh box first and then on the same box with editing set.
    QCOMPARE(text.isMoved(p), notEditing);
    text.editing = true;
    QCOMPARE(text.isMoved(p), editing);
}

void tst_LmContentShapes::textMoveWhileEditing()
{
    LmText text;
    const Points before = text.pts;
    text.editing = true;
    text.move(QPointF(10, 10));
    // A move while editing is ignored and every point is unchanged.
    QCOMPARE(text.pts, before);
    text.editing = false;
    text.move(QPointF(10, 10));
    // Not editing, the move offsets the points, and the first point is the top-left corner:
    // 400,350 + 10,10.
    QCOMPARE(text.pts.at(0), QPointF(410, 360));
}

void tst_LmContentShapes::penBoxFromPoints()
{
    LmPen pen;
    QCOMPARE(pen.shapeType, int(eShapePen));
    QVERIFY(pen.pts.isEmpty());
    // An empty stroke has no box, so there is no handle (-1) and no hit.
    QCOMPARE(pen.isResized(QPointF(0, 0)), -1);
    QVERIFY(!pen.isMoved(QPointF(0, 0)));
    pen.appendPt(QPointF(10, 20));
    pen.appendPt(QPointF(110, 70));
    pen.appendPt(QPointF(60, 40));
    // Points added with appendPt are read after a paint here. The box spans the minimum and
    // maximum of the three points: x 10 to 110, y 20 to 70.
    renderShape(pen, QSize(200, 100));
    QCOMPARE(pen.boundingRect(), QRectF(10, 20, 100, 50));

    // After an undo-style setPts, and for a stroke read from a file that was never
    // painted, the box follows the points at once.
    pen.setPts({QPointF(300, 300), QPointF(340, 360)});
    QCOMPARE(pen.boundingRect(), QRectF(300, 300, 40, 60));
    LmPen stored;
    stored.setPts({QPointF(5, 5), QPointF(25, 15)});
    QCOMPARE(stored.boundingRect(), QRectF(5, 5, 20, 10));
    QVERIFY(stored.isMoved(QPointF(15, 10)));
    // Handle 2 is the bottom-right corner, which sits on the last point 25,15.
    QCOMPARE(stored.isResized(QPointF(25, 15)), 2);
}

void tst_LmContentShapes::penHandles()
{
    LmPen pen;
    pen.setPts({QPointF(100, 100), QPointF(200, 150)});
    // Handles run 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, each found one pixel
    // inside its corner.
    QCOMPARE(pen.isResized(QPointF(101, 101)), 0);
    QCOMPARE(pen.isResized(QPointF(199, 101)), 1);
    QCOMPARE(pen.isResized(QPointF(199, 149)), 2);
    QCOMPARE(pen.isResized(QPointF(101, 149)), 3);
    QCOMPARE(pen.isResized(QPointF(150, 125)), -1);
    // The whole box grown by the tolerance picks the stroke, not only the ink.
    QVERIFY(pen.isMoved(QPointF(190, 105)));
    // 2.5 pixels left of the box still hits and 3.5 does not, so the tolerance lies between the
    // two.
    QVERIFY(pen.isMoved(QPointF(97.5, 100)));
    QVERIFY(!pen.isMoved(QPointF(96.5, 100)));
    // Overlapping corners of a tiny stroke: top-left, then top-right, bottom-left.
    pen.setPts({QPointF(100, 100), QPointF(104, 104)});
    // On a 4 x 4 box every corner zone covers the centre, and handle 0 wins.
    QCOMPARE(pen.isResized(QPointF(102, 102)), 0);
}

void tst_LmContentShapes::penScaling_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<Points>("expected");
    // The stroke's box runs from 100 to 200 on both axes. Each row drags one corner handle while
    // the opposite corner stays fixed.
    const Points stroke{{100, 100}, {200, 150}, {150, 200}};
    // Width 100 becomes 50, a factor of 0.5 on x from the left edge: 200,150 becomes 150,150 and
    // 150,200 becomes 125,200.
    QTest::newRow("bottom-right to half width") << stroke << 2 << QPointF(150, 200)
                                                << Points{{100, 100}, {150, 150}, {125, 200}};
    // A mouse past the fixed opposite corner on either axis leaves the stroke unchanged instead of
    // flipping it.
    QTest::newRow("bottom-right left of the box") << stroke << 2 << QPointF(90, 250) << stroke;
    QTest::newRow("bottom-right above the box") << stroke << 2 << QPointF(300, 99) << stroke;
    // The fixed corner is 200,200 and the width grows from 100 to 200, a factor of 2: 100,100 goes
    // to 0,0 and 200,150 goes to 200,100.
    QTest::newRow("top-left doubles") << stroke << 0 << QPointF(0, 0)
                                      << Points{{0, 0}, {200, 100}, {100, 200}};
    // The fixed corner is 100,200. x scales by (300 - 100) / 100 = 2 and y by (200 - 150) / 100 =
    // 0.5, so 200,150 becomes 300,175.
    QTest::newRow("top-right") << stroke << 1 << QPointF(300, 150)
                               << Points{{100, 150}, {300, 175}, {200, 200}};
    QTest::newRow("bottom-left") << stroke << 3 << QPointF(150, 300)
                                 << Points{{150, 100}, {200, 200}, {175, 300}};
    // Only handles 0 to 3 scale. Any other index leaves the points as they were.
    QTest::newRow("index 4") << stroke << 4 << QPointF(0, 0) << stroke;
    // A box of zero width or height never divides by zero: that axis keeps its values.
    QTest::newRow("horizontal, x scales") << Points{{100, 100}, {200, 100}} << 2
                                          << QPointF(150, 180) << Points{{100, 100}, {150, 100}};
    // With zero height the above-the-box check does not stop the drag: x still doubles to 300 and
    // y stays at 100.
    QTest::newRow("horizontal, mouse above") << Points{{100, 100}, {200, 100}} << 2
                                             << QPointF(300, 50) << Points{{100, 100}, {300, 100}};
    QTest::newRow("vertical, y scales") << Points{{50, 100}, {50, 200}} << 0 << QPointF(80, 0)
                                        << Points{{50, 0}, {50, 200}};
    // One point, or points that are all equal, give a box of no size, and nothing moves.
    QTest::newRow("one point") << Points{{50, 50}} << 2 << QPointF(80, 90) << Points{{50, 50}};
    QTest::newRow("all samples equal") << Points{{50, 50}, {50, 50}} << 1 << QPointF(10, 10)
                                       << Points{{50, 50}, {50, 50}};
    // So thin that mouse distance over width overflows: the points must stay finite.
    QTest::newRow("subnormal width") << Points{{0, 0}, {5e-324, 10}} << 2 << QPointF(100, 20)
                                     << Points{{0, 0}, {100, 20}};
}

void tst_LmContentShapes::penScaling()
{
    QFETCH(Points, points);
    QFETCH(int, handle);
    QFETCH(QPointF, mouse);
    QFETCH(Points, expected);
    LmPen pen;
    pen.setPts(points);
    pen.resize(handle, mouse);
    // Checked before the compare, so an infinite or NaN point is reported as such and not as a
    // plain mismatch.
    QVERIFY(allFinite(pen.pts));
    QCOMPARE(pen.pts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(near(pen.pts.at(i), expected.at(i)), qPrintable(QString::number(i)));
}

void tst_LmContentShapes::penPainted()
{
    setPicture(200, 100, 1.0);
    LmPen pen;
    pen.lineWidth = 4;
    pen.appendPt(QPointF(20, 50));
    // A single sample paints nothing.
    QCOMPARE(inked(renderShape(pen, QSize(200, 100)), QRect(0, 0, 200, 100)), 0);
    pen.appendPt(QPointF(100, 50));
    pen.appendPt(QPointF(100, 90));
    const QImage image = renderShape(pen, QSize(200, 100));
    // 60,50 lies on the first segment and 100,70 on the second.
    QVERIFY(!isWhite(image, 60, 50));
    QVERIFY(!isWhite(image, 100, 70));
    // 60,70 is away from both segments, so the two segments are not joined across the corner.
    QVERIFY(isWhite(image, 60, 70));
    QCOMPARE(pen.path.elementCount(), 5); // move, line, move, line, move
}

void tst_LmContentShapes::penDashRestartsPerSample()
{
    // Sampled every pixel, a dashed stroke restarts its pattern at each sample and so
    // shows no gaps, unlike one dashed line over the same length.
    setPicture(200, 100, 1.0);
    LmPen pen;
    pen.lineStyle = eLineDashed;
    pen.lineWidth = 2;
    for (int x = 20; x <= 180; ++x)
        pen.appendPt(QPointF(x, 50));
    // 161 samples, one per pixel from x 20 to 180.
    const QImage stroke = renderShape(pen, QSize(200, 100));
    LmPen straight;
    straight.lineStyle = eLineDashed;
    straight.lineWidth = 2;
    straight.setPts({QPointF(20, 50), QPointF(180, 50)});
    const QImage line = renderShape(straight, QSize(200, 100));
    int strokeGaps = 0, lineGaps = 0;
    // Skips 2 pixels at each end. A column counts as a gap only when both rows covered by the
    // 2-pixel line are white.
    for (int x = 22; x < 178; ++x) {
        strokeGaps += isWhite(stroke, x, 49) && isWhite(stroke, x, 50);
        lineGaps += isWhite(line, x, 49) && isWhite(line, x, 50);
    }
    QCOMPARE(strokeGaps, 0);
    // The one long dashed line shows more than 30 gap columns over the same stretch.
    QVERIFY(lineGaps > 30);
}

void tst_LmContentShapes::stickerDrawn()
{
    ShapeProperty prop;
    prop.path = kTestSticker;
    std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeStamp, &prop));
    // The factory is given eShapeStamp here, and the test reads the stamp's renderer through this
    // cast.
    auto* sticker = static_cast<LmStamp*>(shape.get());
    QVERIFY(sticker->renderer->isValid());
    QVERIFY(!sticker->hasColor && !sticker->hasLineStyle && !sticker->hasLineWidth);
    // The sticker box is 100 x 100, centred on the picture like the other default boxes.
    QCOMPARE(sticker->boundingRect(), QRectF(450, 350, 100, 100));
    const QImage image = renderShape(*sticker, QSize(1000, 800));
    QCOMPARE(image.pixel(500, 400), qRgb(0, 0, 255));
    // 5 pixels inside the bottom-left corner is still blue, so the picture fills the whole box.
    QCOMPARE(image.pixel(455, 445), qRgb(0, 0, 255));
    QVERIFY(isWhite(image, 445, 400));
    // 5 pixels outside the left and right edges stay white.
    QVERIFY(isWhite(image, 555, 400));
}

void tst_LmContentShapes::stickerRefusesFiles()
{
    // A valid SVG on disk is not a sticker picture: stored shapes name only resources.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("square.svg"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
              "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    out.close();
    QVERIFY(QSvgRenderer(file).isValid());

    const QString subFolder = QStringLiteral(":/images/main/measure/stamp/sub/zz_tst_square.svg");
    // The sub-folder resource is a valid SVG, yet it is still refused below.
    QVERIFY(QSvgRenderer(subFolder).isValid());
    // Refused are a file on disk, a path that climbs out of the folder with .., the folder itself,
    // an empty path, a qrc-prefixed spelling of a good path and a sub-folder.
    const QStringList refused{file, QStringLiteral(":/images/main/measure/stamp/../stamp2/x.svg"),
                              QStringLiteral(":/images/main/measure/stamp/"), QString(),
                              QStringLiteral("qrc") + kTestSticker, subFolder};
    for (const QString& path : refused) {
        LmStamp sticker;
        sticker.setImage(path);
        // The refused path is still kept in text, so the shape keeps the name it was given.
        QCOMPARE(sticker.text, path);
        QVERIFY2(!sticker.renderer->isValid(), qPrintable(path));
        // Nothing is drawn, yet the empty sticker is still hit at the centre of its default box.
        QCOMPARE(inked(renderShape(sticker, QSize(1000, 800)), QRect(440, 340, 120, 120)), 0);
        QVERIFY(sticker.isMoved(QPointF(500, 400)));
        // Selected, it still shows its handles and frame (light on black).
        sticker.selected = true;
        const QImage marked = renderShape(sticker, QSize(1000, 800), false, Qt::black);
        // 3 pixels above the top edge, the frame or handles light up the black background.
        QVERIFY(!isBlack(marked, 450, 347));
    }
    // Loading a sticker again after a refused path works.
    LmStamp sticker;
    sticker.setImage(file);
    // A refused path leaves no state behind that would block a later good one.
    sticker.setImage(kTestSticker);
    QVERIFY(sticker.renderer->isValid());
}

void tst_LmContentShapes::stickerNeverFlips_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<QRectF>("box");
    // The default sticker box. Every refusing row expects it unchanged.
    const QRectF start(450, 350, 100, 100);
    // The mouse y of 300 is above the fixed top edge at 350, so the drag is refused and the box
    // stays as it was.
    QTest::newRow("bottom-right above the top-left") << 2 << QPointF(500, 300) << start;
    QTest::newRow("bottom-right left of the top-left") << 2 << QPointF(400, 420) << start;
    // Onto the fixed corner would give zero size, which is refused too.
    QTest::newRow("bottom-right onto the top-left") << 2 << QPointF(450, 350) << start;
    QTest::newRow("top-left past the bottom-right") << 0 << QPointF(600, 500) << start;
    QTest::newRow("top-right past") << 1 << QPointF(440, 300) << start;
    QTest::newRow("bottom-left past") << 3 << QPointF(500, 340) << start;
    // dx 110 and dy 250 from the fixed top-left: the square takes the smaller side, 110.
    QTest::newRow("bottom-right grows square") << 2 << QPointF(560, 600)
                                               << QRectF(450, 350, 110, 110);
    // The fixed corner is 550,450 and the mouse is at 500,320, so dx is 50 and dy 130. The square
    // takes 50 and its top-left moves to 500,400.
    QTest::newRow("top-left shrinks square") << 0 << QPointF(500, 520 - 200)
                                             << QRectF(500, 400, 50, 50);
}

void tst_LmContentShapes::stickerNeverFlips()
{
    QFETCH(int, handle);
    QFETCH(QPointF, mouse);
    QFETCH(QRectF, box);
    LmStamp sticker;
    sticker.resize(handle, mouse);
    QCOMPARE(sticker.boundingRect(), box);
    // Points 0 and 2 are the top-left and bottom-right corners, and they keep that order after any
    // drag.
    QVERIFY(sticker.pts.at(0).x() <= sticker.pts.at(2).x());
    QVERIFY(sticker.pts.at(0).y() <= sticker.pts.at(2).y());
}

QTEST_MAIN(tst_LmContentShapes)
#include "tst_lmcontentshapes.moc"
