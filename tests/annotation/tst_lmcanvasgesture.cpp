/*
 * Checks that a canvas gesture leaves the same undo history whether it is fed straight to a
 * DocumentEditor or comes as real mouse events on a CanvasWindow, and what repaint each gesture
 * step asks for. Each script row plays on both; the stack indices must equal the expected count,
 * and historyWalk's snapshots, from the newest state back to the start and forward again, must
 * match byte for byte. The second test calls press, move and release on the gesture directly and
 * inspects the Asks it returns.
 */
#include "canvastesthelpers.h"
#include "documenttesthelpers.h"
#include "historytesthelpers.h"

#include "annotation/lmcanvasgesture.h"
#include "annotation/lmshape.h"
#include "core/lmfont.h"

class tst_LmCanvasGesture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameHistoryBothWays_data();
    void sameHistoryBothWays();
    void asksForRepaint();
};

void tst_LmCanvasGesture::initTestCase()
{
    // Runs once, before the text rows create a text shape.
    LmFont::instance().initFonts();
}

void tst_LmCanvasGesture::sameHistoryBothWays_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QPointF>("labelDrag"); // then the label is dragged by this much
    QTest::addColumn<int>("steps");         // done on the stack afterwards
    const QPointF none;
    // steps is the undo index after the script: creating the rectangle makes 1 and the move 2.
    QTest::newRow("move") << "new rect; drag 700 600 800 650" << none << 2;
    QTest::newRow("resize by a handle") << "new rect; drag 600 500 550 450" << none << 2;
    QTest::newRow("a move that comes back is no step")
        << "new rect; press 700 600; move 800 650; move 700 600; release 700 600" << none << 1;
    QTest::newRow("label drag") << "new circle; show" << QPointF(60, 40) << 2;
    QTest::newRow("label drag past the top edge") << "new circle; show" << QPointF(0, -5000) << 2;
    // Backspace ends the drag first, committing its move before the removal: rectangle, circle,
    // move and removal make 4, and the moves after it add nothing.
    QTest::newRow("drag cut by a removal")
        << "new rect; new circle; press 800 600; move 850 620; key Backspace; move 900 650;"
           "release 900 650"
        << none << 4;
    // An undo lowers the index, so a row can end below the number of steps pushed; historyWalk
    // redoes them all before walking.
    QTest::newRow("drag cut by undo")
        << "new line; new rect; press 700 600; move 750 620; key Ctrl+Z; move 800 650;"
           "release 800 650"
        << none << 2;
    QTest::newRow("second button during a drag")
        << "new rect; press 700 600; move 750 620; press 750 620 middle; move 800 650;"
           "release 800 650 middle; release 800 650"
        << none << 2;
    QTest::newRow("lost release") << "new rect; press 700 600; move 750 620; lose 750 620; move 800 650"
                                  << none << 2;
    QTest::newRow("text editor closed while the button is held")
        << "new text; press 800 600; edit off; move 850 650; release 850 650" << none << 2;
    // Against the top edge the drag leaves one step more than a plain drag: 3 rather than 2.
    QTest::newRow("a drag against the top edge pulls the label back in")
        << "new circle; show; drag 800 550 800 0" << none << 3;
    QTest::newRow("a resize against the top edge pulls the label back in")
        << "new rect; show; drag 600 500 600 0" << none << 3;
    QTest::newRow("a stroke") << "pen on; drag 300 300 400 380" << none << 1;
    QTest::newRow("a click in pen mode leaves nothing") << "pen on; click 300 300" << none << 0;
    QTest::newRow("a stroke cut by undo")
        << "new rect; pen on; press 300 300; move 350 350; key Ctrl+Z; move 400 400;"
           "release 400 400"
        << none << 1;
}

// The gesture driven on the document alone and the canvas driven by real mouse events
// reach the same steps and walk the same states, byte for byte.
void tst_LmCanvasGesture::sameHistoryBothWays()
{
    QFETCH(QString, script);
    QFETCH(QPointF, labelDrag);
    QFETCH(int, steps);

    // Generic so the same script and label drag play on the DocumentEditor and on the window
    // alike.
    auto play = [&](auto& annotations) {
        annotations.run(script);
        if (!labelDrag.isNull()) {
            // At a whole widget pixel inside the label.
            const QPointF grip =
                annotations.onPicture(annotations.target().curShape()->labelRect.center());
            annotations.run(QStringLiteral("drag %1 %2 %3 %4")
                                .arg(grip.x()).arg(grip.y())
                                .arg(grip.x() + labelDrag.x()).arg(grip.y() + labelDrag.y()));
        }
    };

    DocumentEditor alone;
    play(alone);
    // Read before historyWalk, which redoes every step and so would move the index.
    const int aloneSteps = alone.undoStack()->index();
    const QList<QByteArray> aloneWalk = historyWalk(alone);

    CanvasWindow w;
    // Fails early if the window never became exposed.
    QVERIFY(w.exposed);
    play(w);
    const int canvasSteps = w.canvas.undoStack()->index();
    const QList<QByteArray> canvasWalk = historyWalk(w.canvas);

    QCOMPARE(aloneSteps, steps);
    QCOMPARE(canvasSteps, steps);
    // The walk holds n undos and then n redos around the newest state, 2n + 1 entries, so entry n
    // is the empty start: with 2 steps the walk has 5 states and entry 2 is compared with a fresh
    // DocumentEditor below.
    QCOMPARE(aloneWalk.size(), canvasWalk.size());
    // Compared one by one so a failure names the state in the walk that differs.
    for (int i = 0; i < aloneWalk.size(); ++i)
        QVERIFY2(aloneWalk.at(i) == canvasWalk.at(i), qPrintable(QString("state %1").arg(i)));
    // Halfway through the walk, everything undone: the empty start.
    QCOMPARE(aloneWalk.at((aloneWalk.size() - 1) / 2), snapshot(DocumentEditor()));
}

// A drag asks for the repaint of where the shape was and is; a stroke for its new piece.
void tst_LmCanvasGesture::asksForRepaint()
{
    DocumentEditor d;
    d.createShape(eShapeRect, nullptr); // (600, 500)-(1000, 700)
    LmShape* box = d.curShape();
    // What the gesture repaints for this shape; it must cover at least the whole box.
    const QRectF before = LmCanvasGesture::paintedRect(box, d.border());
    QVERIFY(before.contains(QRectF(600, 500, 400, 200)));
    // Pressing inside the box asks for nothing yet.
    LmCanvasGesture::Asks asks = d.gesture.press({700, 600}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!asks.menu && !asks.repaintAll && asks.repaint.isNull());
    asks = d.gesture.move({800, 650}, Qt::LeftButton);
    QVERIFY(!asks.repaintAll);
    // The move asks for an area covering both the old and the new painted rectangle, yet narrower
    // than the whole picture.
    QVERIFY(asks.repaint.contains(before));
    QVERIFY(asks.repaint.contains(LmCanvasGesture::paintedRect(box, d.border())));
    QVERIFY(asks.repaint.width() < DocumentEditor::kPictureW);
    // The release commits the move: creation plus move make index 2.
    d.gesture.release(Qt::NoButton);
    QCOMPARE(d.undoStack()->index(), 2);

    // A right-button press asks for the menu instead.
    QVERIFY(d.gesture.press({100, 100}, Qt::RightButton, Qt::RightButton).menu);

    d.setPening(true);
    // In pen mode a press asks to repaint everything, and each move only the new piece, here from
    // (300, 300) to (310, 305).
    asks = d.gesture.press({300, 300}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(asks.repaintAll);
    asks = d.gesture.move({310, 305}, Qt::LeftButton);
    QVERIFY(!asks.repaintAll);
    QVERIFY(asks.repaint.contains(QRectF(300, 300, 10, 5)));
    QVERIFY(asks.repaint.width() < 200);
}

QTEST_MAIN(tst_LmCanvasGesture)
#include "tst_lmcanvasgesture.moc"
