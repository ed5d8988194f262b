#include "canvastesthelpers.h"

#include "annotation/commandaddshape.h"
#include "annotation/commandremoveshape.h"
#include "annotation/commandsetborder.h"
#include "annotation/commandsetcolor.h"
#include "annotation/commandsetfontfamily.h"
#include "annotation/commandsetfontsize.h"
#include "annotation/commandsetlabeloffset.h"
#include "annotation/commandsetlinestyle.h"
#include "annotation/commandsetlinewidth.h"
#include "annotation/commandsetpts.h"
#include "annotation/commandsettext.h"
#include "annotation/lmborder.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmshapefactory.h"
#include "app/lmfont.h"

#include <QDataStream>
#include <QMap>
#include <QSet>
#include <QUndoStack>

#include <algorithm>

namespace {

// What the store rounds or leaves out: exact points, label offset, alpha, pasted pictures.
QByteArray exactState(const LmShape& shape)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << shape.shapeType << shape.pts << shape.labelOffset << shape.color.rgba()
      << shape.lineStyle << shape.lineWidth << shape.fontFamily << shape.fontSize << shape.text;
    if (shape.shapeType == eShapeImageRect)
        s << static_cast<const LmImageRect&>(shape).image.size();
    return out;
}

// The canvas as the shape store writes it, then the exact state of each shape.
QByteArray snapshot(const LmMeasureWidget& canvas)
{
    QList<LmShape*> all = canvas.shapes;
    all.append(canvas.border);
    QByteArray out = LmExifManager::instance().getMeasureData(all);
    for (const LmShape* shape : qAsConst(all))
        out += exactState(*shape);
    out += QByteArray::number(canvas.border->borderStyle);
    return out;
}

// The same content regardless of painting order: a removal that is undone puts the shape
// back on top, so the order of the steps in between may differ.
QList<QByteArray> contents(const LmMeasureWidget& canvas)
{
    QList<QByteArray> parts;
    for (const LmShape* shape : canvas.shapes)
        parts << LmExifManager::instance().getMeasureData({const_cast<LmShape*>(shape)}) +
                     exactState(*shape);
    parts << exactState(*canvas.border) + QByteArray::number(canvas.border->borderStyle);
    std::sort(parts.begin(), parts.end());
    return parts;
}

// The kinds of the commands on the stack.
QSet<QString> commandKinds(const QUndoStack& stack)
{
    QSet<QString> kinds;
    for (int i = 0; i < stack.count(); ++i) {
        const QUndoCommand* c = stack.command(i);
        if (dynamic_cast<const CommandAddShape*>(c)) kinds << "add";
        if (dynamic_cast<const CommandRemoveShape*>(c)) kinds << "remove";
        if (dynamic_cast<const CommandSetColor*>(c)) kinds << "colour";
        if (dynamic_cast<const CommandSetLineStyle*>(c)) kinds << "line style";
        if (dynamic_cast<const CommandSetLineWidth*>(c)) kinds << "line width";
        if (dynamic_cast<const CommandSetFontFamily*>(c)) kinds << "font family";
        if (dynamic_cast<const CommandSetFontSize*>(c)) kinds << "font size";
        if (dynamic_cast<const CommandSetText*>(c)) kinds << "text";
        if (dynamic_cast<const CommandSetBorder*>(c)) kinds << "border";
        if (dynamic_cast<const CommandSetPts*>(c)) kinds << "points";
        if (dynamic_cast<const CommandSetLabelOffset*>(c)) kinds << "label offset";
    }
    return kinds;
}

} // namespace

class tst_LmUndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void history_data();
    void history();
    void colourTwiceThenUndo();
    void removedShapeComesBackOnTop();
    void borderKeepsItsIdentity();
    void newEditDropsRedo();
    void commandsKeepTheirShapes();
};

void tst_LmUndoCommands::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmUndoCommands::history_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kinds"); // of commands left on the stack
    QTest::newRow("every command kind")
        << "new rect; drag 700 600 800 650; drag 1100 550 1200 500; color blue; style 1;"
           "width 5; new text; family 2; size 20; click 200 200; cur 1; click 800 600;"
           "type hello; click 200 200; border 3; cur 0; label 4 5; pen on; color green;"
           "pen off; pen on; drag 300 300 400 380; pen off; paste 60 30; drag 800 600 900 650;"
           "new circle; bs; new star; drag 800 600 700 500; new line; color black; none;"
           "cur 0; bs" << 11;
    QTest::newRow("stroke in progress recoloured, then pen off")
        << "new rect; pen on; color blue; width 9; pen off; undo; undo; redo" << -1;
    QTest::newRow("stroke in progress recoloured, then a single click")
        << "pen on; color blue; click 300 300; drag 300 300 400 400; undo; undo" << -1;
    QTest::newRow("selection recoloured, then selection off")
        << "new circle; sel on; color blue; sel off; undo; new rect" << -1;
    QTest::newRow("undo while editing, then edit again")
        << "new text; click 800 600; type abc; undo; redo; click 800 600; click 800 600; type d;"
           "click 200 200" << -1;
    QTest::newRow("undone shapes dropped by a new push")
        << "new rect; new circle; new line; undo; undo; new star; drag 800 600 850 600" << -1;
    QTest::newRow("remove, undo, remove again")
        << "new rect; new circle; new square; cur 0; bs; undo; bs; undo; undo" << -1;
    QTest::newRow("region mode: undo, then drag the selection")
        << "new rect; new circle; sel on; undo; drag 800 600 900 650; sel off" << -1;
    QTest::newRow("paste over a selection")
        << "new rect; sel on; drag 800 600 850 600; paste 30 30; bs; undo" << -1;
}

// After every step the canvas is serialised. Undoing everything gives the first state and
// redoing everything the last, byte for byte; every step in between has the same shapes.
void tst_LmUndoCommands::history()
{
    QFETCH(QString, script);
    QFETCH(int, kinds);
    CanvasWindow w;
    QVERIFY(w.exposed);
    const QByteArray first = snapshot(w.canvas);
    QMap<int, QList<QByteArray>> steps;
    steps.insert(0, contents(w.canvas));
    w.run(script, [&] {
        const int index = w.canvas.undoStack->index();
        // Steps past the stack's end were dropped by a push.
        while (!steps.isEmpty() && steps.lastKey() > w.canvas.undoStack->count()) {
            const int dropped = steps.lastKey();
            steps.remove(dropped);
        }
        steps.insert(index, contents(w.canvas));
    });
    QUndoStack* stack = w.canvas.undoStack;
    QVERIFY(stack->count() > 0);
    if (kinds > 0)
        QCOMPARE(commandKinds(*stack).size(), kinds);
    // Walk forward to the newest state first, so that it is known.
    while (stack->canRedo()) {
        w.canvas.redo();
        if (steps.contains(stack->index()))
            QCOMPARE(contents(w.canvas), steps.value(stack->index()));
        steps.insert(stack->index(), contents(w.canvas));
    }
    const QByteArray last = snapshot(w.canvas);

    while (stack->canUndo()) {
        w.canvas.undo();
        QVERIFY2(contents(w.canvas) == steps.value(stack->index()),
                 qPrintable(QString("after undo to step %1").arg(stack->index())));
    }
    QCOMPARE(snapshot(w.canvas), first);
    while (stack->canRedo()) {
        w.canvas.redo();
        QVERIFY2(contents(w.canvas) == steps.value(stack->index()),
                 qPrintable(QString("after redo to step %1").arg(stack->index())));
    }
    QCOMPARE(snapshot(w.canvas), last);
}

void tst_LmUndoCommands::colourTwiceThenUndo()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeLine, nullptr);
    LmShape* line = w.canvas.curShape;
    const QColor first = line->color;
    w.canvas.setColor(Qt::green);
    w.canvas.setColor(Qt::blue);
    QCOMPARE(w.canvas.undoStack->count(), 3);
    w.canvas.undo();
    QCOMPARE(line->color, QColor(Qt::green));
    QVERIFY(!w.canvas.curShape); // undo leaves nothing selected
    w.canvas.undo();
    QCOMPARE(line->color, first);
    w.canvas.undo();
    QVERIFY(w.canvas.shapes.isEmpty());
    QVERIFY(!w.canvas.curShape);
}

void tst_LmUndoCommands::removedShapeComesBackOnTop()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.createShape(eShapeLine, nullptr);
    LmShape* first = w.canvas.shapes.at(0);
    LmShape* third = w.canvas.shapes.at(2);
    w.canvas.setCurShape(first);
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);
    w.key(Qt::Key_Backspace);
    QCOMPARE(w.canvas.shapes.size(), 2);
    QCOMPARE(w.canvas.curShape, third);
    QCOMPARE(selected.last().at(0).value<LmShape*>(), third);
    w.canvas.undo();
    QCOMPARE(w.canvas.shapes.last(), first);
    QCOMPARE(w.canvas.curShape, first);
    QVERIFY(first->selected);
    QVERIFY(!third->selected);
}

void tst_LmUndoCommands::borderKeepsItsIdentity()
{
    CanvasWindow w;
    LmBorder* band = w.canvas.border;
    w.canvas.setBorder(3);
    QCOMPARE(band->borderStyle, 3);
    w.canvas.undo();
    QCOMPARE(w.canvas.border, band);
    QCOMPARE(band->borderStyle, 0);
    QCOMPARE(band->brushStyle, Qt::NoBrush);
    w.canvas.redo();
    QCOMPARE(band->borderStyle, 3);
}

void tst_LmUndoCommands::newEditDropsRedo()
{
    CanvasWindow w;
    QSignalSpy canRedo(&w.canvas, &LmMeasureWidget::canRedoChanged);
    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.undo();
    QVERIFY(w.canvas.undoStack->canRedo());
    QCOMPARE(canRedo.last().at(0).toBool(), true);
    w.canvas.createShape(eShapeCircle, nullptr);
    QVERIFY(!w.canvas.undoStack->canRedo());
    QCOMPARE(canRedo.last().at(0).toBool(), false);
    w.canvas.redo();
    QCOMPARE(w.canvas.shapes.size(), 1);
    QCOMPARE(w.canvas.shapes.at(0)->shapeType, int(eShapeCircle));
}

// A command's shape outlives everything the canvas does with it: the command frees it
// last when nothing else holds it, and never while the canvas still lists it.
void tst_LmUndoCommands::commandsKeepTheirShapes()
{
    CanvasWindow w;
    w.canvas.setPening(true);
    LmShape* stroke = w.canvas.curShape;
    QVERIFY(stroke);
    w.canvas.setColor(Qt::blue);
    w.canvas.setPening(false); // the stroke leaves the canvas; the colour step still names it
    QVERIFY(!w.canvas.pen);
    w.canvas.undo();
    QCOMPARE(stroke->color, LmPen().color); // still alive: the sanitizer build checks this
    w.canvas.redo();
    QCOMPARE(stroke->color, QColor(Qt::blue));

    // Added directly: the canvas lists it, the command does not free it.
    LmShape* circle = LmShapeFactory::createShape(eShapeCircle, nullptr);
    w.canvas.addShape(circle);
    w.canvas.undoStack->clear();
    QCOMPARE(w.canvas.shapes, QList<LmShape*>({circle}));
    QCOMPARE(circle->shapeType, int(eShapeCircle));
    // A shape the canvas does not list cannot be removed through it.
    LmShape* stranger = LmShapeFactory::createShape(eShapeLine, nullptr);
    w.canvas.removeShape(stranger);
    QCOMPARE(w.canvas.undoStack->count(), 0);
    delete stranger;
}

QTEST_MAIN(tst_LmUndoCommands)
#include "tst_lmundocommands.moc"
