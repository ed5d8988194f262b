/*
 * Drives the measurement canvas LmMeasureWidget with real mouse and key events through the
 * CanvasWindow helper. Two tests drive the document model alone through DocumentEditor. Each test
 * checks the listed shapes, the current shape, the undo stack index and the emitted signals. Data
 * rows describe gestures as short scripts that the helper plays, with positions in picture pixels,
 * the picture being 1600 × 1200. Other tests cover mapping and clamping at the picture's edge,
 * exact restoration after a drag, label dragging, partial repaints, clipboard copy and paste,
 * resets, teardown without signals, and loading shapes through addExifShapes.
 */
#include "canvastesthelpers.h"
#include "documenttesthelpers.h"

#include "annotation/commandsetlabeloffset.h"
#include "annotation/lmundocommand.h"
#include "annotation/lmborder.h"
#include "annotation/lmcircle.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmpen.h"
#include "annotation/lmrect.h"
#include "annotation/lmselection.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmtext.h"
#include "annotation/lmtexteditpanel.h"
#include "annotation/shapeproperty.h"
#include "core/lmfont.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QBackingStore>
#include <QDataStream>
#include <QUndoStack>

#include <cmath>
#include <memory>


namespace {

// What the window's backing store holds: the pixels the window system shows.
QImage windowPixels(QWidget& widget)
{
    // The paint device is an image only for raster backing stores; any other kind yields a null
    // image, which the caller's check then rejects.
    QPaintDevice* device = widget.backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    // Copied so that later painting into the backing store does not change the snapshot.
    return static_cast<QImage*>(device)->copy();
}

// The largest difference of any colour channel between two pictures of one size.
int maxDifference(const QImage& a, const QImage& b)
{
    // Both pictures must be the same size, which the caller checks first; alpha is not compared.
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = qMax(most, qAbs(qRed(p) - qRed(q)));
            most = qMax(most, qAbs(qGreen(p) - qGreen(q)));
            most = qMax(most, qAbs(qBlue(p) - qBlue(q)));
        }
    }
    return most;
}

} // namespace

class tst_LmMeasureWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gestures_data();
    void gestures();
    void everyKindByMouseAndKeys_data();
    void everyKindByMouseAndKeys();
    void mapping_data();
    void mapping();
    void moveStopsAtEdge();
    void wanderingDragRestoresExactly();
    void settersTakeTheirOwnBackup();
    void labelDrag_data();
    void labelDrag();
    void dragRepaintLeavesNoTrace_data();
    void dragRepaintLeavesNoTrace();
    void penTakesStyleOfCurrentStroke();
    void unchangedPropertiesPushNothing();
    void contextMenu_data();
    void contextMenu();
    void menuActions();
    void copyAndPaste();
    void pasteEndsSelectionMode();
    void resetRemoveAll();
    void resetUndoAll();
    void destructionEmitsNothing();
    void documentDestructionEmitsNothing();
    void getExifShapes();
    void addExifShapesResetsHistory();
    void addExifShapesRefusesShapesInUse_data();
    void addExifShapesRefusesShapesInUse();
    void noPictureYet();
};

void tst_LmMeasureWidget::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmMeasureWidget::gestures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("shapeCount");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<int>("selectedSignals");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QRectF>("firstBox"); // of the first listed shape; null: not checked

    // New shapes land at (600, 500) with size 400 × 200 in picture pixels. Rows that change the
    // box give the expected one; for example, a drag by (100, 50) gives box.translated(100, 50).
    const QRectF box(600, 500, 400, 200); // a new box's place
    QTest::newRow("create selects") << "new rect" << 1 << "0" << 1 << 1 << false << box;
    QTest::newRow("click on empty picture deselects")
        << "new rect; click 200 200" << 1 << "none" << 1 << 2 << false << box;
    QTest::newRow("drag moves, one step")
        << "new rect; drag 700 600 800 650" << 1 << "0" << 2 << 1 << false
        << box.translated(100, 50);
    // After the drag the shape is under the mouse, so a click in place neither moves it nor
    // deselects it.
    QTest::newRow("click without moving after a drag")
        << "new rect; drag 700 600 800 650; click 800 650" << 1 << "0" << 2 << 1 << false
        << box.translated(100, 50);
    // A drag starting at x = 5 takes the picture's frame band instead of drawing or moving, and
    // makes the border current without a step.
    QTest::newRow("drag in the frame band")
        << "new rect; drag 5 600 5 800" << 1 << "border" << 1 << 2 << false << box;
    QTest::newRow("frame band over a shape")
        << "new rect; drag 700 600 12 600; click 4 650" << 1 << "border" << 2 << 2 << false
        << QRectF();
    // The top-left handle dragged by (-50, -50) grows the box to start at (550, 450) with size 450
    // × 250.
    QTest::newRow("handle drag resizes")
        << "new rect; drag 600 500 550 450" << 1 << "0" << 2 << 1 << false
        << QRectF(550, 450, 450, 250);
    QTest::newRow("handle click pushes nothing")
        << "new rect; click 600 500" << 1 << "0" << 1 << 1 << false << box;
    // The line's end at (700, 600) is pulled to (650, 600) while the rect lies on top. The current
    // shape's handle wins, giving a box from 650 to 900 with no height.
    QTest::newRow("handle of the current shape under another")
        << "new line; new rect; cur 0; drag 700 600 650 600" << 2 << "0" << 3 << 3 << false
        << QRectF(650, 600, 250, 0);
    // Two rects share one place, and a click there picks the later one, listed second.
    QTest::newRow("topmost shape is picked")
        << "new rect; new rect; click 200 200; click 700 600" << 2 << "1" << 2 << 4 << false
        << box;
    QTest::newRow("first click on a text selects")
        << "new text; click 200 200; click 800 600" << 1 << "0" << 1 << 3 << false << box;
    // Clicking a text that is already current opens the editor; the first click after deselecting
    // only selects it.
    QTest::newRow("second click on a text opens the editor")
        << "new text; click 200 200; click 800 600; click 800 600" << 1 << "0" << 1 << 3 << true
        << box;
    // A fresh text box is already current, so this press counts as the second click, and a small
    // move before the release still opens the editor.
    QTest::newRow("second click on a fresh text box, then a wiggle")
        << "new text; press 800 600; move 810 605; release 810 605" << 1 << "0" << 1 << 1
        << true << box;
    QTest::newRow("click on the text outline ends the edit, keeps it")
        << "new text; click 800 600; click 600 600" << 1 << "0" << 1 << 1 << false << box;
    // In region mode, a press outside the region keeps the region as the current item.
    QTest::newRow("region mode: press outside keeps the selection")
        << "new rect; sel on; click 200 200" << 1 << "selection" << 1 << 2 << false << box;
    QTest::newRow("region mode: a drag on the selection moves it, not the current shape")
        << "new rect; sel on; undo; redo; drag 800 600 900 650" << 1 << "selection" << 1 << 5
        << false << box;
    // Moving the region is not an undo step, so the stack stays empty.
    QTest::newRow("region mode: dragging the selection is no step")
        << "sel on; drag 800 600 900 600" << 0 << "selection" << 0 << 1 << false << QRectF();
    // Removing the rect leaves the circle, which becomes current. The three steps are two
    // creations and the removal.
    QTest::newRow("backspace removes, the top one becomes current")
        << "new rect; new circle; cur 0; bs" << 1 << "0" << 3 << 4 << false
        << QRectF(700, 500, 200, 200);
    QTest::newRow("backspace on the border does nothing")
        << "click 5 600; bs" << 0 << "border" << 0 << 1 << false << QRectF();
    QTest::newRow("pen click leaves nothing")
        << "pen on; click 400 400" << 0 << "none" << 0 << 2 << false << QRectF();
    // A pen drag from (400, 400) to (500, 450) leaves one stroke spanning 100 × 50; a click alone
    // leaves no stroke.
    QTest::newRow("pen drag leaves one stroke")
        << "pen on; drag 400 400 500 450" << 1 << "0" << 1 << 1 << false
        << QRectF(400, 400, 100, 50);
    QTest::newRow("pen drag, then a click")
        << "pen on; drag 400 400 500 450; click 600 600" << 1 << "none" << 1 << 3 << false
        << QRectF(400, 400, 100, 50);
    QTest::newRow("backspace on a stroke in progress does nothing")
        << "pen on; bs" << 0 << "pen" << 0 << 1 << false << QRectF();
    QTest::newRow("undo of a move, redo")
        << "new rect; drag 700 600 800 650; undo" << 1 << "none" << 1 << 2 << false << box;
    // The press and the release agree, so the drag is not pushed and only the creation counts.
    QTest::newRow("a drag that comes back is no step")
        << "new rect; press 700 600; move 800 650; move 700 600; release 700 600" << 1 << "0"
        << 1 << 1 << false << box;

    // Input that arrives while a button is held ends the drag as its release would: the
    // drag is its own step, for the shape the press took hold of, and what follows
    // until the buttons are up does nothing.
    const QString drag = "press 700 600; move 750 620; ";
    // Each such script presses at (700, 600), moves by (50, 20), interrupts, then moves on and
    // releases. The shape stays where the interruption left it, hence box.translated(50, 20).
    const QString rest = "; move 800 650; release 800 650";
    // The press takes the circle, the upper shape. The backspace ends that move as a step and then
    // removes the circle, leaving the rect in its place after four steps in all.
    QTest::newRow("backspace during a drag")
        << "new rect; new circle; press 800 600; move 850 620; key Backspace; move 900 650;"
           "release 900 650"
        << 1 << "0" << 4 << 3 << false << box;
    QTest::newRow("paste during a drag")
        << "new rect; " + drag + "paste 40 30" + rest << 2 << "1" << 3 << 3 << false
        << box.translated(50, 20);
    // The undo key ends the drag as a step and that step is undone. The later moves do nothing, so
    // nothing is current and the two creations remain.
    QTest::newRow("undo key during a drag")
        << "new line; new rect; " + drag + "key Ctrl+Z" + rest << 2 << "none" << 2 << 3 << false
        << QRectF();
    // The redo finds nothing to redo, because pushing the drag's step drops the undone circle.
    QTest::newRow("redo key during a drag")
        << "new rect; new circle; undo; " + drag + "key Ctrl+Shift+Z" + rest << 1 << "0" << 2 << 4
        << false << box.translated(50, 20);
    // The undo takes back the drag's step, leaving the rect and its colour change.
    QTest::newRow("colour change, then a drag cut by the undo key")
        << "new rect; color blue; " + drag + "key Ctrl+Z" + rest << 1 << "none" << 2 << 2
        << false << box;
    // The middle press and release do nothing while the left button is held. The final release
    // ends the one move, which the undo then takes back.
    QTest::newRow("second button during a drag")
        << "new rect; " + drag + "press 750 620 middle; move 800 650; release 800 650 middle;"
           "move 850 680; release 850 680; undo"
        << 1 << "none" << 1 << 2 << false << box;
    // lose drops the release, so the next moves arrive with no button down. The first of them ends
    // the drag as its release would, and neither moves the shape further.
    QTest::newRow("a move with no button after a lost release")
        << "new rect; " + drag + "lose 750 620; move 800 650; move 850 680" << 1 << "0" << 2 << 1
        << false << box.translated(50, 20);
    // The undo removes the rect while the pen is on, so the stroke becomes the only shape and the
    // only step.
    QTest::newRow("pen on, undo, then a stroke")
        << "new rect; pen on; undo; drag 400 400 500 450" << 1 << "0" << 1 << 4 << false
        << QRectF(400, 400, 100, 50);
}

void tst_LmMeasureWidget::gestures()
{
    QFETCH(QString, script);
    QFETCH(int, shapeCount);
    QFETCH(QString, current);
    QFETCH(int, undoSteps);
    QFETCH(int, selectedSignals);
    QFETCH(bool, editing);
    QFETCH(QRectF, firstBox);

    CanvasWindow w;
    QVERIFY(w.exposed);
    // Attached after the window is built, so only signals from the script are counted.
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);
    w.run(script);

    QCOMPARE(w.canvas.shapes().size(), shapeCount);
    QCOMPARE(w.current(), current);
    // This is the index, not the count, so undone steps still held for redo are not counted.
    QCOMPARE(w.canvas.undoStack()->index(), undoSteps);
    QCOMPARE(selected.count(), selectedSignals);
    if (!selected.isEmpty())
        QCOMPARE(selected.last().at(0).value<LmShape*>(), w.canvas.curShape());
    QCOMPARE(w.canvas.editPanel() != nullptr, editing);
    if (!firstBox.isNull()) {
        const QRectF b = w.canvas.shapes().at(0)->boundingRect().normalized();
        // Compared with a small tolerance because the boxes come from floating-point points.
        QVERIFY2(std::fabs(b.x() - firstBox.x()) < 1e-6 && std::fabs(b.y() - firstBox.y()) < 1e-6 &&
                     std::fabs(b.width() - firstBox.width()) < 1e-6 &&
                     std::fabs(b.height() - firstBox.height()) < 1e-6,
                 qPrintable(QString("box %1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width())
                                .arg(b.height())));
    }
    // Whatever the gesture, every step undoes and redoes cleanly, and no listed shape is
    // ever left without points (invisible, out of reach of the mouse).
    auto allDrawn = [&w] {
        for (LmShape* s : qAsConst(w.canvas.shapes())) {
            if (s->pts.isEmpty())
                return false;
        }
        return true;
    };
    QVERIFY(allDrawn());
    // After undoing and then redoing everything, the list must be back at the same size.
    while (w.canvas.undoStack()->canUndo()) {
        w.canvas.undo();
        QVERIFY2(allDrawn(), qPrintable(QString("undone to %1").arg(w.canvas.undoStack()->index())));
    }
    while (w.canvas.undoStack()->canRedo()) {
        w.canvas.redo();
        QVERIFY2(allDrawn(), qPrintable(QString("redone to %1").arg(w.canvas.undoStack()->index())));
    }
    QCOMPARE(w.canvas.shapes().size(), shapeCount);
}

void tst_LmMeasureWidget::everyKindByMouseAndKeys_data()
{
    QTest::addColumn<int>("kind");
    // One row per kind from eShapeLine to eShapeStamp, in enum order, named by the number.
    for (int k = eShapeLine; k <= eShapeStamp; ++k)
        QTest::newRow(qPrintable(QString("kind %1").arg(k))) << k;
    QTest::newRow("pasted picture") << int(eShapeImageRect);
}

// Create, select, move, resize, recolour, delete, then undo and redo it all, with real
// mouse and key events wherever the user would use them.
void tst_LmMeasureWidget::everyKindByMouseAndKeys()
{
    QFETCH(int, kind);
    CanvasWindow w;
    QVERIFY(w.exposed);
    LmMeasureWidget& c = w.canvas;
    // A pen stroke comes from a drag with the pen on; a picture comes from Ctrl+V; every other
    // kind is created directly in red.
    if (kind == eShapePen) {
        c.setPening(true);
        w.drag({700, 550}, {900, 650}, 8);
        c.setPening(false);
    } else if (kind == eShapeImageRect) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QApplication::clipboard()->setImage(image);
        w.key(Qt::Key_V, Qt::ControlModifier);
    } else {
        ShapeProperty prop;
        prop.color = Qt::red;
        prop.path = QStringLiteral(":/images/main/measure/stamp/08_heart.svg");
        c.createShape(eShapeType(kind), &prop);
    }
    QCOMPARE(c.shapes().size(), 1);
    LmShape* s = c.shapes().at(0);
    QCOMPARE(s->shapeType, kind);
    const QList<QPointF> made = s->pts;
    const int base = c.undoStack()->index();
    // Creation, by whatever route, is one step.
    QCOMPARE(base, 1);

    // Where the mouse can take hold of it: the body (not the text area) and a handle.
    s->selected = true;
    QPointF body(-1, -1);
    QPointF grip(-1, -1);
    // Scans a 4-pixel grid over the box widened by 20 on each side. The first handle point becomes
    // grip. The first point that moves the shape but is no handle, no editable text and not the
    // frame band becomes body.
    const QRectF around = s->boundingRect().adjusted(-20, -20, 20, 20);
    for (double y = around.top(); y <= around.bottom(); y += 4) {
        for (double x = around.left(); x <= around.right(); x += 4) {
            const QPointF p(x, y);
            const bool handleHere = s->isResized(p) != -1;
            if (handleHere && grip.x() < 0)
                grip = p;
            const bool inText = kind == eShapeText && static_cast<LmText*>(s)->canEdit(p);
            if (!handleHere && !inText && body.x() < 0 && s->isMoved(p) &&
                !c.border()->isMoved(p))
                body = p;
        }
    }
    QVERIFY(body.x() >= 0);
    QVERIFY(grip.x() >= 0);

    QSignalSpy selected(&c, &LmMeasureWidget::shapeSelected);
    w.click({100, 100});
    QVERIFY(!c.curShape());
    w.click(body);
    QCOMPARE(c.curShape(), s);
    // One signal for deselecting and one for selecting.
    QCOMPARE(selected.count(), 2);

    const QRectF boxBefore = s->boundingRect();
    w.drag(body, body + QPointF(120, 80));
    QCOMPARE(c.undoStack()->index(), base + 1);
    QCOMPARE(s->boundingRect().topLeft(), boxBefore.topLeft() + QPointF(120, 80));
    const QList<QPointF> moved = s->pts;

    // The handle moved with the shape, so its new place is grip plus the same (120, 80).
    const QPointF handleAt = grip + QPointF(120, 80);
    QVERIFY(s->isResized(handleAt) != -1);
    w.drag(handleAt, handleAt + QPointF(60, 50));
    QCOMPARE(c.undoStack()->index(), base + 2);
    QVERIFY(s->pts != moved);
    const QList<QPointF> resized = s->pts;

    c.setColor(Qt::blue);
    QCOMPARE(c.undoStack()->index(), base + 3);
    QCOMPARE(s->color, QColor(Qt::blue));

    w.key(Qt::Key_Backspace);
    QVERIFY(c.shapes().isEmpty());
    QVERIFY(!c.curShape());
    QCOMPARE(c.undoStack()->index(), base + 4);

    // Undo runs in reverse order: removal, colour, resize, move, creation. Each undo restores the
    // points or colour held before its step.
    c.undo();
    QCOMPARE(c.shapes(), QList<LmShape*>({s}));
    c.undo();
    QVERIFY(s->color != QColor(Qt::blue));
    c.undo();
    QCOMPARE(s->pts, moved);
    c.undo();
    QCOMPARE(s->pts, made);
    c.undo();
    QVERIFY(c.shapes().isEmpty());
    // Five redos replay everything up to the removal; one undo then shows the resized, blue shape.
    for (int i = 0; i < 5; ++i)
        c.redo();
    QVERIFY(c.shapes().isEmpty());
    c.undo();
    QCOMPARE(s->pts, resized);
    QCOMPARE(s->color, QColor(Qt::blue));
}

void tst_LmMeasureWidget::mapping_data()
{
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<QPointF>("picture");
    QTest::newRow("inside") << QPointF(300, 250) << QPointF(400, 400);
    // (20, 700) maps to (-160, 1300), which is clamped to (0, 1200).
    QTest::newRow("left of and below the picture") << QPointF(20, 700) << QPointF(0, 1200);
    QTest::newRow("corner") << QPointF(100, 50) << QPointF(0, 0);
    QTest::newRow("beyond the far corner") << QPointF(990, 690) << QPointF(1600, 1200);
}

void tst_LmMeasureWidget::mapping()
{
    QFETCH(QPointF, widget);
    QFETCH(QPointF, picture);
    LmMeasureWidget canvas;
    // Scale 0.5 with the picture at (100, 50). Widget (300, 250) maps to ((300 − 100) / 0.5, (250
    // − 50) / 0.5) = (400, 400), and results are clamped to the picture, 0..1600 by 0..1200.
    canvas.setPictureGeometry(0.5, QRectF(100, 50, 800, 600));
    QPointF p = widget;
    canvas.screenMapToImage(p);
    QCOMPARE(p, picture);
}

void tst_LmMeasureWidget::moveStopsAtEdge()
{
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    // A 100 × 100 picture for the direct calls below.
    buffer.imgW = 100;
    buffer.imgH = 100;
    LmMeasureWidget canvas;
    // The offset is cut so the box stays inside: the right edge becomes 60 + 40 = 100 and the top
    // becomes 10 − 10 = 0.
    QCOMPARE(canvas.adjustedOffset({60, -20}, QRectF(10, 10, 50, 50)), QPointF(40, -10));
    QCOMPARE(canvas.adjustedOffset({-20, 45}, QRectF(10, 10, 50, 50)), QPointF(-10, 40));
    // An empty box sets no limit, so the offset passes unchanged.
    QCOMPARE(canvas.adjustedOffset({500, 500}, QRectF()), QPointF(500, 500));

    // With the mouse: dragged far past the right edge, then back.
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    w.press({700, 600});
    // The mouse is 800 right of the press, but the box's right edge, starting at 1000, can only
    // reach 1600.
    w.move({1500, 600});
    w.move({1600, 600}); // the shape stops at the picture's edge
    QCOMPARE(w.canvas.shapes().at(0)->boundingRect().right(), 1600.0);
    // The next move counts from the last mouse position, not from the clamped one, so moving the
    // mouse back 200 moves the shape back 200.
    w.move({1400, 600}); // mapped 1600 -> 1400: back at once
    w.release({1400, 600});
    QCOMPARE(w.canvas.shapes().at(0)->boundingRect().right(), 1400.0);
    // The whole drag is one step after the creation.
    QCOMPARE(w.canvas.undoStack()->index(), 2);
}

namespace {

// Serialises the points so the comparison is bit for bit; QPointF's own equality accepts tiny
// differences.
QByteArray exactBytes(const QList<QPointF>& pts)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << pts;
    return out;
}

} // namespace

// Over a picture whose place in the canvas is not a whole pixel, the moves of a drag
// that wanders and comes back do not add up to exactly nothing; the release finds no
// change and puts the points back exactly as they were.
void tst_LmMeasureWidget::wanderingDragRestoresExactly()
{
    CanvasWindow w;
    QVERIFY(w.exposed);
    // A scale of 0.6 and a placement with fractions make each mapped move inexact.
    w.canvas.setPictureGeometry(0.6, QRectF(100.3, 50.7, 1600 * 0.6, 1200 * 0.6));
    w.canvas.createShape(eShapeRect, nullptr); // (600, 500)-(1000, 700)
    LmShape* s = w.canvas.curShape();
    const QByteArray before = exactBytes(s->pts);
    const QPoint start(514, 381); // picture (689.5, 550.5)
    QTest::mousePress(&w.canvas, Qt::LeftButton, Qt::NoModifier, start);
    // Summed up, these moves leave the right edge at 999.9999999999999.
    for (const QPoint& at : {QPoint(487, 349), QPoint(496, 379), QPoint(558, 418),
                              QPoint(529, 341), QPoint(530, 384)})
        QTest::mouseMove(&w.canvas, at);
    QTest::mouseMove(&w.canvas, start);
    QTest::mouseRelease(&w.canvas, Qt::LeftButton, Qt::NoModifier, start);
    // Only the creation step remains, because the drag ended where it started.
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    QCOMPARE(exactBytes(s->pts), before);
}

// setPts and setLabelOffset outside a gesture: undo goes back to what the shape had just
// before, not to what some earlier press saved.
void tst_LmMeasureWidget::settersTakeTheirOwnBackup()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    LmShape* s = w.canvas.curShape();
    const QList<QPointF> made = s->pts;
    // A rectangle's eight points: corners, then the middles of its sides.
    const QList<QPointF> box = {{10, 10}, {20, 10}, {20, 20}, {10, 20},
                                {10, 15}, {15, 10}, {20, 15}, {15, 20}};
    w.canvas.setPts(box);
    w.canvas.undo();
    QCOMPARE(s->pts, made);

    w.canvas.setCurShape(s);
    w.drag({700, 600}, {800, 650}); // a press saves the points it started from
    const QList<QPointF> dragged = s->pts;
    w.canvas.setPts(box);
    w.canvas.setLabelOffset({30, 40});
    w.canvas.setLabelOffset({50, 60});
    // The steps are the creation, the drag, setPts and two label offsets; the first setPts was
    // undone and then replaced by the drag.
    QCOMPARE(w.canvas.undoStack()->index(), 5);
    w.canvas.undo();
    QCOMPARE(s->labelOffset, QPointF(30, 40));
    w.canvas.undo();
    QCOMPARE(s->labelOffset, QPointF(0, 0));
    // setPts undoes to the dragged points, not to the points the press saved before the drag.
    w.canvas.undo();
    QCOMPARE(s->pts, dragged);
}

void tst_LmMeasureWidget::labelDrag_data()
{
    QTest::addColumn<QPointF>("by"); // picture pixels; (0, -5000): far past the top edge
    QTest::addColumn<int>("steps");
    QTest::newRow("drag moves the label, one step") << QPointF(60, 40) << 2;
    QTest::newRow("click on the label pushes nothing") << QPointF(0, 0) << 1;
    QTest::newRow("stops at the top edge") << QPointF(0, -5000) << 2;
}

// A shape showing its measurement label: dragging the label moves only the label, kept
// inside the picture, as one undo step whose old value is the offset at the press.
void tst_LmMeasureWidget::labelDrag()
{
    QFETCH(QPointF, by);
    QFETCH(int, steps);
    CanvasWindow w;
    QVERIFY(w.exposed);
    w.canvas.createShape(eShapeCircle, nullptr);
    LmShape* s = w.canvas.curShape();
    s->showLabel = true;
    w.canvas.grab(); // painting places the label
    const QRectF label = s->labelRect;
    QVERIFY(!label.isEmpty());
    const QPointF grip = label.center();
    QVERIFY(s->isLabelMoved(grip));
    // The label's centre must not also be a handle, or the press would resize.
    QCOMPARE(s->isResized(grip), -1);
    const QList<QPointF> pts = s->pts;

    const QPointF to = grip + by;
    w.press(grip);
    if (!by.isNull())
        w.move(to);
    w.release(to);

    // Far past the top, the label is held at the picture's top edge, so its offset is whatever
    // lifts the label's top to 0.
    const QPointF expected = by.y() < -1000 ? QPointF(0, -label.top()) : by;
    QCOMPARE(s->labelOffset, expected);
    QCOMPARE(s->pts, pts);
    QCOMPARE(w.canvas.undoStack()->index(), steps);
    QCOMPARE(w.canvas.curShape(), s);
    // A click without moving pushes nothing, so there is no step to undo.
    if (steps == 1)
        return;
    // Step 0 is the creation, and step 1 must be the label move.
    QVERIFY(dynamic_cast<const CommandSetLabelOffset*>(w.canvas.undoStack()->command(1)));
    w.canvas.undo();
    QCOMPARE(s->labelOffset, QPointF(0, 0));
    QCOMPARE(s->pts, pts);
    w.canvas.redo();
    QCOMPARE(s->labelOffset, expected);
}

void tst_LmMeasureWidget::dragRepaintLeavesNoTrace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("grip");
    QTest::newRow("thick arrow by its shaft") << "arrow" << QPointF(800, 600);
    QTest::newRow("thick arrow by its head") << "arrow" << QPointF(900, 600);
    QTest::newRow("star") << "star" << QPointF(800, 600);
    QTest::newRow("text by its frame") << "text" << QPointF(700, 500);
    QTest::newRow("text by a corner") << "text" << QPointF(600, 500);
    QTest::newRow("pen stroke being drawn") << "pen" << QPointF(300, 300);
}

// A drag repaints only where the shape was and is; what the window shows afterwards is
// what a full repaint draws.
void tst_LmMeasureWidget::dragRepaintLeavesNoTrace()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, grip);
    CanvasWindow w;
    QVERIFY(w.exposed);
    ShapeProperty thick;
    thick.color = Qt::darkGreen;
    thick.lineWidth = 20;
    // A circle under the dragged shape gives the partial repaint something to draw around.
    w.canvas.createShape(eShapeCircle, nullptr);
    if (kind == "pen") {
        w.canvas.setPening(true);
        // With the pen on, the width is kept for the coming stroke.
        w.canvas.setLineWidth(20);
    } else {
        w.canvas.createShape(kind == "arrow" ? eShapeArrow
                             : kind == "star" ? eShapeStar
                                              : eShapeText,
                             &thick);
        w.canvas.curShape()->text = QStringLiteral("Cheek cells");
    }
    // Lets the creations paint before the drag starts.
    QCoreApplication::processEvents();
    w.press(grip);
    for (int i = 1; i <= 3; ++i) {
        // Each move goes (190, 130) further, clear of where the shape was.
        w.move(grip + QPointF(190 * i, 130 * i));
        QCoreApplication::processEvents(); // each move repaints on its own
    }
    // Mid-drag: the release repaints everything anyway.
    const QImage shown = windowPixels(w.canvas);
    w.canvas.repaint();
    const QImage full = windowPixels(w.canvas);
    QVERIFY(!shown.isNull());
    // Both snapshots must be the same size before they are compared pixel by pixel.
    QCOMPARE(shown.size(), full.size());
    // A stroke's first piece may be rasterised a shade differently once it has more.
    QVERIFY2(maxDifference(shown, full) <= 3,
             qPrintable(QString("differs by %1").arg(maxDifference(shown, full))));
    w.release(grip + QPointF(570, 390));
    // The stroke's width waits for the stroke: the circle and the stroke are the steps.
    QCOMPARE(w.canvas.undoStack()->index(), kind == "pen" ? 2 : 3);
}

void tst_LmMeasureWidget::penTakesStyleOfCurrentStroke()
{
    CanvasWindow w;
    w.canvas.setPening(true);
    w.canvas.setColor(Qt::blue);
    w.canvas.setLineWidth(7);
    w.drag({400, 400}, {500, 450});
    QCOMPARE(w.canvas.shapes().size(), 1);
    w.drag({600, 400}, {700, 450});
    QCOMPARE(w.canvas.shapes().size(), 2);
    // The second stroke, listed second, takes the colour and width set before the first.
    QCOMPARE(w.canvas.shapes().at(1)->color, QColor(Qt::blue));
    QCOMPARE(w.canvas.shapes().at(1)->lineWidth, 7);
    // A click discards the stroke and the current shape with it: defaults again.
    w.click({800, 800});
    w.drag({900, 400}, {1000, 450});
    QCOMPARE(w.canvas.shapes().size(), 3);
    QCOMPARE(w.canvas.shapes().at(2)->color, LmPen().color);
    QCOMPARE(w.canvas.shapes().at(2)->lineWidth, LmPen().lineWidth);
}

void tst_LmMeasureWidget::unchangedPropertiesPushNothing()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* s = w.canvas.curShape();
    w.canvas.setColor(s->color);
    w.canvas.setLineStyle(eLineStyle(s->lineStyle));
    w.canvas.setLineWidth(s->lineWidth);
    w.canvas.setFontFamily(eFontType(s->fontFamily));
    w.canvas.setFontSize(s->fontSize);
    w.canvas.setText(s->text);
    // Passing each shape's own current value, and the border its own style, must push no step.
    w.canvas.setBorder(w.canvas.border()->borderStyle);
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    const int bigger = s->fontSize + 1;
    w.canvas.setFontSize(bigger);
    w.canvas.setFontSize(bigger);
    w.canvas.setFontSize(bigger + 1);
    QCOMPARE(w.canvas.undoStack()->index(), 3); // two changes, no merging
}

void tst_LmMeasureWidget::contextMenu_data()
{
    QTest::addColumn<bool>("regionMode");
    QTest::addColumn<bool>("clipboardImage");
    QTest::newRow("plain, empty clipboard") << false << false;
    QTest::newRow("region, empty clipboard") << true << false;
    QTest::newRow("plain, picture on the clipboard") << false << true;
    QTest::newRow("region, picture on the clipboard") << true << true;
}

void tst_LmMeasureWidget::contextMenu()
{
    QFETCH(bool, regionMode);
    QFETCH(bool, clipboardImage);
    CanvasWindow w;
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboardImage) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        clipboard->setImage(image);
    } else {
        clipboard->clear();
    }
    w.canvas.createShape(eShapeRect, nullptr);
    if (regionMode)
        w.canvas.setSelection(true);
    LmShape* before = w.canvas.curShape();

    bool shown = false;
    QStringList texts;
    bool copyOn = false;
    bool pasteOn = false;
    // The right press opens the menu in its own event loop. This zero timer fires inside that
    // loop, reads the open menu and closes it so that the press returns.
    QTimer::singleShot(0, [&] {
        QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        shown = true;
        for (QAction* a : m->actions())
            texts << a->text();
        copyOn = m->actions().at(0)->isEnabled();
        pasteOn = m->actions().at(1)->isEnabled();
        m->close();
    });
    w.press({200, 200}, Qt::RightButton);
    QVERIFY(shown);
    QCOMPARE(texts, QStringList({"Copy", "Paste"}));
    // Copy is enabled only in region mode, and Paste only with a picture on the clipboard.
    QCOMPARE(copyOn, regionMode);
    QCOMPARE(pasteOn, clipboardImage);
    // The right press changes neither the current shape nor the undo stack.
    QCOMPARE(w.canvas.curShape(), before);
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    w.release({200, 200}, Qt::RightButton);
}

// The menu's two entries do what Ctrl+C and Ctrl+V do.
void tst_LmMeasureWidget::menuActions()
{
    CanvasWindow w;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    w.canvas.setSelection(true);
    QSignalSpy roi(&w.canvas, &LmMeasureWidget::roiSelected);
    const QList<QAction*> actions = w.canvas.menu()->actions();
    QCOMPARE(actions.size(), 2);
    // Copy reports the region's rectangle through roiSelected.
    actions.at(0)->trigger();
    QCOMPARE(roi.count(), 1);
    QCOMPARE(roi.last().at(0).toRect(), w.canvas.selection()->boundingRect().toRect());
    actions.at(1)->trigger();
    QVERIFY(!w.canvas.selection());
    QCOMPARE(w.canvas.shapes().size(), 1);
    QCOMPARE(w.canvas.shapes().at(0)->shapeType, int(eShapeImageRect));
    // Paste ends region mode and adds the picture. The only step is the paste, because entering
    // region mode is not one.
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    actions.at(0)->trigger(); // no selection any more: nothing to copy
    QCOMPARE(roi.count(), 1);
}

void tst_LmMeasureWidget::copyAndPaste()
{
    CanvasWindow w;
    QVERIFY(w.exposed);
    // Yellow left half, cyan right half, and a thick green box on the copied region.
    QImage picture(CanvasWindow::kPictureW, CanvasWindow::kPictureH, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 800, 1200, Qt::yellow);
    }
    ShapeProperty green;
    green.color = Qt::green;
    green.lineWidth = 8;
    w.canvas.createShape(eShapeRect, &green);
    w.canvas.setSelection(true);

    // What the picture view does with the region: burn, cut out, put on the clipboard.
    QImage expected;
    QRect copied;
    // The handler burns the listed shapes into a copy of the picture, crops the region and puts it
    // on the clipboard; the canvas is expected to paste exactly this.
    connect(&w.canvas, &LmMeasureWidget::roiSelected, this, [&](const QRect& rect) {
        copied = rect;
        QImage burned = picture.copy();
        LmExifManager::instance().burn(burned, w.canvas.getExifShapes());
        expected = burned.copy(rect);
        QApplication::clipboard()->setImage(expected);
    });
    w.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copied, w.canvas.selection()->boundingRect().toRect());
    // The region is the new rect's box, half over yellow and half over cyan.
    QCOMPARE(copied, QRect(600, 500, 400, 200));
    const QImage onClipboard =
        QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onClipboard, expected.convertToFormat(QImage::Format_RGB32));
    // Clipboard pixel (100, 100) is picture point (700, 600) in the yellow half, (300, 100) is
    // (900, 600) in the cyan half, and (200, 1) lies on the green rect's top edge.
    QCOMPARE(onClipboard.pixel(100, 100), qRgb(255, 255, 0));
    QCOMPARE(onClipboard.pixel(300, 100), qRgb(0, 255, 255));
    QCOMPARE(onClipboard.pixel(200, 1), qRgb(0, 255, 0));

    w.key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!w.canvas.selection());
    QCOMPARE(w.canvas.shapes().size(), 2);
    // The pasted picture becomes the second listed shape and the current one.
    QCOMPARE(w.current(), QString("1"));
    QCOMPARE(w.canvas.shapes().at(1)->shapeType, int(eShapeImageRect));
    const QImage pasted = static_cast<LmImageRect*>(w.canvas.shapes().at(1))->image;
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), onClipboard);
    QCOMPARE(w.canvas.undoStack()->index(), 2);

    // Drawn where it lies: centred on the picture, at the canvas's scale.
    w.canvas.setCurShape(nullptr);
    const QImage shown = w.canvas.grab().toImage();
    // w.at maps picture pixels to widget pixels, so these read the canvas where the region's two
    // halves were.
    QCOMPARE(shown.pixel(w.at({700, 600})), qRgb(255, 255, 0));
    QCOMPARE(shown.pixel(w.at({900, 600})), qRgb(0, 255, 255));

    w.canvas.undo();
    QCOMPARE(w.canvas.shapes().size(), 1);
}

void tst_LmMeasureWidget::pasteEndsSelectionMode()
{
    CanvasWindow w;
    QApplication::clipboard()->clear();
    w.canvas.setSelection(true);
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);
    // With the clipboard empty, Ctrl+V still leaves region mode and emits one selection change,
    // but adds no shape and no step.
    w.key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!w.canvas.selection());
    QVERIFY(!w.canvas.curShape());
    QCOMPARE(selected.count(), 1);
    QVERIFY(w.canvas.shapes().isEmpty());
    QCOMPARE(w.canvas.undoStack()->count(), 0);
}

void tst_LmMeasureWidget::resetRemoveAll()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.setBorder(3);
    w.canvas.undo(); // a step to redo, too
    w.canvas.setSelection(true);
    LmBorder* band = w.canvas.border();
    QSignalSpy canUndo(&w.canvas, &LmMeasureWidget::canUndoChanged);
    QSignalSpy canRedo(&w.canvas, &LmMeasureWidget::canRedoChanged);
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);

    // eResetRemoveAll empties the list, leaves region mode and clears the history, but keeps the
    // same border object.
    w.canvas.reset(eResetRemoveAll);
    QVERIFY(w.canvas.shapes().isEmpty());
    QVERIFY(!w.canvas.selection());
    QVERIFY(!w.canvas.curShape());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(w.canvas.border(), band);
    QCOMPARE(w.canvas.border()->borderStyle, 0); // the undone pattern stays undone
    QVERIFY(!w.canvas.undoStack()->canUndo());
    QVERIFY(!w.canvas.undoStack()->canRedo());
    QVERIFY(!canUndo.isEmpty() && !canUndo.last().at(0).toBool());
    QVERIFY(!canRedo.isEmpty() && !canRedo.last().at(0).toBool());

    // The pattern in force stays drawn.
    w.canvas.setBorder(1);
    w.canvas.reset(eResetRemoveAll);
    QCOMPARE(w.canvas.border()->borderStyle, 1);
    const QImage shown = w.canvas.grab().toImage();
    // Picture point (2, 600) lies in the frame band and must show the border colour.
    QCOMPARE(QColor(shown.pixel(w.at({2, 600}))), w.canvas.border()->color);
}

void tst_LmMeasureWidget::resetUndoAll()
{
    CanvasWindow w;
    LmShape* base = LmShapeFactory::createShape(eShapeCircle, nullptr);
    // The circle is loaded as the starting state, and its measurement data is the reference.
    w.canvas.addExifShapes({base});
    const QByteArray before = LmExifManager::instance().getMeasureData(w.canvas.getExifShapes());

    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.setColor(Qt::blue);
    w.canvas.setCurShape(base);
    w.canvas.setColor(Qt::black);
    w.canvas.setBorder(5);
    w.drag({800, 550}, {850, 600}); // the circle's centre area
    w.key(Qt::Key_Backspace);
    QVERIFY(w.canvas.undoStack()->index() >= 6);
    QVERIFY(LmExifManager::instance().getMeasureData(w.canvas.getExifShapes()) != before);

    // eResetUndoAll returns to the loaded state: the same data, only the loaded circle, the plain
    // border and an empty history.
    w.canvas.reset(eResetUndoAll);
    QCOMPARE(LmExifManager::instance().getMeasureData(w.canvas.getExifShapes()), before);
    QCOMPARE(w.canvas.shapes(), QList<LmShape*>({base}));
    QCOMPARE(w.canvas.border()->borderStyle, 0);
    QVERIFY(!w.canvas.undoStack()->canUndo());
    QVERIFY(!w.canvas.undoStack()->canRedo());
}

void tst_LmMeasureWidget::destructionEmitsNothing()
{
    auto w = std::make_unique<CanvasWindow>();
    LmMeasureWidget& c = w->canvas;
    c.createShape(eShapeRect, nullptr);
    c.createShape(eShapeLine, nullptr);
    c.undo(); // the line now lives only in its command
    c.createShape(eShapeText, nullptr);
    w->click({800, 600}); // editor open
    QVERIFY(c.editPanel());
    QTest::keyClicks(c.editPanel(), "typed");
    c.setPening(true);
    c.setColor(Qt::magenta); // a step naming the stroke in progress
    w->press({100, 100});
    w->move({150, 150}); // a stroke in progress, button still down

    // Spies attach after the setup, so only the teardown is observed.
    QSignalSpy canUndo(&c, &LmMeasureWidget::canUndoChanged);
    QSignalSpy canRedo(&c, &LmMeasureWidget::canRedoChanged);
    QSignalSpy selected(&c, &LmMeasureWidget::shapeSelected);
    QSignalSpy roi(&c, &LmMeasureWidget::roiSelected);
    QVERIFY(c.undoStack()->count() >= 3);
    // Destroys the window and canvas with an open editor, a held button and steps that name
    // unlisted shapes; none of this may emit.
    w.reset();
    QCOMPARE(canUndo.count(), 0);
    QCOMPARE(canRedo.count(), 0);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(roi.count(), 0);
}

// The document alone, torn down with steps that name shapes it no longer lists.
void tst_LmMeasureWidget::documentDestructionEmitsNothing()
{
    auto d = std::make_unique<DocumentEditor>();
    d->run(QStringLiteral("new rect; new line; undo; new text; bs; pen on; width 7"));
    d->doc.setSelectionShape(true);
    // Three steps: the rect, the text and the text's removal. The undone line is dropped when the
    // text is added, and setting the width with the pen on pushes nothing.
    QCOMPARE(d->undoStack()->count(), 3);

    QSignalSpy canUndo(d->undoStack(), &QUndoStack::canUndoChanged);
    QSignalSpy indexChanged(d->undoStack(), &QUndoStack::indexChanged);
    QSignalSpy current(&d->doc, &LmAnnotationDocument::currentChanged);
    QSignalSpy changed(&d->doc, &LmAnnotationDocument::changed);
    QSignalSpy released(&d->doc, &LmAnnotationDocument::shapeReleased);
    d.reset();
    QCOMPARE(canUndo.count(), 0);
    QCOMPARE(indexChanged.count(), 0);
    QCOMPARE(current.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(released.count(), 0);
}

void tst_LmMeasureWidget::getExifShapes()
{
    CanvasWindow w;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    w.canvas.onPasteAction();
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.setSelection(true);
    QCOMPARE(w.canvas.shapes().size(), 2);
    const QList<LmShape*> out = w.canvas.getExifShapes();
    QCOMPARE(out.size(), 2);
    // Of the two listed shapes only the circle is returned, followed by the border; the pasted
    // picture and the region are left out.
    QCOMPARE(out.at(0), w.canvas.shapes().at(1));
    QCOMPARE(out.at(1), static_cast<LmShape*>(w.canvas.border()));
}

void tst_LmMeasureWidget::addExifShapesResetsHistory()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.setColor(Qt::blue);
    w.canvas.createShape(eShapeLine, nullptr);
    w.canvas.undo(); // the line is only in the history
    QVERIFY(w.canvas.undoStack()->canRedo());

    // Nothing to load changes nothing.
    w.canvas.addExifShapes({});
    // An empty list keeps both the shapes and the history at index 2.
    QCOMPARE(w.canvas.undoStack()->index(), 2);

    LmShape* circle = LmShapeFactory::createShape(eShapeCircle, nullptr);
    auto* band = static_cast<LmBorder*>(LmShapeFactory::createShape(eShapeBorder, nullptr));
    band->setBorderStyle(eBorderDense4);
    LmShape* laterBand = LmShapeFactory::createShape(eShapeBorder, nullptr);
    w.canvas.setCurShape(w.canvas.shapes().at(0));
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);
    QSignalSpy canUndo(&w.canvas, &LmMeasureWidget::canUndoChanged);

    // The first border in the list becomes the canvas's border, and a later border is kept as a
    // listed shape.
    w.canvas.addExifShapes({circle, band, laterBand});
    QCOMPARE(w.canvas.border(), band);
    QCOMPARE(w.canvas.shapes(), QList<LmShape*>({circle, laterBand}));
    QVERIFY(!w.canvas.curShape());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).value<LmShape*>(), nullptr);
    QCOMPARE(w.canvas.undoStack()->count(), 0);
    QVERIFY(!canUndo.isEmpty() && !canUndo.last().at(0).toBool());
    // Nothing in the history can reach the shapes that were replaced.
    w.canvas.undo();
    w.canvas.redo();
    QCOMPARE(w.canvas.shapes(), QList<LmShape*>({circle, laterBand}));
    // setBorder acts on the loaded band and can be undone again.
    w.canvas.setBorder(eBorderSolid);
    QCOMPARE(band->borderStyle, int(eBorderSolid));
    w.canvas.undo();
    QCOMPARE(band->borderStyle, int(eBorderDense4));
}

void tst_LmMeasureWidget::addExifShapesRefusesShapesInUse_data()
{
    QTest::addColumn<bool>("model"); // the document alone, without the canvas
    QTest::addColumn<QString>("script");
    // Each script gives two rows, one on the canvas and one on the document model alone.
    const auto row = [](const char* name, const QString& script) {
        QTest::newRow(name) << false << script;
        QTest::newRow(qPrintable(QStringLiteral("model: ") + name)) << true << script;
    };
    row("removed by backspace", "new rect; new circle; cur 0; bs");
    row("an undone addition", "new rect; new circle; undo");
    row("a stroke that only its undone addition names",
        "new rect; pen on; color blue; drag 300 300 400 400; undo; pen off");
}

namespace {

// Uses every listed shape after a load: the sanitizer build checks each is alive.
void useLoaded(CanvasWindow& w, LmShape* loaded)
{
    w.canvas.grab(); // paints every listed shape
    // The drag and its undo exercise the loaded shape as the current one.
    w.canvas.setCurShape(loaded);
    w.drag({700, 600}, {750, 650});
    w.canvas.undo();
}

void useLoaded(DocumentEditor& d, LmShape* loaded)
{
    // Serialising the listed shapes after the load must give data.
    QVERIFY(!LmExifManager::instance().getMeasureData(d.doc.getExifShapes()).isEmpty());
    d.setCurShape(loaded);
    d.setLineWidth(loaded->lineWidth + 3);
    d.undo();
}

// A shape that only a step still names is the canvas's, not the caller's: taking it in
// would leave the list holding it when clearing the history frees it.
template <class Editor>
void refuseShapesInUse(Editor& w, const QString& script)
{
    auto& c = w.target();
    w.run(script);
    LmShape* named = nullptr;
    for (int i = 0; i < c.undoStack()->count(); ++i) {
        auto* step = dynamic_cast<const LmUndoCommand*>(c.undoStack()->command(i));
        // Finds a step whose target the list no longer holds; if there are several, the last one
        // is used.
        if (step && !c.shapes().contains(step->target()))
            named = step->target();
    }
    QVERIFY(named);
    LmShape* loaded = LmShapeFactory::createShape(eShapeLine, nullptr);
    // The shape only a step still names and a shape already listed are both refused. Only the
    // fresh line is taken in, and the history is cleared.
    c.addExifShapes({named, loaded, c.shapes().at(0)});
    QCOMPARE(c.shapes(), QList<LmShape*>({loaded}));
    QCOMPARE(c.undoStack()->count(), 0);
    useLoaded(w, loaded);
    QCOMPARE(c.shapes(), QList<LmShape*>({loaded}));
}

} // namespace

void tst_LmMeasureWidget::addExifShapesRefusesShapesInUse()
{
    QFETCH(bool, model);
    QFETCH(QString, script);
    if (model) {
        DocumentEditor d;
        refuseShapesInUse(d, script);
        return;
    }
    CanvasWindow w;
    refuseShapesInUse(w, script);
}

void tst_LmMeasureWidget::noPictureYet()
{
    CanvasWindow w;
    // Scale 0 with an empty rect, so no picture is placed yet.
    w.canvas.setPictureGeometry(0, QRectF());
    QPointF p(300, 200);
    w.canvas.screenMapToImage(p);
    // With no picture placed, any point maps to the origin.
    QCOMPARE(p, QPointF(0, 0));

    w.canvas.createShape(eShapeText, nullptr);
    w.canvas.editText(true);
    QVERIFY(w.canvas.editPanel());
    // The editor's width and font must stay in sane ranges without a picture scale.
    QVERIFY(w.canvas.editPanel()->width() >= 0 && w.canvas.editPanel()->width() < 10000);
    QVERIFY(w.canvas.editPanel()->font().pixelSize() > 0);
    w.canvas.editText(false);
    QTest::mousePress(&w.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(&w.canvas, QPoint(350, 260));
    QTest::mouseRelease(&w.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(350, 260));
    w.canvas.grab();
    // Whatever shapes the drag left must have only finite points.
    for (LmShape* s : qAsConst(w.canvas.shapes())) {
        for (const QPointF& q : qAsConst(s->pts))
            QVERIFY(std::isfinite(q.x()) && std::isfinite(q.y()));
    }
}

QTEST_MAIN(tst_LmMeasureWidget)
#include "tst_lmmeasurewidget.moc"
