/*
 * Tests the cover tile. An LmCoverItem view owns a scene and one cover object, which paints a card
 * with a picture and a caption band. The cover scales between 0.92 at rest and 1.0 when hovered,
 * through a property animation, and the view reports presses through coverClicked with its tag.
 * The helpers send enter and leave events, find the cover's running animation and compare colours
 * loosely. A 1080-square blue picture is saved once into a temporary directory and reused by every
 * tile.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmcoveritem.h"
#include "widgets/lmcoverobject.h"
#include "widgettesthelpers.h"

#include <QGraphicsScene>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using WidgetTest::enter;
using WidgetTest::leave;
using WidgetTest::near;
using WidgetTest::runningAnimation;

namespace {
// Expected colours: the hovered border, the resting border and separator, and the card fill.
const QColor kTeal(3, 161, 169);
const QColor kOrange(249, 173, 46);
const QColor kCard(248, 206, 129);
} // namespace

class tst_LmCoverItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void layoutOfTile();
    void hoverBorderColour();
    void repeatedEnterStartsNothing();
    void leaveDuringGrowthJumps();
    void pressDuringAnimation_data();
    void pressDuringAnimation();
    void sameScaleNoRepaint();
    void missingPicture();

private:
    QTemporaryDir dir;
    QString squarePicture;
};

void tst_LmCoverItem::initTestCase()
{
    LmFont::instance().initFonts();
    QVERIFY(dir.isValid());
    squarePicture = dir.filePath(QStringLiteral("square.png"));
    QImage picture(1080, 1080, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    QVERIFY(picture.save(squarePicture));
}

void tst_LmCoverItem::construction()
{
    LmCoverItem item(QSize(360, 540), QStringLiteral("Dry"), squarePicture, nullptr);
    QCOMPARE(item.size(), QSize(360, 540));
    QCOMPARE(item.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(item.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(item.viewportUpdateMode(), QGraphicsView::BoundingRectViewportUpdate);
    QVERIFY(item.cover);
    QCOMPARE(item.cover->scene(), item.scene());
    QCOMPARE(item.scene()->parent(), &item);
    QCOMPARE(item.cover->boundingRect(), QRectF(0, 0, 360, 540));
    // A resting tile is drawn at 0.92 of its size.
    QCOMPARE(item.cover->scale, 0.92);
    QVERIFY(!item.cover->hovered);
    // The item's own transform scale is untouched; the property is the tile's.
    QCOMPARE(item.cover->QGraphicsItem::scale(), 1.0);
    QCOMPARE(item.cover->property("scale").toDouble(), 0.92);
    QCOMPARE(item.cover->font.pixelSize(), 24);
}

void tst_LmCoverItem::layoutOfTile()
{
    LmCoverItem item(QSize(360, 540), QStringLiteral("Dry"), squarePicture, nullptr);
    item.cover->setScaleValue(1.0);
    const QImage shot = item.grab().toImage();
    // Rectangles are relative to the tile's centre.
    QCOMPARE(item.cover->pictureRect, QRectF(-165, -201, 330, 330));
    // The caption band is the bottom 72 rows, starting at 270 - 72 = 198 from the centre.
    QCOMPARE(item.cover->textRect, QRectF(-180, 198, 360, 72));
    QVERIFY(near(shot.pixelColor(180, 234), QColor(0, 0, 200)));   // the picture
    QVERIFY(near(shot.pixelColor(180, 40), kCard));               // above the centred picture
    QVERIFY(near(shot.pixelColor(100, 468), kOrange));            // separator, 72 above the bottom
    QVERIFY(near(shot.pixelColor(1, 270), kOrange));              // card border
    QVERIFY(near(shot.pixelColor(8, 468), kCard));                // separator stops 15 in
}

void tst_LmCoverItem::hoverBorderColour()
{
    LmCoverItem item(QSize(360, 540), QStringLiteral("Wet"), squarePicture, nullptr);
    // At 0.92 the 360-wide card spans 331.2 pixels starting at x = 14.4, so column 15 lies on its
    // resting border.
    QVERIFY(near(item.grab().toImage().pixelColor(15, 270), kOrange));

    enter(&item);
    QVERIFY(item.cover->hovered);
    QPropertyAnimation* grow = runningAnimation(item.cover);
    QVERIFY(grow);
    QCOMPARE(grow->duration(), 160);
    QCOMPARE(grow->easingCurve().type(), QEasingCurve::OutQuad);
    QCOMPARE(grow->startValue().toDouble(), 0.92);
    QCOMPARE(grow->endValue().toDouble(), 1.0);
    // The colour switches at once, before the tile has grown.
    grow->setCurrentTime(0);
    QCOMPARE(item.cover->scale, 0.92);
    QVERIFY(near(item.grab().toImage().pixelColor(15, 270), kTeal));

    QTRY_COMPARE(item.cover->scale, 1.0);
    // Fully grown, the border reaches the tile's outer edge at column 1.
    QVERIFY(near(item.grab().toImage().pixelColor(1, 270), kTeal));

    leave(&item);
    QVERIFY(!item.cover->hovered);
    QTRY_COMPARE(item.cover->scale, 0.92);
    const QImage rest = item.grab().toImage();
    QVERIFY(near(rest.pixelColor(15, 270), kOrange));
    // After shrinking back, column 1 lies outside the card again.
    QVERIFY(!near(rest.pixelColor(1, 270), kTeal));
}

void tst_LmCoverItem::repeatedEnterStartsNothing()
{
    LmCoverItem item(QSize(200, 300), QString(), squarePicture, nullptr);
    enter(&item);
    QPropertyAnimation* first = runningAnimation(item.cover);
    QVERIFY(first);
    enter(&item);
    enter(&item);
    // Entering a tile that is already hovered must neither restart the animation nor add a new
    // one.
    QCOMPARE(runningAnimation(item.cover), first);
    QCOMPARE(item.cover->findChildren<QPropertyAnimation*>().size(), 1);
}

void tst_LmCoverItem::leaveDuringGrowthJumps()
{
    LmCoverItem item(QSize(200, 300), QString(), squarePicture, nullptr);
    enter(&item);
    QPointer<QPropertyAnimation> grow = runningAnimation(item.cover);
    QVERIFY(grow);
    grow->setCurrentTime(80);
    // Halfway through the 160 ms growth, the scale lies strictly between its two ends.
    QVERIFY(item.cover->scale > 0.92 && item.cover->scale < 1.0);

    leave(&item);
    // The new animation stopped the growth and starts from its fixed value.
    QVERIFY(!grow || grow->state() == QAbstractAnimation::Stopped);
    QCOMPARE(item.cover->scale, 1.0);
    QPropertyAnimation* shrink = runningAnimation(item.cover);
    QVERIFY(shrink);
    QCOMPARE(shrink->endValue().toDouble(), 0.92);
    // The stopped growth animation is deleted afterwards, which clears the QPointer.
    QTRY_VERIFY(!grow);
}

void tst_LmCoverItem::pressDuringAnimation_data()
{
    QTest::addColumn<int>("button");
    // Each mouse button counts as a click.
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void tst_LmCoverItem::pressDuringAnimation()
{
    QFETCH(int, button);
    LmCoverItem item(QSize(200, 300), QStringLiteral("Stained"), squarePicture, nullptr);
    item.tag = 2;
    QSignalSpy clicked(&item, &LmCoverItem::coverClicked);
    enter(&item);
    QVERIFY(runningAnimation(item.cover));
    // Presses at the centre of the 200 by 300 view.
    QTest::mousePress(item.viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(100, 150));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
    QVERIFY(runningAnimation(item.cover)); // the press does not disturb the growth
}

void tst_LmCoverItem::sameScaleNoRepaint()
{
    LmCoverItem item(QSize(200, 300), QString(), QString(), nullptr);
    QSignalSpy changed(item.scene(), &QGraphicsScene::changed);
    QCoreApplication::processEvents();
    // Drops the changes from the first paint, so only the property writes below are counted.
    changed.clear();

    // Writing the scale the cover already has must not repaint.
    item.cover->setProperty("scale", 0.92);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);

    item.cover->setProperty("scale", 0.5);
    QCOMPARE(item.cover->scale, 0.5);
    QTRY_VERIFY(changed.count() > 0);
}

void tst_LmCoverItem::missingPicture()
{
    LmCoverItem item(QSize(120, 60), QString(), dir.filePath(QStringLiteral("none.png")), nullptr);
    // The file does not exist, so the picture is null; painting must still fill the card and leave
    // both rects empty.
    QVERIFY(item.cover->picture.isNull());
    const QImage shot = item.grab().toImage();
    QVERIFY(item.cover->pictureRect.isEmpty());
    QVERIFY(item.cover->textRect.isEmpty());
    QVERIFY(near(shot.pixelColor(60, 5), kCard));

    // A tile smaller than its caption band has no picture area: nothing is fitted.
    LmCoverItem tiny(QSize(40, 40), QStringLiteral("x"), squarePicture, nullptr);
    // As in layoutOfTile, the rect is checked after a paint.
    tiny.grab();
    QVERIFY(tiny.cover->pictureRect.isEmpty());
}

QTEST_MAIN(tst_LmCoverItem)
#include "tst_lmcoveritem.moc"
