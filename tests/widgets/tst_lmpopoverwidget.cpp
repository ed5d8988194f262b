/*
 * Tests LmPopoverWidget, a bubble with an optional arrow on one of its edges. eDirection values 1
 * to 12 choose the edge (left, top, right, bottom, three values each) and the arrow's place on it
 * (start, middle, end); any other value means no arrow. setContentSize sets the size to the
 * content plus the arrow depth and pads the layout on the arrow's side. setPopoverPos then moves
 * the bubble so the arrow tip lands on the given point. The tests cover placement, scaling with
 * g_windowRatio, the painted arrow and its dotted leader, content replacement, growth to fit
 * wrapped text, the fades and deletion on close.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmpopoverwidget.h"
#include "widgettesthelpers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// Declared so that QMargins can serve as a QTest data column.
Q_DECLARE_METATYPE(QMargins)

using WidgetTest::near;

class tst_LmPopoverWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void placement_data();
    void placement();
    void arrowOffsetPlacement();
    void windowPlacementIsGlobal();
    void defaultsAtTwoThirds();
    void paintsArrow_data();
    void paintsArrow();
    void paintsPlainBubble();
    void setWidgetReplacesAndIgnoresCurrent();
    void neverSmallerThanItsText_data();
    void neverSmallerThanItsText();
    void fadeIn();
    void fadeOutNeverFadedIn();
    void closeDeletes();
};

void tst_LmPopoverWidget::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmPopoverWidget::cleanup()
{
    g_windowRatio = 1.0f;
}

void tst_LmPopoverWidget::placement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QPoint>("topLeft");

    // Defaults at r = 1: content 200 x 200, arrow depth 15, placed at (500, 300).
    const QSize across(215, 200);
    const QSize down(200, 215);
    // With a left arrow, the bubble's left edge sits at the tip's x, 500. Its top is the tip's y
    // less the tip's place along the 200 edge: 300 - 50 = 250 at the start, 200 in the middle, 150
    // at the end. Margins are 9 all round plus the depth of 15 on the arrow's side.
    QTest::newRow("1 left start") << 1 << across << QMargins(24, 9, 9, 9) << QPoint(500, 250);
    QTest::newRow("2 left middle") << 2 << across << QMargins(24, 9, 9, 9) << QPoint(500, 200);
    QTest::newRow("3 left end") << 3 << across << QMargins(24, 9, 9, 9) << QPoint(500, 150);
    QTest::newRow("4 top start") << 4 << down << QMargins(9, 24, 9, 9) << QPoint(450, 300);
    QTest::newRow("5 top middle") << 5 << down << QMargins(9, 24, 9, 9) << QPoint(400, 300);
    QTest::newRow("6 top end") << 6 << down << QMargins(9, 24, 9, 9) << QPoint(350, 300);
    // With a right arrow the tip is on the right edge, so x = 500 - 215 = 285.
    QTest::newRow("7 right start") << 7 << across << QMargins(9, 9, 24, 9) << QPoint(285, 250);
    QTest::newRow("8 right middle") << 8 << across << QMargins(9, 9, 24, 9) << QPoint(285, 200);
    QTest::newRow("9 right end") << 9 << across << QMargins(9, 9, 24, 9) << QPoint(285, 150);
    // With a bottom arrow the tip is on the lower edge, so y = 300 - 215 = 85.
    QTest::newRow("10 bottom start") << 10 << down << QMargins(9, 9, 9, 24) << QPoint(450, 85);
    QTest::newRow("11 bottom middle") << 11 << down << QMargins(9, 9, 9, 24) << QPoint(400, 85);
    QTest::newRow("12 bottom end") << 12 << down << QMargins(9, 9, 9, 24) << QPoint(350, 85);
    // A value outside 1 to 12 gives a plain 200 x 200 bubble with its top-left at the point.
    QTest::newRow("0 no arrow") << 0 << QSize(200, 200) << QMargins(9, 9, 9, 9) << QPoint(500, 300);
    QTest::newRow("13 no arrow") << 13 << QSize(200, 200) << QMargins(9, 9, 9, 9)
                                 << QPoint(500, 300);
    QTest::newRow("-1 no arrow") << -1 << QSize(200, 200) << QMargins(9, 9, 9, 9)
                                 << QPoint(500, 300);
}

void tst_LmPopoverWidget::placement()
{
    QFETCH(int, position);
    QFETCH(QSize, size);
    QFETCH(QMargins, margins);
    QFETCH(QPoint, topLeft);

    QWidget parent;
    auto* bubble = new LmPopoverWidget(false, &parent);
    bubble->arrowPosition = static_cast<eDirection>(position);
    bubble->setContentSize(QSize(200, 200));
    QCOMPARE(bubble->size(), size);
    // setContentSize fixes the size, setting the minimum and maximum to it as well.
    QCOMPARE(bubble->minimumSize(), size);
    QCOMPARE(bubble->maximumSize(), size);
    QCOMPARE(bubble->layout()->contentsMargins(), margins);
    bubble->setPopoverPos(QPoint(500, 300));
    QCOMPARE(bubble->pos(), topLeft);
}

void tst_LmPopoverWidget::arrowOffsetPlacement()
{
    QWidget parent;
    auto* bubble = new LmPopoverWidget(false, &parent);
    // A non-zero arrowOffset replaces the default place along the edge. At the end of a left edge
    // the tip is 30 from the far end, that is 170 down, so the top is 300 - 170 = 130.
    bubble->arrowOffset = 30;
    bubble->arrowPosition = eDirectionLeftEnd;
    bubble->setContentSize(QSize(200, 200));
    bubble->setPopoverPos(QPoint(500, 300));
    QCOMPARE(bubble->pos(), QPoint(500, 130));

    // With no offset, a quarter of the edge in whole pixels: 201 / 4 = 50.
    bubble->arrowOffset = 0;
    bubble->arrowPosition = eDirectionLeftStart;
    bubble->setContentSize(QSize(186, 201));
    bubble->setPopoverPos(QPoint(0, 100));
    // The tip at y = 100, less 50, gives a top of 50; the left edge stays at the tip's x.
    QCOMPARE(bubble->pos(), QPoint(0, 50));
}

void tst_LmPopoverWidget::windowPlacementIsGlobal()
{
    QWidget parent;
    parent.move(300, 200);
    parent.resize(800, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Given true, the bubble becomes its own frameless top-level window, so setPopoverPos maps the
    // point to the screen through the parent. The default left-middle arrow then lifts the bubble
    // by 100.
    auto* bubble = new LmPopoverWidget(true, &parent);
    QVERIFY(bubble->isWindow());
    QVERIFY(bubble->windowFlags() & Qt::FramelessWindowHint);
    bubble->setContentSize(QSize(200, 200));
    bubble->setPopoverPos(QPoint(50, 150));
    QCOMPARE(bubble->pos(), parent.mapToGlobal(QPoint(50, 150)) - QPoint(0, 100));
}

void tst_LmPopoverWidget::defaultsAtTwoThirds()
{
    g_windowRatio = float(2.0 / 3.0);
    QWidget parent;
    auto* bubble = new LmPopoverWidget(false, &parent);
    QCOMPARE(bubble->arrowPosition, eDirectionLeftMiddle);
    // The defaults scale with the ratio: a depth of 15 becomes 10 and a content size of 200
    // becomes 133.
    QCOMPARE(bubble->arrowDepth, 10);
    QCOMPARE(bubble->contentSize, QSize(133, 133));
    // The bubble passes mouse events through to whatever lies beneath it.
    QVERIFY(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(bubble->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(bubble->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!bubble->isWindow());
    bubble->setContentSize(QSize(100, 60));
    // The width is 100 plus a depth of 10. The margins are 9 scaled to 6, plus the depth of 10 on
    // the left, giving 16.
    QCOMPARE(bubble->size(), QSize(110, 60));
    QCOMPARE(bubble->layout()->contentsMargins(), QMargins(16, 6, 6, 6));
}

void tst_LmPopoverWidget::paintsArrow_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("along"); // the tip's place along its edge of 200

    // A short arrow fills the depth; a longer depth is bridged by the dotted leader.
    QTest::newRow("left start") << 1 << 15 << 15 << 50;
    QTest::newRow("top middle") << 5 << 15 << 15 << 100;
    QTest::newRow("right end") << 9 << 15 << 15 << 150;
    QTest::newRow("bottom start") << 10 << 15 << 15 << 50;
    QTest::newRow("left middle, leader") << 2 << 60 << 9 << 100;
    QTest::newRow("top end, leader") << 6 << 60 << 9 << 150;
    QTest::newRow("right middle, leader") << 8 << 60 << 9 << 100;
    QTest::newRow("bottom middle, leader") << 11 << 60 << 9 << 100;
}

void tst_LmPopoverWidget::paintsArrow()
{
    QFETCH(int, position);
    QFETCH(int, depth);
    QFETCH(int, length);
    QFETCH(int, along);

    LmPopoverWidget bubble(false, nullptr);
    const QColor border(255, 0, 0);
    const QColor fill(255, 255, 255);
    bubble.borderColor = border;
    bubble.fillColor = fill;
    bubble.arrowPosition = static_cast<eDirection>(position);
    bubble.arrowDepth = depth;
    bubble.arrowLength = length;
    bubble.setContentSize(QSize(200, 200));
    // Positions 1 to 3 give edge 0 (left), 4 to 6 edge 1 (top), 7 to 9 edge 2 (right) and 10 to 12
    // edge 3 (bottom); for example (11 - 1) / 3 = 3.
    const int edge = (position - 1) / 3; // left, top, right, bottom
    const bool across = edge == 0 || edge == 2;
    QCOMPARE(bubble.size(), across ? QSize(200 + depth, 200) : QSize(200, 200 + depth));
    const QImage img = bubble.grab().toImage();
    const int W = img.width();
    const int H = img.height();

    // A pixel given by its distance in from the arrow's edge and its place along that edge.
    const auto at = [&](int in, int on) {
        switch (edge) {
        case 0: return img.pixelColor(in, on);
        case 1: return img.pixelColor(on, in);
        case 2: return img.pixelColor(W - 1 - in, on);
        default: return img.pixelColor(on, H - 1 - in);
        }
    };
    // This point lies 40 along the edge from the tip, towards the middle, so it is clear of the
    // arrow: for along = 150 it is 110.
    const int beside = along <= 100 ? along + 40 : along - 40;
    QVERIFY(near(at(depth + 100, 100), fill));        // the body
    QVERIFY(near(at(depth, beside), border));         // the body's side at the depth
    QVERIFY(near(at(depth - 3, along), fill));        // inside the arrow
    // The apex sits length in from the body's side: at 60 - 9 + 1 = 52 with the leader, and at 1
    // when the depth and length are both 15.
    QVERIFY(near(at(depth - length + 1, along), border)); // its apex
    QVERIFY(!near(at(depth / 2, beside), fill));      // beside the arrow, outside the body
    QVERIFY(!near(at(depth / 2, beside), border));
    // When the depth exceeds the arrow's length, the gap is bridged by the dotted leader, whose
    // last dot lies 4 pixels in from the edge.
    if (depth != length)
        QVERIFY(near(at(4, along), border)); // the leader's dot at the far end
}

void tst_LmPopoverWidget::paintsPlainBubble()
{
    LmPopoverWidget bubble(false, nullptr);
    bubble.borderColor = QColor(0, 128, 0);
    bubble.fillColor = QColor(255, 255, 0);
    bubble.arrowPosition = eDirectionNone;
    bubble.setContentSize(QSize(120, 80));
    QCOMPARE(bubble.size(), QSize(120, 80));
    const QImage img = bubble.grab().toImage();
    QVERIFY(near(img.pixelColor(60, 40), QColor(255, 255, 0)));
    // The wider tolerance of 40 allows for the antialiased top border.
    QVERIFY(near(img.pixelColor(60, 0), QColor(0, 128, 0), 40));
    QVERIFY(!near(img.pixelColor(0, 0), QColor(255, 255, 0))); // rounded corner
}

void tst_LmPopoverWidget::setWidgetReplacesAndIgnoresCurrent()
{
    LmPopoverWidget bubble(false, nullptr);
    QPointer<QLabel> first = new QLabel(QStringLiteral("one"));
    // The bubble reparents its content to itself.
    bubble.setWidget(first);
    QCOMPARE(first->parentWidget(), &bubble);
    QCOMPARE(bubble.layout()->count(), 1);

    bubble.setWidget(first); // the current content again: kept, not deleted
    QVERIFY(first);
    QCOMPARE(bubble.layout()->count(), 1);
    QCOMPARE(bubble.layout()->itemAt(0)->widget(), first.data());

    bubble.setWidget(nullptr);
    QVERIFY(first);
    // A null widget leaves the current content in place.
    QCOMPARE(bubble.layout()->count(), 1);

    auto* second = new QLabel(QStringLiteral("two"));
    bubble.setWidget(second);
    // Setting a different widget deletes the old one, so the QPointer has become null.
    QVERIFY(!first);
    QCOMPARE(bubble.layout()->count(), 1);
    QCOMPARE(bubble.layout()->itemAt(0)->widget(), second);
}

void tst_LmPopoverWidget::neverSmallerThanItsText_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fitsTheGivenSize");
    // The anatomy page's part label, as the design size and a 1366 x 768 screen (its
    // window at 2/3) show it.
    QTest::newRow("short name at 1") << 1.0f << "Arm" << true;
    QTest::newRow("short name at 2/3") << 2.0f / 3 << "Arm" << true;
    QTest::newRow("two words at 1") << 1.0f << "Objective Lenses" << true;
    // At 2/3 the given box shrinks to 100 wide by about 33 high and no longer holds the two words,
    // so the bubble grows; at a ratio of 1 they fit within 150 x 50.
    QTest::newRow("two words at 2/3") << 2.0f / 3 << "Objective Lenses" << false;
    QTest::newRow("long text at 1") << 1.0f << "A name long enough to need three lines at least" << false;
}

// Given the part label's size, a bubble grows to hold every line of its text, and its tip
// stays where it was placed.
void tst_LmPopoverWidget::neverSmallerThanItsText()
{
    QFETCH(float, ratio);
    QFETCH(QString, text);
    QFETCH(bool, fitsTheGivenSize);
    g_windowRatio = ratio;
    QWidget parent;
    parent.resize(800, 600);
    auto* bubble = new LmPopoverWidget(false, &parent);
    bubble->borderColor = Qt::black;
    bubble->arrowLength = lmScaled(9);
    bubble->arrowDepth = lmScaled(60);
    const QSize given(lmScaled(150), lmScaled(50));
    bubble->setContentSize(given);
    bubble->setPopoverPos(QPoint(300, 200));
    auto* label = new QLabel(text);
    label->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval0, 0));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    bubble->setWidget(label);
    parent.show();
    // Sizes are checked only after showing, once the label's word wrap has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The least size is the given content plus the arrow depth.
    const QSize least(given.width() + bubble->arrowDepth, given.height());
    QVERIFY(bubble->width() >= least.width() && bubble->height() >= least.height());
    QCOMPARE(bubble->size() == least, fitsTheGivenSize);
    // The label is at least as tall as its wrapped text needs at its width, so no line is cut off.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    // The default left-middle arrow keeps the tip at (300, 200) even after growing: the left edge
    // stays at 300 and half the final height lies above 200.
    QCOMPARE(bubble->x(), 300);
    QCOMPARE(bubble->y(), 200 - bubble->height() / 2);
}

void tst_LmPopoverWidget::fadeIn()
{
    LmPopoverWidget bubble(false, nullptr);
    QVERIFY(!bubble.opacityEffect);
    // popover(true) creates the opacity effect on first use, starts it at 0 and animates it to 1.
    bubble.popover(true);
    QVERIFY(bubble.opacityEffect);
    QCOMPARE(bubble.graphicsEffect(), bubble.opacityEffect);
    QCOMPARE(bubble.opacity(), 0.0);
    QTRY_COMPARE(bubble.opacity(), 1.0);
}

void tst_LmPopoverWidget::fadeOutNeverFadedIn()
{
    LmPopoverWidget bubble(false, nullptr);
    bubble.popover(false);
    // Fading out a bubble that was never faded in starts from full opacity and then goes to 0.
    QCOMPARE(bubble.opacity(), 1.0);
    QTRY_COMPARE(bubble.opacity(), 0.0);
}

void tst_LmPopoverWidget::closeDeletes()
{
    QWidget parent;
    // With WA_DeleteOnClose, close deletes the bubble once the event loop runs; QTRY_VERIFY spins
    // the loop until the QPointer becomes null.
    QPointer<LmPopoverWidget> bubble = new LmPopoverWidget(false, &parent);
    bubble->setWidget(new QLabel);
    parent.show();
    bubble->show();
    bubble->close();
    QTRY_VERIFY(!bubble);
}

QTEST_MAIN(tst_LmPopoverWidget)
#include "tst_lmpopoverwidget.moc"
