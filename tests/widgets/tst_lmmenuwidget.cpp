/*
 * Tests the main menu: LmMenuWidget builds five LmMenuItem tiles, and each tile draws through an
 * LmMenuObject holding its colour, caption, scale and measured rectangles. The tests check the
 * tiles' tags, colours and two-row layout, and that a press with any button selects a tile. They
 * check how a tile is painted at its resting scale of 0.92 and at full size, how far the caption
 * box reaches, and that the hover grow and shrink animations stop each other. Two caption strings
 * are put into the shared MapLoader once and cleared at the end.
 */
#include "app/lmpagefactory.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuobject.h"
#include "widgets/lmmenuwidget.h"
#include "widgettesthelpers.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

using WidgetTest::enter;
using WidgetTest::leave;
using WidgetTest::near;
using WidgetTest::runningAnimation;

class tst_LmMenuWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesInSectionOrder();
    void pressSelects_data();
    void pressSelects();
    void tilePaint();
    void captionBoxCapped();
    void animationsStopEachOther();
};

void tst_LmMenuWidget::initTestCase()
{
    LmFont::instance().initFonts();
    // Known translations are inserted so that the camera and samples captions have fixed text to
    // check.
    MapLoader::instance().insert(QStringLiteral("id_camera"), QStringLiteral("Camera"), false);
    MapLoader::instance().insert(QStringLiteral("id_sample"), QStringLiteral("Samples"), false);
}

void tst_LmMenuWidget::cleanupTestCase()
{
    MapLoader::instance().clear();
}

void tst_LmMenuWidget::tilesInSectionOrder()
{
    LmMenuWidget menu(nullptr);
    const QList<LmMenuItem*> tiles = menu.findChildren<LmMenuItem*>();
    QCOMPARE(tiles.size(), 5);
    for (int i = 0; i < tiles.size(); ++i) {
        // A tile's tag equals its place among the children, and its colour comes from accentColor
        // for that tag.
        QCOMPARE(tiles.at(i)->tag, i);
        QCOMPARE(tiles.at(i)->size(), QSize(360, 360));
        QCOMPARE(tiles.at(i)->menuObject->color, LmPageFactory::accentColor(i));
        QCOMPARE(tiles.at(i)->menuObject->size, QSize(360, 360));
        // 0.92 is the resting scale; the hover animation raises it to 1.0.
        QCOMPARE(tiles.at(i)->menuObject->scale, 0.92);
    }
    // Capitals on the tiles.
    QCOMPARE(tiles.at(2)->menuObject->caption, QStringLiteral("CAMERA"));
    QCOMPARE(tiles.at(3)->menuObject->caption, QStringLiteral("SAMPLES"));

    // Two centred rows: three tiles above, two below.
    menu.resize(1860, 960);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(tiles.at(0)->y(), tiles.at(2)->y());
    QCOMPARE(tiles.at(3)->y(), tiles.at(4)->y());
    // The row and column pitch of 390 is the 360 tile plus a gap of 30.
    QCOMPARE(tiles.at(3)->y() - tiles.at(0)->y(), 390);
    QCOMPARE(tiles.at(1)->x() - tiles.at(0)->x(), 390);
    // The top row is centred: the left gap x0 equals the right gap 1859 - right, so the two sum to
    // 1859.
    QCOMPARE(tiles.at(0)->x() + tiles.at(2)->geometry().right(), 1859);
}

void tst_LmMenuWidget::pressSelects_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("button");
    QTest::newRow("microscope, left") << 0 << int(Qt::LeftButton);
    QTest::newRow("camera, right") << 2 << int(Qt::RightButton);
    QTest::newRow("library, middle") << 4 << int(Qt::MiddleButton);
}

void tst_LmMenuWidget::pressSelects()
{
    QFETCH(int, tile);
    QFETCH(int, button);
    LmMenuWidget menu(nullptr);
    QSignalSpy selected(&menu, &LmMenuWidget::menuItemSelected);
    LmMenuItem* item = menu.findChildren<LmMenuItem*>().at(tile);
    // On press, before any release.
    QTest::mousePress(item->viewport(), Qt::MouseButton(button), Qt::NoModifier, QPoint(180, 180));
    QCOMPARE(selected.count(), 1);
    // The signal carries the tile's tag, which here equals its index.
    QCOMPARE(selected.at(0).at(0).toInt(), tile);
}

void tst_LmMenuWidget::tilePaint()
{
    LmMenuItem item(1, QStringLiteral("SLIDE"), QStringLiteral(":/images/main/none.svg"),
                    QColor(239, 32, 41), nullptr);
    const QImage rest = item.grab().toImage();
    const QColor red(239, 32, 41);
    const QColor shadow(194, 194, 194);
    // At rest everything is drawn at 92 % about the centre.
    QVERIFY(near(rest.pixelColor(180, 200), red));
    QVERIFY(near(rest.pixelColor(340, 200), shadow));    // the shadow's offset strip
    QVERIFY(near(rest.pixelColor(310, 200), Qt::white)); // inner outline
    QVERIFY(!near(rest.pixelColor(350, 200), shadow));
    // captionRect is kept in design units about the tile centre: its top-left sits at the inner
    // outline's corner (-141, -141), and its height is three text lines.
    QCOMPARE(item.menuObject->iconRect, QRectF(45, 45, 90, 90));
    const QRectF box = item.menuObject->captionRect;
    QCOMPARE(box.topLeft(), QPointF(-141, -141));
    QCOMPARE(box.height(), 3.0 * QFontMetrics(item.menuObject->font).height());

    // At full scale the shadow reaches pixel 355 and the red body 348, both past their resting
    // edges.
    item.menuObject->setScaleValue(1.0);
    const QImage full = item.grab().toImage();
    QVERIFY(near(full.pixelColor(355, 200), shadow));
    QVERIFY(near(full.pixelColor(348, 200), red));
}

void tst_LmMenuWidget::captionBoxCapped()
{
    // At rest a design point v of the tile lies at 180 + 0.92 v; the inner outline's
    // top and left sides (v = -141) at pixel 50.
    const auto at = [](qreal x, qreal y) { return QPoint(int(180 + 0.92 * x), int(180 + 0.92 * y)); };
    const QColor orange(249, 173, 46);

    const QString longCaption(60, QLatin1Char('W'));
    LmMenuItem item(0, longCaption, QString(), orange, nullptr);
    QImage shot = item.grab().toImage();
    const QRectF box = item.menuObject->captionRect;
    // However long the text, the box is capped at 85 % of the 282-wide inner outline (from -141 to
    // 141), which is 239.7.
    QCOMPARE(box.width(), 0.85 * 282);
    // The box blanks the outline up to its capped width and height, and no further.
    QVERIFY(near(shot.pixelColor(at(box.right() - 15, -141)), orange));
    QVERIFY(near(shot.pixelColor(at(box.right() + 15, -141)), Qt::white));
    QVERIFY(near(shot.pixelColor(at(-141, box.center().y())), orange));
    QVERIFY(near(shot.pixelColor(at(-141, box.bottom() + 15)), Qt::white));

    // No caption: the box stays empty and is measured again at the next paint; only its
    // outline, a line down the left side, is drawn.
    LmMenuItem bare(0, QString(), QString(), orange, nullptr);
    // This first grab measures the empty caption; the second grab shows that measuring it again
    // still gives a width of 0.
    bare.grab();
    QCOMPARE(bare.menuObject->captionRect.width(), 0.0);
    shot = bare.grab().toImage();
    const QRectF line = bare.menuObject->captionRect;
    QCOMPARE(line.width(), 0.0);
    QCOMPARE(line.height(), 3.0 * QFontMetrics(bare.menuObject->font).height());
    QVERIFY(near(shot.pixelColor(at(-141, line.center().y())), orange));
    QVERIFY(near(shot.pixelColor(at(-141, line.bottom() + 15)), Qt::white));
    // The top side stays white, because a zero-width box blanks none of it.
    QVERIFY(near(shot.pixelColor(at(0, -141)), Qt::white));
}

void tst_LmMenuWidget::animationsStopEachOther()
{
    LmMenuItem item(3, QStringLiteral("SAMPLES"), QString(), QColor(47, 170, 219), nullptr);
    enter(&item);
    // runningAnimation returns the animation currently driving the object; the QPointer notices if
    // that animation deletes itself when it stops.
    QPointer<QPropertyAnimation> grow = runningAnimation(item.menuObject);
    QVERIFY(grow);
    QCOMPARE(grow->duration(), 160);
    QCOMPARE(grow->easingCurve().type(), QEasingCurve::OutQuad);
    // Jumping 40 ms into the 160 ms run puts the scale strictly between rest and full size.
    grow->setCurrentTime(40);
    QVERIFY(item.menuObject->scale > 0.92 && item.menuObject->scale < 1.0);

    leave(&item);
    // By the time the shrink starts, the grow animation has either stopped or is already gone.
    QVERIFY(!grow || grow->state() == QAbstractAnimation::Stopped);
    QCOMPARE(item.menuObject->scale, 1.0); // jumps to the fixed start value
    QPointer<QPropertyAnimation> shrink = runningAnimation(item.menuObject);
    QVERIFY(shrink);
    QCOMPARE(shrink->endValue().toDouble(), 0.92);

    // Unlike the cover tiles, a repeated enter restarts the growth.
    enter(&item);
    // The growth restarts from 0.92 rather than from the current scale, and it reaches 1.0 once it
    // has run.
    QCOMPARE(item.menuObject->scale, 0.92);
    QTRY_COMPARE(item.menuObject->scale, 1.0);
}

QTEST_MAIN(tst_LmMenuWidget)
#include "tst_lmmenuwidget.moc"
