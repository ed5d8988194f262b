#include "canvastesthelpers.h"
#include "documenttesthelpers.h"
#include "historytesthelpers.h"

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
#include "core/lmfont.h"

#include <QDataStream>
#include <QMap>
#include <QSet>
#include <QUndoStack>

#include <cmath>
#include <memory>


namespace {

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
    // Each of these runs on a canvas and on a document alone.
    void colourTwiceThenUndo_data() { onCanvasOrModel_data(); }
    void colourTwiceThenUndo();
    void removedShapeComesBackInPlace_data() { onCanvasOrModel_data(); }
    void removedShapeComesBackInPlace();
    void borderKeepsItsIdentity_data() { onCanvasOrModel_data(); }
    void borderKeepsItsIdentity();
    void newEditDropsRedo_data() { onCanvasOrModel_data(); }
    void newEditDropsRedo();
    void commandsKeepTheirShapes_data() { onCanvasOrModel_data(); }
    void commandsKeepTheirShapes();
    void lettingGoOfTheCurrentShape_data();
    void lettingGoOfTheCurrentShape();
    void strokeInProgressTakesNoPlaceSteps_data();
    void strokeInProgressTakesNoPlaceSteps();
    void penSettingsRideOnTheStroke_data();
    void penSettingsRideOnTheStroke();
    void strayArgumentsAreRefused_data();
    void strayArgumentsAreRefused();
    void stepDuringDrag_data();
    void stepDuringDrag();

private:
    static void onCanvasOrModel_data();
};

void tst_LmUndoCommands::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmUndoCommands::history_data()
{
    QTest::addColumn<bool>("model"); // the document alone, without the canvas
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kinds"); // of commands left on the stack
    // Every row runs on the canvas; those that need no mouse and no keys on the model too.
    const auto row = [](const char* name, const QString& script, int kinds) {
        QTest::newRow(name) << false << script << kinds;
        if (widgetFreeScript(script))
            QTest::newRow(qPrintable(QStringLiteral("model: ") + name)) << true << script << kinds;
    };
    row("every command kind",
        "new rect; drag 700 600 800 650; drag 1100 550 1200 500; color blue; style 1;"
        "width 5; new text; family 2; size 20; click 200 200; cur 1; click 800 600;"
        "type hello; click 200 200; border 3; cur 0; label 4 5; pen on; color green;"
        "pen off; pen on; drag 300 300 400 380; pen off; paste 60 30; drag 800 600 900 650;"
        "new circle; bs; new star; drag 800 600 700 500; new line; color black; none;"
        "cur 0; bs", 11);
    row("stroke in progress recoloured, then pen off",
        "new rect; pen on; color blue; width 9; pen off; undo; undo; redo", -1);
    row("stroke in progress recoloured, then a single click",
        "pen on; color blue; click 300 300; drag 300 300 400 400; undo; undo", -1);
    row("selection recoloured, then selection off",
        "new circle; sel on; color blue; sel off; undo; new rect", -1);
    row("undo while editing, then edit again",
        "new text; click 800 600; type abc; undo; redo; click 800 600; click 800 600; type d;"
        "click 200 200", -1);
    row("undone shapes dropped by a new push",
        "new rect; new circle; new line; undo; undo; new star; drag 800 600 850 600", -1);
    row("remove, undo, remove again",
        "new rect; new circle; new square; cur 0; bs; undo; bs; undo; undo", -1);
    row("region mode: undo, then drag the selection",
        "new rect; new circle; sel on; undo; drag 800 600 900 650; sel off", -1);
    row("paste over a selection",
        "new rect; sel on; drag 800 600 850 600; paste 30 30; bs; undo", -1);
    row("remove from under others, undo, redo, undo",
        "new rect; new circle; new square; cur 0; bs; undo; redo; undo", -1);

    // Keys, a second button and lost releases while a button is held.
    row("backspace and paste during drags",
        "new rect; new circle; press 800 600; move 850 620; key Backspace; move 900 650;"
        "release 900 650; undo; press 700 600; move 720 640; paste 40 30; move 760 660;"
        "release 760 660; undo; undo; redo", -1);
    row("undo and redo keys during drags",
        "new line; new rect; press 700 600; move 750 620; key Ctrl+Z; move 800 650;"
        "release 800 650; key Ctrl+Shift+Z; press 700 600; move 650 580; key Ctrl+Shift+Z;"
        "release 650 580; color blue; press 700 600; move 720 610; key Ctrl+Z;"
        "release 720 610; undo; redo", -1);
    row("second button and lost releases during drags",
        "new rect; press 700 600; move 750 620; press 750 620 middle; move 800 650;"
        "release 800 650 middle; release 800 650; new circle; press 800 600; move 820 630;"
        "lose 820 630; move 900 650; drag 900 600 950 600; press 1000 600; move 1050 600;"
        "lose 1050 600; press 1050 600; move 1100 620; release 1100 620", -1);
    row("pen strokes cut by keys",
        "new rect; pen on; press 300 300; move 350 350; key Ctrl+Z; move 400 400;"
        "release 400 400; drag 300 300 400 400; press 500 500; move 550 520; key Ctrl+Z;"
        "move 600 600; release 600 600; key Ctrl+Shift+Z; pen off", -1);
    row("handle drag cut by a removal, then undone",
        "new rect; new circle; cur 0; press 600 500; move 550 450; key Backspace;"
        "move 500 400; release 500 400; undo; undo; drag 600 500 650 520", -1);

    // A stroke restyled while drawn, committed, undone and dropped by a new step: the
    // style steps before it still name it.
    row("stroke recoloured, committed, dropped by a new step",
        "new rect; pen on; color blue; width 5; drag 300 300 400 400; undo; pen off; new star;"
        "undo; undo; undo; redo; redo",
        -1);
    row("selection recoloured, pasted over, undone",
        "new circle; sel on; color green; width 4; paste 20 20; undo; undo; sel off; redo",
        -1);
}

// After every step the canvas (or the document) is serialised. Whenever the history comes back to a step,
// the canvas is what it was when that step was first reached, byte for byte, in painting
// order too; so it is after undoing everything and after redoing everything.
// Returns the states of the walk from the newest step back to the start and forth again.
template <class Editor>
QList<QByteArray> checkHistory(Editor& w, const QString& script, int kinds)
{
    QList<QByteArray> walk;
    auto& edited = w.target();
    QUndoStack* stack = edited.undoStack();
    StepNames names(*stack);
    const QByteArray first = snapshot(edited);
    QMap<int, QPair<QString, QByteArray>> steps;
    steps.insert(0, {names.current(), first});
    // A step seen before must look as it did; a new one is recorded.
    auto visit = [&](const QString& where) {
        const int index = stack->index();
        const QString name = names.current();
        if (steps.contains(index) && steps.value(index).first == name) {
            QVERIFY2(snapshot(edited) == steps.value(index).second,
                     qPrintable(QString("%1: step %2").arg(where).arg(index)));
        } else {
            steps.insert(index, {name, snapshot(edited)});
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
    [&] {
        QVERIFY(stack->count() > 0);
        if (kinds > 0)
            QCOMPARE(commandKinds(*stack).size(), kinds);
    }();
    // Walk forward to the newest state first, so that it is known.
    while (stack->canRedo()) {
        edited.redo();
        visit(QStringLiteral("redo"));
    }
    const QByteArray last = snapshot(edited);
    walk.append(last);

    while (stack->canUndo()) {
        edited.undo();
        visit(QStringLiteral("undo"));
        // Every step is something a child sees change.
        [&] {
            QVERIFY2(snapshot(edited) != walk.last(),
                     qPrintable(QString("step %1 changes nothing").arg(stack->index() + 1)));
        }();
        walk.append(snapshot(edited));
    }
    [&] { QCOMPARE(snapshot(edited), first); }();
    while (stack->canRedo()) {
        edited.redo();
        visit(QStringLiteral("redo"));
        walk.append(snapshot(edited));
    }
    [&] { QCOMPARE(snapshot(edited), last); }();
    return walk;
}

void tst_LmUndoCommands::history()
{
    QFETCH(bool, model);
    QFETCH(QString, script);
    QFETCH(int, kinds);
    CanvasWindow w;
    QVERIFY(w.exposed);
    const QList<QByteArray> onCanvas = checkHistory(w, script, kinds);
    if (QTest::currentTestFailed() || !model)
        return;
    // The document alone, through the same editor and gesture, walks the same states.
    DocumentEditor d;
    const QList<QByteArray> alone = checkHistory(d, script, kinds);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(alone.size(), onCanvas.size());
    for (int i = 0; i < alone.size(); ++i)
        QVERIFY2(alone.at(i) == onCanvas.at(i), qPrintable(QString("state %1 of the walk").arg(i)));
}

// The canvas and its document tell of a new current shape and of redo under their own
// names.
std::unique_ptr<QSignalSpy> selectionSpy(LmMeasureWidget& canvas)
{
    return std::make_unique<QSignalSpy>(&canvas, &LmMeasureWidget::shapeSelected);
}
std::unique_ptr<QSignalSpy> selectionSpy(DocumentEditor& d)
{
    return std::make_unique<QSignalSpy>(&d.doc, &LmAnnotationDocument::currentChanged);
}
std::unique_ptr<QSignalSpy> canRedoSpy(LmMeasureWidget& canvas)
{
    return std::make_unique<QSignalSpy>(&canvas, &LmMeasureWidget::canRedoChanged);
}
std::unique_ptr<QSignalSpy> canRedoSpy(DocumentEditor& d)
{
    return std::make_unique<QSignalSpy>(d.undoStack(), &QUndoStack::canRedoChanged);
}

// Runs check on a canvas in a window, or on a document alone.
#define ON_CANVAS_OR_MODEL(check)                                                        \
    do {                                                                                 \
        QFETCH(bool, model);                                                             \
        if (model) {                                                                     \
            DocumentEditor d;                                                            \
            check(d);                                                                    \
        } else {                                                                         \
            CanvasWindow w;                                                              \
            QVERIFY(w.exposed);                                                          \
            check(w);                                                                    \
        }                                                                                \
    } while (false)

void tst_LmUndoCommands::onCanvasOrModel_data()
{
    QTest::addColumn<bool>("model");
    QTest::newRow("canvas") << false;
    QTest::newRow("model") << true;
}

template <class Editor>
void colourTwiceThenUndoOn(Editor& w)
{
    auto& c = w.target();
    c.createShape(eShapeLine, nullptr);
    LmShape* line = c.curShape();
    const QColor first = line->color;
    c.setColor(Qt::green);
    c.setColor(Qt::blue);
    QCOMPARE(c.undoStack()->count(), 3);
    c.undo();
    QCOMPARE(line->color, QColor(Qt::green));
    QVERIFY(!c.curShape()); // undo leaves nothing selected
    c.undo();
    QCOMPARE(line->color, first);
    c.undo();
    QVERIFY(c.shapes().isEmpty());
    QVERIFY(!c.curShape());
}

void tst_LmUndoCommands::colourTwiceThenUndo()
{
    ON_CANVAS_OR_MODEL(colourTwiceThenUndoOn);
}

// Undo puts a removed shape back where it lay in the painting order, so undoing and
// redoing never reorders the picture.
template <class Editor>
void removedShapeComesBackInPlaceOn(Editor& w)
{
    auto& c = w.target();
    c.createShape(eShapeRect, nullptr);
    c.createShape(eShapeCircle, nullptr);
    c.createShape(eShapeLine, nullptr);
    LmShape* first = c.shapes().at(0);
    LmShape* third = c.shapes().at(2);
    c.setCurShape(first);
    const auto selected = selectionSpy(c);
    w.run(QStringLiteral("bs"));
    QCOMPARE(c.shapes().size(), 2);
    QCOMPARE(c.curShape(), third);
    QCOMPARE(selected->last().at(0).template value<LmShape*>(), third);
    const QList<LmShape*> order = {first, c.shapes().at(0), third};
    c.undo();
    QCOMPARE(c.shapes(), order);
    QCOMPARE(c.curShape(), first);
    QVERIFY(first->selected);
    QVERIFY(!third->selected);
    c.redo();
    c.undo();
    QCOMPARE(c.shapes(), order);
}

void tst_LmUndoCommands::removedShapeComesBackInPlace()
{
    ON_CANVAS_OR_MODEL(removedShapeComesBackInPlaceOn);
}

template <class Editor>
void borderKeepsItsIdentityOn(Editor& w)
{
    auto& c = w.target();
    LmBorder* band = c.border();
    c.setBorder(3);
    QCOMPARE(band->borderStyle, 3);
    c.undo();
    QCOMPARE(c.border(), band);
    QCOMPARE(band->borderStyle, 0);
    QCOMPARE(band->brushStyle, Qt::NoBrush);
    c.redo();
    QCOMPARE(band->borderStyle, 3);
}

void tst_LmUndoCommands::borderKeepsItsIdentity()
{
    ON_CANVAS_OR_MODEL(borderKeepsItsIdentityOn);
}

template <class Editor>
void newEditDropsRedoOn(Editor& w)
{
    auto& c = w.target();
    const auto canRedo = canRedoSpy(c);
    c.createShape(eShapeRect, nullptr);
    c.undo();
    QVERIFY(c.undoStack()->canRedo());
    QCOMPARE(canRedo->last().at(0).toBool(), true);
    c.createShape(eShapeCircle, nullptr);
    QVERIFY(!c.undoStack()->canRedo());
    QCOMPARE(canRedo->last().at(0).toBool(), false);
    c.redo();
    QCOMPARE(c.shapes().size(), 1);
    QCOMPARE(c.shapes().at(0)->shapeType, int(eShapeCircle));
}

void tst_LmUndoCommands::newEditDropsRedo()
{
    ON_CANVAS_OR_MODEL(newEditDropsRedoOn);
}

// A command's shape outlives everything the canvas does with it: it is freed last when
// nothing else holds it, and never while the canvas still lists it.
template <class Editor>
void commandsKeepTheirShapesOn(Editor& w)
{
    auto& c = w.target();
    c.setPening(true);
    LmShape* stroke = c.curShape();
    QVERIFY(stroke);
    c.setColor(Qt::blue);
    QCOMPARE(c.undoStack()->count(), 0); // the colour waits for the stroke's own step
    w.drag({300, 300}, {400, 400});
    QCOMPARE(c.shapes(), QList<LmShape*>({stroke}));
    c.setPening(false);
    c.undo(); // the stroke leaves the canvas; its undone addition holds it
    QVERIFY(c.shapes().isEmpty());
    QCOMPARE(stroke->color, QColor(Qt::blue)); // still alive: the sanitizer build checks this
    c.redo();
    QCOMPARE(c.shapes(), QList<LmShape*>({stroke}));
    QCOMPARE(stroke->color, QColor(Qt::blue));
    c.undo(); // the next push drops this step, which frees the stroke

    // Added directly: the canvas lists it, the command does not free it.
    LmShape* circle = LmShapeFactory::createShape(eShapeCircle, nullptr);
    c.addShape(circle);
    c.undoStack()->clear();
    QCOMPARE(c.shapes(), QList<LmShape*>({circle}));
    QCOMPARE(circle->shapeType, int(eShapeCircle));
    // A shape the canvas does not list cannot be removed through it.
    LmShape* stranger = LmShapeFactory::createShape(eShapeLine, nullptr);
    c.removeShape(stranger);
    QCOMPARE(c.undoStack()->count(), 0);
    delete stranger;
}

void tst_LmUndoCommands::commandsKeepTheirShapes()
{
    ON_CANVAS_OR_MODEL(commandsKeepTheirShapesOn);
}

void tst_LmUndoCommands::lettingGoOfTheCurrentShape_data()
{
    QTest::addColumn<bool>("region"); // else the stroke in progress
    QTest::newRow("stroke in progress") << false;
    QTest::newRow("region selection") << true;
}

// The document lets go of its stroke or selection while it is the current shape: nothing
// is current afterwards, and the view hears of it.
void tst_LmUndoCommands::lettingGoOfTheCurrentShape()
{
    QFETCH(bool, region);
    DocumentEditor d;
    d.createShape(eShapeRect, nullptr);
    LmShape* box = d.curShape();
    if (region) {
        d.doc.setSelectionShape(true);
        d.doc.makeCurrent(d.selection());
    } else {
        d.doc.beginStroke();
    }
    QVERIFY(d.curShape() && d.curShape() != box);
    QSignalSpy current(&d.doc, &LmAnnotationDocument::currentChanged);
    if (region)
        d.doc.setSelectionShape(false);
    else
        d.doc.setStroke(nullptr);
    // Deselects the old current shape: the sanitizer build checks it is still alive.
    d.doc.makeCurrent(box);
    QCOMPARE(current.size(), 2);
    QCOMPARE(current.at(0).at(0).value<LmShape*>(), nullptr);
    QCOMPARE(d.curShape(), box);
    QVERIFY(box->selected);
}

void tst_LmUndoCommands::strokeInProgressTakesNoPlaceSteps_data()
{
    QTest::addColumn<bool>("label"); // else the points
    QTest::newRow("points") << false;
    QTest::newRow("label offset") << true;
}

// The stroke in progress is not listed: drawing changes its points outside any step, so
// no step may hold points or a label offset for it.
void tst_LmUndoCommands::strokeInProgressTakesNoPlaceSteps()
{
    QFETCH(bool, label);
    DocumentEditor d;
    d.setPening(true);
    QCOMPARE(d.curShape(), static_cast<LmShape*>(d.pen()));
    if (label)
        d.setLabelOffset({30, 40});
    else
        d.setPts({{10, 10}, {20, 20}});
    QCOMPARE(d.undoStack()->count(), 0);
    d.run(QStringLiteral("drag 300 300 400 380"));
    QCOMPARE(d.undoStack()->count(), 1);
    LmShape* stroke = d.shapes().value(0);
    QVERIFY(stroke);
    const QList<QPointF> drawn = stroke->pts;
    QVERIFY(drawn.size() > 1);
    d.undo();
    d.redo();
    QCOMPARE(stroke->pts, drawn);
    QCOMPARE(stroke->labelOffset, QPointF());
}

void tst_LmUndoCommands::penSettingsRideOnTheStroke_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("settings"); // picked before anything is drawn
    QTest::addColumn<bool>("selection");   // in region mode, else in pen mode
    for (const bool model : {false, true}) {
        const QString on = model ? QStringLiteral("model: ") : QStringLiteral("canvas: ");
        QTest::newRow(qPrintable(on + "pen, colour, width"))
            << model << QStringLiteral("color blue; width 9") << false;
        QTest::newRow(qPrintable(on + "pen, line style, two colours"))
            << model << QStringLiteral("style 2; color green; color blue") << false;
        QTest::newRow(qPrintable(on + "pen, font family and size"))
            << model << QStringLiteral("family 3; size 30") << false;
        QTest::newRow(qPrintable(on + "selection, colour, width, font"))
            << model << QStringLiteral("color blue; width 9; family 3; size 30") << true;
    }
}

// Settings picked for what is not listed yet are no steps: they neither drop the redo
// waiting nor leave a step behind that changes nothing; a stroke's own step carries them.
template <class Editor>
void penSettingsRideOn(Editor& w, const QString& settings, bool selection)
{
    auto& c = w.target();
    w.run(QStringLiteral("new rect; undo"));
    w.run((selection ? QStringLiteral("sel on; ") : QStringLiteral("pen on; ")) + settings);
    QCOMPARE(c.undoStack()->count(), 1);
    QVERIFY(c.undoStack()->canRedo());
    if (selection) {
        QCOMPARE(c.selection()->color, QColor(Qt::blue));
        QCOMPARE(c.selection()->fontSize, 30);
        w.run(QStringLiteral("sel off"));
        QCOMPARE(c.undoStack()->count(), 1);
        QVERIFY(c.undoStack()->canRedo());
        return;
    }
    LmShape* stroke = c.pen();
    QVERIFY(stroke);
    const QByteArray picked = exactState(*stroke);
    w.run(QStringLiteral("drag 300 300 400 380"));
    QCOMPARE(c.shapes(), QList<LmShape*>({stroke}));
    QCOMPARE(c.undoStack()->count(), 1);
    // The drawing added points only.
    const QList<QPointF> drawn = stroke->pts;
    stroke->pts.clear();
    QCOMPARE(exactState(*stroke), picked);
    stroke->pts = drawn;
    c.undo();
    QVERIFY(c.shapes().isEmpty());
    QVERIFY(!c.undoStack()->canUndo());
}

void tst_LmUndoCommands::penSettingsRideOnTheStroke()
{
    QFETCH(QString, settings);
    QFETCH(bool, selection);
    const auto check = [&](auto& w) { penSettingsRideOn(w, settings, selection); };
    ON_CANVAS_OR_MODEL(check);
}

void tst_LmUndoCommands::strayArgumentsAreRefused_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("script"); // before the stray call; the rectangle is shape 0
    QTest::addColumn<QString>("stray");
    const auto row = [](const char* name, const char* script, const char* stray) {
        for (const bool model : {false, true})
            QTest::newRow(qPrintable((model ? QStringLiteral("model: ") : QStringLiteral("canvas: ")) + name))
                << model << QString::fromLatin1(script) << QString::fromLatin1(stray);
    };
    // Shapes the document does not own cannot become current, so no value reaches them.
    row("current: an undone addition", "new rect; undo", "current rect; color");
    row("current: a done removal", "new rect; bs", "current rect; color");
    row("current: a stranger", "new rect; none", "current stranger; color");
    row("editor's makeCurrent: an undone addition", "new rect; undo", "make rect; color");
    row("document's makeCurrent: a done removal", "new rect; bs", "docmake rect; color");
    // What only a finished gesture adds.
    row("add: the listed shape again", "new rect", "add rect");
    row("add: the band", "new rect", "add band");
    row("add: the selection", "new rect; sel on", "add selection");
    row("add: null", "new rect", "add null");
    row("add: a done removal", "new rect; new circle; cur 0; bs", "add rect");
    row("add: a stranger of one point", "new rect", "add onepoint");
    row("add: a stranger frame band", "new rect", "add strangeband");
    // Points and label offsets.
    row("points: unchanged", "new rect; new circle; cur 0", "backup; pts same");
    row("points: a rectangle with one point", "new rect; new circle; cur 0", "backup; pts one");
    row("points: not finite", "new rect; new circle; cur 0", "backup; pts nan");
    row("points: the band", "new rect; border 3", "backup band; pts band");
    row("points: an undone addition", "new rect; new circle; undo", "backup circle; pts circle");
    row("points: old points of another press", "new rect; drag 700 600 800 650", "pts moved");
    row("points set on the band", "new rect; border 3", "setpts band");
    row("points of the band, dragged", "new rect; border 3", "bandpts; drag 2 300 2 500");
    row("label: unchanged", "new rect", "backup; label same");
    row("label: an undone addition", "new rect; new circle; undo", "backup circle; label circle");
    row("label: not finite", "new rect", "backup; label nan");
    // A value given as a colour that is none, or that paints as the current one.
    row("colour: a number", "new rect", "colorvalue number");
    row("colour: an empty text", "new rect", "colorvalue empty");
    row("colour: the same, as HSV", "new rect", "colorvalue same");
    // A frame number that is no pattern.
    row("frame pattern 12", "new rect; border 3", "border 12");
    row("frame pattern -1", "new rect; border 3", "border -1");
}

namespace {

LmAnnotationEditor& editorOf(CanvasWindow& w) { return *w.canvas.annotationEditor(); }
LmAnnotationEditor& editorOf(DocumentEditor& d) { return d.editor; }

// Runs the stray calls of one row: none may step, change what is shown, or leave the
// history anything but what it was.
template <class Editor>
void strayOn(Editor& w, const QString& script, const QString& stray)
{
    auto& c = w.target();
    LmAnnotationEditor& e = editorOf(w);
    LmAnnotationDocument& doc = *e.document();
    w.run(script);
    // The rectangle made first, and the circle when one was made, wherever they are now.
    LmShape* rect = nullptr;
    LmShape* circle = nullptr;
    for (int i = 0; i < c.undoStack()->count(); ++i) {
        auto* step = dynamic_cast<const LmUndoCommand*>(c.undoStack()->command(i));
        if (step && step->target() && step->target()->shapeType == eShapeRect && !rect)
            rect = step->target();
        if (step && step->target() && step->target()->shapeType == eShapeCircle && !circle)
            circle = step->target();
    }
    QVERIFY(rect);
    std::unique_ptr<LmShape> stranger;
    const auto named = [&](const QString& name) -> LmShape* {
        if (name == "rect") return rect;
        if (name == "circle") return circle;
        if (name == "band") return c.border();
        if (name == "selection") return c.selection();
        if (name == "stranger" || name == "onepoint" || name == "strangeband") {
            stranger.reset(LmShapeFactory::createShape(
                name == "strangeband" ? eShapeBorder : eShapeRect, nullptr));
            if (name == "onepoint")
                stranger->pts = {{10, 10}};
            return stranger.get();
        }
        return nullptr;
    };
    const int count = c.undoStack()->count();
    const int index = c.undoStack()->index();
    const QByteArray before = snapshot(c);
    LmShape* const current = c.curShape();
    const double nan = std::nan("");
    const auto num = [](const QStringList& t, int i) { return t.value(i).toDouble(); };

    for (const QString& step : stray.split(';', Qt::SkipEmptyParts)) {
        const QStringList t = step.simplified().split(' ');
        const QString& op = t.at(0);
        LmShape* shape = named(t.value(1));
        LmShape* held = shape ? shape : c.curShape();
        if (op == "current") {
            c.setCurShape(shape);
            QCOMPARE(c.curShape(), current);
        } else if (op == "make") {
            e.makeCurrent(shape);
            QCOMPARE(c.curShape(), current);
        } else if (op == "docmake") {
            doc.makeCurrent(shape);
            QCOMPARE(c.curShape(), current);
        } else if (op == "color") {
            c.setColor(Qt::blue);
        } else if (op == "colorvalue") {
            QVERIFY(c.curShape());
            const QString kind = t.value(1);
            e.setValue(eValueColor, kind == "number" ? QVariant(-3)
                                    : kind == "empty" ? QVariant(QString())
                                                      : QVariant(c.curShape()->color.toHsv()));
        } else if (op == "add") {
            QVERIFY2(!e.addStep(shape), qPrintable(step));
        } else if (op == "backup") {
            QVERIFY(held);
            held->backupPts();
            held->labelOffsetBackup = held->labelOffset;
        } else if (op == "pts") {
            QVERIFY(held);
            QList<QPointF> pts = held->pts;
            if (t.value(1) == "one")
                pts = {{10, 10}};
            else if (t.value(1) == "nan")
                pts.first() = QPointF(nan, 5);
            else if (t.value(1) == "band")
                pts = {{10, 10}, {20, 20}};
            else if (t.value(1) == "moved")
                pts.first() += QPointF(30, 0); // savedPts are the press's, the shape is past them
            else if (t.value(1) == "circle")
                pts.first() += QPointF(30, 0);
            QVERIFY2(!e.stepPts(held, pts), qPrintable(step));
        } else if (op == "label") {
            QVERIFY(held);
            QPointF offset = held->labelOffset;
            if (t.value(1) == "nan")
                offset = QPointF(nan, 0);
            else if (t.value(1) == "circle")
                offset += QPointF(5, 5);
            QVERIFY2(!e.stepLabelOffset(held, offset), qPrintable(step));
        } else if (op == "setpts") {
            // Through the page's own setter while the band is current, then the document's.
            c.setCurShape(c.border());
            c.setPts({{10, 10}, {20, 20}});
            doc._setPts(c.border(), {{10, 10}, {20, 20}});
            QVERIFY(c.border()->pts.isEmpty());
        } else if (op == "bandpts") {
            c.border()->pts = {{300, 300}, {400, 300}}; // as a stranger's store could give it
        } else if (op == "drag") {
            const QList<QPointF> pts = c.border()->pts;
            w.drag({num(t, 1), num(t, 2)}, {num(t, 3), num(t, 4)});
            QCOMPARE(c.border()->pts, pts);
            c.border()->pts.clear();
        } else if (op == "border") {
            c.setBorder(t.value(1).toInt());
        } else {
            QFAIL(qPrintable("no such stray call: " + step));
        }
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(c.undoStack()->count(), count);
    QCOMPARE(c.undoStack()->index(), index);
    QVERIFY(snapshot(c) == before);
    // The history still walks: the sanitizer build checks that nothing it reaches is freed.
    const QList<QByteArray> walk = historyWalk(c);
    QVERIFY(!walk.isEmpty());
    while (c.undoStack()->canUndo())
        c.undo();
    while (c.undoStack()->canRedo())
        c.redo();
    c.undoStack()->clear();
}

} // namespace

void tst_LmUndoCommands::strayArgumentsAreRefused()
{
    QFETCH(QString, script);
    QFETCH(QString, stray);
    const auto check = [&](auto& w) { strayOn(w, script, stray); };
    ON_CANVAS_OR_MODEL(check);
}

void tst_LmUndoCommands::stepDuringDrag_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("call");
    for (const bool model : {false, true}) {
        for (const char* call : {"points", "label"})
            QTest::newRow(qPrintable(QString(model ? "model: " : "canvas: ") + call)) << model << QString(call);
    }
}

namespace {

// A step entry called while the rectangle is being dragged: the drag ends with its own
// step first, so every step of the history still changes what is shown.
template <class Editor>
void stepDuringDragOn(Editor& w, const QString& call)
{
    auto& c = w.target();
    LmAnnotationEditor& e = editorOf(w);
    w.run("new rect; press 700 600; move 800 650");
    LmShape* rect = c.shapes().value(0);
    QVERIFY(rect);
    if (call == "points") {
        rect->backupPts();
        QList<QPointF> pts = rect->pts;
        for (QPointF& p : pts)
            p += QPointF(40, 0);
        QVERIFY(e.stepPts(rect, pts));
    } else {
        rect->labelOffsetBackup = rect->labelOffset;
        QVERIFY(e.stepLabelOffset(rect, rect->labelOffset + QPointF(25, 25)));
    }
    w.run("move 900 700; release");
    const QList<QByteArray> walk = historyWalk(c);
    const int steps = c.undoStack()->count();
    QVERIFY(steps >= 2); // the addition and at least the drag's (a points step may take in the next)
    for (int i = 1; i <= steps; ++i)
        QVERIFY2(walk.at(i) != walk.at(i - 1), qPrintable(QString("undo %1 of %2 changes nothing").arg(i).arg(steps)));
    QCOMPARE(walk.last(), walk.first());
}

} // namespace

void tst_LmUndoCommands::stepDuringDrag()
{
    QFETCH(QString, call);
    const auto check = [&](auto& w) { stepDuringDragOn(w, call); };
    ON_CANVAS_OR_MODEL(check);
}

QTEST_MAIN(tst_LmUndoCommands)
#include "tst_lmundocommands.moc"
