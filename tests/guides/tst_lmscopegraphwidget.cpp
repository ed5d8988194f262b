/*
 * Tests LmScopeGraphWidget, the overlay that turns outline points into painter paths and reports
 * which microscope part lies under the mouse, both alone and inside an LmSImageWidget that fits a
 * picture into the widget. buildPath and toPicture are checked as static functions against tables;
 * searchPath, the hover signal and the hover tint work on paths added with addPath. Expected paths
 * are written in the format of GuideTest::describe, and GuideTest::square repeats its first corner
 * to close each square. eScopePart is registered in initTestCase so QSignalSpy can keep it.
 */
#include "guides/lmscopegraphwidget.h"
#include "guides/lmsimagewidget.h"
#include "guidetesthelpers.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QList<tagSPOINT>)
Q_DECLARE_METATYPE(eScopePart)

using GuideTest::describe;
using GuideTest::square;

class tst_LmScopeGraphWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildPath_data();
    void buildPath();
    void addPathKeepsLastAndIgnoresEmpty();
    void searchPath_data();
    void searchPath();
    void toPicture_data();
    void toPicture();
    void fitReachesOverlay();
    void mouseMoves();
    void tintsHoveredPart();
};

void tst_LmScopeGraphWidget::initTestCase()
{
    // QSignalSpy needs the type registered to record the scopePartSelected argument.
    qRegisterMetaType<eScopePart>("eScopePart");
}

void tst_LmScopeGraphWidget::buildPath_data()
{
    // Each point is x, y and a flag, where 1 marks a control point.
    QTest::addColumn<QList<tagSPOINT>>("points");
    QTest::addColumn<QString>("path");

    QTest::newRow("lines") << QList<tagSPOINT>{{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 1, 0}}
                           << "M1,1 L5,1 L5,5 L1,1";
    QTest::newRow("break starts a new figure")
        << QList<tagSPOINT>{{1, 1, 0}, {4, 1, 0}, {-0.36f, -0.36f, 0}, {10, 10, 0}, {12, 10, 0}}
        << "M1,1 L4,1 M10,10 L12,10";
    QTest::newRow("curve") << QList<tagSPOINT>{{1, 1, 0}, {2, 7, 1}, {3, 7, 1}, {4, 1, 0}}
                           << "M1,1 C2,7 3,7 4,1";
    // The control (2,5) is held over the plain point (3,3), which becomes a line, and is then used
    // with (4,4) for the curve ending at (5,5).
    QTest::newRow("lone control waits for the next curve")
        << QList<tagSPOINT>{{1, 1, 0}, {2, 5, 1}, {3, 3, 0}, {4, 4, 1}, {5, 5, 0}}
        << "M1,1 L3,3 C2,5 4,4 5,5";
    // Only the first two controls before a plain point are used; (9,9) is lost.
    QTest::newRow("third control dropped")
        << QList<tagSPOINT>{{1, 1, 0}, {2, 2, 1}, {3, 3, 1}, {9, 9, 1}, {4, 4, 0}}
        << "M1,1 C2,2 3,3 4,4";
    // A control at (0,0) is skipped, leaving (2,2) and (3,3) as the curve's controls.
    QTest::newRow("origin counts as no control")
        << QList<tagSPOINT>{{1, 1, 0}, {0, 0, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 0}}
        << "M1,1 C2,2 3,3 4,4";
    QTest::newRow("first point starts even as control") << QList<tagSPOINT>{{6, 6, 1}, {7, 6, 0}}
                                                        << "M6,6 L7,6";
    // No closing element is added; the repeated first corner is what closes the square.
    QTest::newRow("closed figure stays as given") << square(0, 0, 2) << "M0,0 L2,0 L2,2 L0,2 L0,0";
}

void tst_LmScopeGraphWidget::buildPath()
{
    QFETCH(QList<tagSPOINT>, points);
    QFETCH(QString, path);
    const QPainterPath built = LmScopeGraphWidget::buildPath(points);
    QCOMPARE(describe(built), path);
    // Odd-even filling is what makes the overlap of two figures of one part count as outside in
    // searchPath.
    QCOMPARE(built.fillRule(), Qt::OddEvenFill);
}

void tst_LmScopeGraphWidget::addPathKeepsLastAndIgnoresEmpty()
{
    LmScopeGraphWidget graph(nullptr);
    graph.addPath(eScopeEP, square(0, 0, 10));
    graph.addPath(eScopeEP, square(50, 50, 10));
    // The empty list adds nothing, so only EP remains, holding the second square.
    graph.addPath(eScopeBS, {});
    QCOMPARE(graph.paths.size(), 1);
    QVERIFY(graph.paths.value(eScopeEP).contains(QPointF(55, 55)));
    QVERIFY(!graph.paths.value(eScopeEP).contains(QPointF(5, 5)));
}

void tst_LmScopeGraphWidget::searchPath_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("part");

    QTest::newRow("small part over the big one") << QPointF(50, 50) << int(eScopeTT);
    QTest::newRow("big part alone") << QPointF(10, 10) << int(eScopeOL);
    QTest::newRow("nothing") << QPointF(300, 300) << int(eScopeOverview);
    // (215,215) lies in both squares of SC, which odd-even filling leaves as a hole.
    QTest::newRow("two figures of one part: overlap is outside") << QPointF(215, 215) << int(eScopeOverview);
    QTest::newRow("two figures of one part: one only") << QPointF(205, 205) << int(eScopeSC);
}

void tst_LmScopeGraphWidget::searchPath()
{
    QFETCH(QPointF, point);
    QFETCH(int, part);
    LmScopeGraphWidget graph(nullptr);
    // Added in another order than their ids: the lowest id still wins.
    graph.addPath(eScopeOL, square(0, 0, 100));
    graph.addPath(eScopeTT, square(40, 40, 20));
    QList<tagSPOINT> twoFigures = square(200, 200, 20);
    twoFigures << tagSPOINT{-0.36f, -0.36f, 0} << square(210, 210, 20);
    graph.addPath(eScopeSC, twoFigures);
    QCOMPARE(int(graph.searchPath(point)), part);
}

void tst_LmScopeGraphWidget::toPicture_data()
{
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("picture");

    // The widget point is rounded to whole pixels first: (60.4, 70.6) becomes (60, 71), then (60 -
    // 10) / 0.5 = 100 and (71 - 20) / 0.5 = 102.
    QTest::newRow("half size, rounded to the pixel") << QPointF(60.4, 70.6) << 0.5 << QPointF(10, 20)
                                                     << QPointF(100, 102);
    // (30 - 0) / 1.5 = 20 and (35 - 5) / 1.5 = 20.
    QTest::newRow("one and a half") << QPointF(30, 35) << 1.5 << QPointF(0, 5) << QPointF(20, 20);
}

void tst_LmScopeGraphWidget::toPicture()
{
    QFETCH(QPointF, widget);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);
    QFETCH(QPointF, picture);
    QCOMPARE(LmScopeGraphWidget::toPicture(widget, scale, offset), picture);
}

void tst_LmScopeGraphWidget::fitReachesOverlay()
{
    LmSImageWidget image(nullptr);
    QImage picture(100, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    image.resize(400, 200);
    image.setImage(picture);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    // A 100 by 200 picture in a 400 by 200 widget: scale is min(400/100, 200/200) = 1 and the
    // picture is centred at (400 - 100) / 2 = 150.
    QCOMPARE(image.graphWidget->scale, 1.0);
    QCOMPARE(image.graphWidget->offset, QPointF(150, 0));
    // Every refit, also after a resize.
    image.resize(400, 100);
    // At 400 by 100 the scale drops to 0.5, the picture is 50 wide, and (400 - 50) / 2 = 175.
    QCOMPARE(image.graphWidget->scale, 0.5);
    QCOMPARE(image.graphWidget->offset, QPointF(175, 0));
}

void tst_LmScopeGraphWidget::mouseMoves()
{
    LmSImageWidget image(nullptr);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    image.resize(400, 200);
    image.setImage(picture);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    LmScopeGraphWidget* graph = image.graphWidget;
    // The overlay covers the whole image widget, so its coordinates are widget coordinates.
    QCOMPARE(graph->geometry(), image.rect());
    graph->addPath(eScopeEP, square(10, 10, 30));
    graph->addPath(eScopeFK, square(100, 10, 30));
    QSignalSpy spy(graph, &LmScopeGraphWidget::scopePartSelected);

    // Picture pixels times 2 are widget pixels.
    QTest::mouseMove(graph, QPoint(40, 40));
    QTest::mouseMove(graph, QPoint(50, 50)); // within the same part: nothing
    QTest::mouseMove(graph, QPoint(230, 40)); // straight into another part
    QTest::mouseMove(graph, QPoint(380, 180)); // onto the background
    QTest::mouseMove(graph, QPoint(390, 190));
    // Five moves give three signals, one per change of part: (40,40) is picture (20,20) in EP,
    // (230,40) is (115,20) in FK, and the last move stays on the background.
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(0).at(0).value<eScopePart>(), eScopeEP);
    QCOMPARE(spy.at(1).at(0).value<eScopePart>(), eScopeFK);
    QCOMPARE(spy.at(2).at(0).value<eScopePart>(), eScopeOverview);
    QCOMPARE(graph->hoverPart, eScopeOverview);
}

void tst_LmScopeGraphWidget::tintsHoveredPart()
{
    LmSImageWidget image(nullptr);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    image.resize(400, 200);
    image.setImage(picture);
    image.graphWidget->addPath(eScopeEP, square(10, 10, 30));
    image.graphWidget->addPath(eScopeFK, square(100, 10, 30));

    // grab paints the widget without it being shown.
    const QImage before = image.grab().toImage();
    image.graphWidget->hoverPart = eScopeFK;
    const QImage after = image.grab().toImage();
    // White under rgb(3,161,169) at half opacity.
    const QColor tinted = after.pixelColor(230, 50);
    QVERIFY2(qAbs(tinted.red() - 129) <= 3 && qAbs(tinted.green() - 208) <= 3
                 && qAbs(tinted.blue() - 212) <= 3,
             qPrintable(tinted.name()));
    // EP is not hovered and (300,150) is background, so both pixels stay as before.
    QCOMPARE(after.pixelColor(50, 50), before.pixelColor(50, 50));
    QCOMPARE(after.pixelColor(300, 150), before.pixelColor(300, 150));
}

QTEST_MAIN(tst_LmScopeGraphWidget)
#include "tst_lmscopegraphwidget.moc"
