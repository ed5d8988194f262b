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
    QList<LmShape*> all = canvas.shapes();
    all.append(canvas.border());
    QByteArray out = LmExifManager::instance().getMeasureData(all);
    for (const LmShape* shape : qAsConst(all))
        out += exactState(*shape);
    out += QByteArray::number(canvas.border()->borderStyle);
    return out;
}

// Which step the stack stands on. Each command gets a serial number the moment it is
// pushed, so a new step is told from an earlier one even at the same address.
class StepNames : public QObject
{
public:
    explicit StepNames(QUndoStack& stack) : stack(stack)
    {
        connect(&stack, &QUndoStack::indexChanged, this, [this](int index) {
            moved = true;
            if (index == 0)
                return;
            auto* command = const_cast<QUndoCommand*>(this->stack.command(index - 1));
            if (command->text().isEmpty())
                command->setText(QString::number(++serial));
        });
    }

    QString current() const
    {
        const int index = stack.index();
        return index == 0 ? QStringLiteral("start") : stack.command(index - 1)->text();
    }

    QUndoStack& stack;
    int serial = 0;
    bool moved = false; // the stack's step changed since this was last cleared
};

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
    void removedShapeComesBackInPlace();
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
    QTest::newRow("remove from under others, undo, redo, undo")
        << "new rect; new circle; new square; cur 0; bs; undo; redo; undo" << -1;

    // Keys, a second button and lost releases while a button is held.
    QTest::newRow("backspace and paste during drags")
        << "new rect; new circle; press 800 600; move 850 620; key Backspace; move 900 650;"
           "release 900 650; undo; press 700 600; move 720 640; paste 40 30; move 760 660;"
           "release 760 660; undo; undo; redo" << -1;
    QTest::newRow("undo and redo keys during drags")
        << "new line; new rect; press 700 600; move 750 620; key Ctrl+Z; move 800 650;"
           "release 800 650; key Ctrl+Shift+Z; press 700 600; move 650 580; key Ctrl+Shift+Z;"
           "release 650 580; color blue; press 700 600; move 720 610; key Ctrl+Z;"
           "release 720 610; undo; redo" << -1;
    QTest::newRow("second button and lost releases during drags")
        << "new rect; press 700 600; move 750 620; press 750 620 middle; move 800 650;"
           "release 800 650 middle; release 800 650; new circle; press 800 600; move 820 630;"
           "lose 820 630; move 900 650; drag 900 600 950 600; press 1000 600; move 1050 600;"
           "lose 1050 600; press 1050 600; move 1100 620; release 1100 620" << -1;
    QTest::newRow("pen strokes cut by keys")
        << "new rect; pen on; press 300 300; move 350 350; key Ctrl+Z; move 400 400;"
           "release 400 400; drag 300 300 400 400; press 500 500; move 550 520; key Ctrl+Z;"
           "move 600 600; release 600 600; key Ctrl+Shift+Z; pen off" << -1;
    QTest::newRow("handle drag cut by a removal, then undone")
        << "new rect; new circle; cur 0; press 600 500; move 550 450; key Backspace;"
           "move 500 400; release 500 400; undo; undo; drag 600 500 650 520" << -1;
}

// After every step the canvas is serialised. Whenever the history comes back to a step,
// the canvas is what it was when that step was first reached, byte for byte, in painting
// order too; so it is after undoing everything and after redoing everything.
void tst_LmUndoCommands::history()
{
    QFETCH(QString, script);
    QFETCH(int, kinds);
    CanvasWindow w;
    QVERIFY(w.exposed);
    QUndoStack* stack = w.canvas.undoStack();
    StepNames names(*stack);
    const QByteArray first = snapshot(w.canvas);
    QMap<int, QPair<QString, QByteArray>> steps;
    steps.insert(0, {names.current(), first});
    // A step seen before must look as it did; a new one is recorded.
    auto visit = [&](const QString& where) {
        const int index = stack->index();
        const QString name = names.current();
        if (steps.contains(index) && steps.value(index).first == name) {
            QVERIFY2(snapshot(w.canvas) == steps.value(index).second,
                     qPrintable(QString("%1: step %2").arg(where).arg(index)));
        } else {
            steps.insert(index, {name, snapshot(w.canvas)});
        }
    };
    QString done;
    w.run(script, [&] {
        done += '.';
        // Within a step, or while a drag is under way, the canvas may differ from its step.
        if (names.moved)
            visit(QStringLiteral("after %1 script steps").arg(done.size()));
        names.moved = false;
    });
    QVERIFY(stack->count() > 0);
    if (kinds > 0)
        QCOMPARE(commandKinds(*stack).size(), kinds);
    // Walk forward to the newest state first, so that it is known.
    while (stack->canRedo()) {
        w.canvas.redo();
        visit(QStringLiteral("redo"));
    }
    const QByteArray last = snapshot(w.canvas);

    while (stack->canUndo()) {
        w.canvas.undo();
        visit(QStringLiteral("undo"));
    }
    QCOMPARE(snapshot(w.canvas), first);
    while (stack->canRedo()) {
        w.canvas.redo();
        visit(QStringLiteral("redo"));
    }
    QCOMPARE(snapshot(w.canvas), last);
}

void tst_LmUndoCommands::colourTwiceThenUndo()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeLine, nullptr);
    LmShape* line = w.canvas.curShape();
    const QColor first = line->color;
    w.canvas.setColor(Qt::green);
    w.canvas.setColor(Qt::blue);
    QCOMPARE(w.canvas.undoStack()->count(), 3);
    w.canvas.undo();
    QCOMPARE(line->color, QColor(Qt::green));
    QVERIFY(!w.canvas.curShape()); // undo leaves nothing selected
    w.canvas.undo();
    QCOMPARE(line->color, first);
    w.canvas.undo();
    QVERIFY(w.canvas.shapes().isEmpty());
    QVERIFY(!w.canvas.curShape());
}

// Undo puts a removed shape back where it lay in the painting order, so undoing and
// redoing never reorders the picture.
void tst_LmUndoCommands::removedShapeComesBackInPlace()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeRect, nullptr);
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.createShape(eShapeLine, nullptr);
    LmShape* first = w.canvas.shapes().at(0);
    LmShape* third = w.canvas.shapes().at(2);
    w.canvas.setCurShape(first);
    QSignalSpy selected(&w.canvas, &LmMeasureWidget::shapeSelected);
    w.key(Qt::Key_Backspace);
    QCOMPARE(w.canvas.shapes().size(), 2);
    QCOMPARE(w.canvas.curShape(), third);
    QCOMPARE(selected.last().at(0).value<LmShape*>(), third);
    const QList<LmShape*> order = {first, w.canvas.shapes().at(0), third};
    w.canvas.undo();
    QCOMPARE(w.canvas.shapes(), order);
    QCOMPARE(w.canvas.curShape(), first);
    QVERIFY(first->selected);
    QVERIFY(!third->selected);
    w.canvas.redo();
    w.canvas.undo();
    QCOMPARE(w.canvas.shapes(), order);
}

void tst_LmUndoCommands::borderKeepsItsIdentity()
{
    CanvasWindow w;
    LmBorder* band = w.canvas.border();
    w.canvas.setBorder(3);
    QCOMPARE(band->borderStyle, 3);
    w.canvas.undo();
    QCOMPARE(w.canvas.border(), band);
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
    QVERIFY(w.canvas.undoStack()->canRedo());
    QCOMPARE(canRedo.last().at(0).toBool(), true);
    w.canvas.createShape(eShapeCircle, nullptr);
    QVERIFY(!w.canvas.undoStack()->canRedo());
    QCOMPARE(canRedo.last().at(0).toBool(), false);
    w.canvas.redo();
    QCOMPARE(w.canvas.shapes().size(), 1);
    QCOMPARE(w.canvas.shapes().at(0)->shapeType, int(eShapeCircle));
}

// A command's shape outlives everything the canvas does with it: the command frees it
// last when nothing else holds it, and never while the canvas still lists it.
void tst_LmUndoCommands::commandsKeepTheirShapes()
{
    CanvasWindow w;
    w.canvas.setPening(true);
    LmShape* stroke = w.canvas.curShape();
    QVERIFY(stroke);
    w.canvas.setColor(Qt::blue);
    w.canvas.setPening(false); // the stroke leaves the canvas; the colour step still names it
    QVERIFY(!w.canvas.pen());
    w.canvas.undo();
    QCOMPARE(stroke->color, LmPen().color); // still alive: the sanitizer build checks this
    w.canvas.redo();
    QCOMPARE(stroke->color, QColor(Qt::blue));

    // Added directly: the canvas lists it, the command does not free it.
    LmShape* circle = LmShapeFactory::createShape(eShapeCircle, nullptr);
    w.canvas.addShape(circle);
    w.canvas.undoStack()->clear();
    QCOMPARE(w.canvas.shapes(), QList<LmShape*>({circle}));
    QCOMPARE(circle->shapeType, int(eShapeCircle));
    // A shape the canvas does not list cannot be removed through it.
    LmShape* stranger = LmShapeFactory::createShape(eShapeLine, nullptr);
    w.canvas.removeShape(stranger);
    QCOMPARE(w.canvas.undoStack()->count(), 0);
    delete stranger;
}

QTEST_MAIN(tst_LmUndoCommands)
#include "tst_lmundocommands.moc"
