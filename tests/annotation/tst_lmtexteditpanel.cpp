/*
 * Tests the in-place text editor that the canvas opens over a text box. Typing commits nothing
 * until the edit ends, and then it becomes exactly one undo step. That step lands before whatever
 * command or list change closed the editor. Markup stays literal, and undo and redo keys fall
 * through to the canvas history once the editor has nothing of its own. The editor also matches
 * the canvas's painted text in size, position and look. TextRecorder captures each text item's
 * on-screen pixel size and baseline start; paintedText paints a shape into it, and the tests
 * compare those numbers with the editor widget's font and caret.
 */
#include "canvastesthelpers.h"

#include "annotation/commandsettext.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmtext.h"
#include "annotation/lmtexteditpanel.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "tests/testtime.h"

#include <QPaintEngine>
#include <QPaintDevice>
#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>

#include <cmath>

namespace {

// Records the fonts text is drawn with and the scale in force at that moment.
class TextRecorder : public QPaintDevice
{
public:
    // Reports every feature so QPainter passes drawing straight to this engine instead of
    // emulating; only text items are recorded, and the other draw calls are no-ops.
    struct Engine : QPaintEngine
    {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Keeps the latest transform, updated only when the state marks it dirty, so drawTextItem
        // sees the translation and scale that paintedText set.
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // On-screen size is the font's pixel size times the horizontal scale; for example, a
            // 24 px font painted at scale 0.5 records 12.
            screenPixels.append(item.font().pixelSize() * transform.m11());
            // The start point is in painter coordinates; mapping it through the transform gives
            // device pixels, so (10, 20) under translate (400, 300) and scale 0.5 records (405,
            // 310).
            baselines.append(transform.map(p));
        }
        Type type() const override { return QPaintEngine::User; }

        QTransform transform;
        QList<double> screenPixels;
        QList<QPointF> baselines; // where each text starts, on its baseline
    };

    // paintEngine is const, which is why engine is mutable.
    QPaintEngine* paintEngine() const override { return &engine; }
    // A fixed 4000 by 4000 device at 96 dpi, with any other metric answered as 1000, so the
    // recorded numbers do not depend on the machine's screen.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 4000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1000;
        }
    }

    mutable Engine engine;
};

// What the canvas paints of the text of shape: its size on screen and where it starts.
struct PaintedText
{
    // Stays -1 when the shape drew no text, because paintedText falls back to -1 for an empty
    // record.
    double pixels = -1;
    QPointF baseline; // canvas pixels
};

// Records only the first text item drawn; origin is applied before the scale, so it is in unscaled
// canvas pixels.
PaintedText paintedText(LmShape& shape, double scale, const QPointF& origin = QPointF())
{
    const bool wasSelected = shape.selected;
    // The shape is painted unselected for the recording, and its flag is put back afterwards.
    shape.selected = false;
    TextRecorder recorder;
    {
        // The inner block destroys the painter, ending the painting before the recorder's lists
        // are read.
        QPainter painter(&recorder);
        painter.translate(origin);
        painter.scale(scale, scale);
        shape.paintShape(painter);
    }
    shape.selected = wasSelected;
    return {recorder.engine.screenPixels.value(0, -1), recorder.engine.baselines.value(0)};
}

double paintedPixels(LmShape& shape, double scale)
{
    return paintedText(shape, scale).pixels;
}

// A new text box on a canvas drawn at scale, with the shapes' zoom factor screen2img.
LmShape* newText(CanvasWindow& w, double scale, double screen2img, int fontSize,
                 const QString& text)
{
    // The canvas scale and the buffer zoom are set before createShape, so the box is made under
    // them.
    w.canvas.setPictureGeometry(scale, w.canvas.displayRect());
    LmMeasureBuffer::instance().setScreen2img(screen2img);
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* shape = w.canvas.curShape();
    shape->fontSize = fontSize;
    shape->text = text;
    return shape;
}

} // namespace

class tst_LmTextEditPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void typeThenClickOutside();
    void clickOutsideWithoutTyping();
    void emptyTextGivesEmptyEditor();
    void listChangeClosesWithoutStep();
    void markupStaysAsTyped_data();
    void markupStaysAsTyped();
    void undoWhileEditing();
    void editEndsBeforeAnyCommand_data();
    void editEndsBeforeAnyCommand();
    void editorSizeFollowsPaint_data();
    void editorSizeFollowsPaint();
    void propertiesWhileEditing();
    void keysStayInEditor();
    void ignoredKeysStopInEditor_data();
    void ignoredKeysStopInEditor();
    void undoPassesWhenEditorHasNone();
    void redoPassesWhenEditorHasNone();
    void textStaysPutWhenEditEnds_data();
    void textStaysPutWhenEditEnds();
    void placementAndLook();
};

void tst_LmTextEditPanel::initTestCase()
{
    // Fonts are loaded once for every test, since editor fonts and families come from LmFont.
    LmFont::instance().initFonts();
}

void tst_LmTextEditPanel::cleanup()
{
    // editorSizeFollowsPaint changes this global ratio, so it is reset after each test to keep
    // later tests at ratio 1.
    g_windowRatio = 1.0f;
}

void tst_LmTextEditPanel::typeThenClickOutside()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* text = w.canvas.curShape();
    text->text = QStringLiteral("old");
    // A click inside the new box (600, 500 to 1000, 700) opens the editor over it; the click at
    // 200, 200 lies outside and ends the edit.
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QVERIFY(static_cast<LmText*>(text)->editing);
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString("old"));
    QTest::keyClick(w.canvas.editPanel(), Qt::Key_End);
    QTest::keyClicks(w.canvas.editPanel(), " and new");
    QCOMPARE(text->text, QString("old")); // nothing committed while typing
    QSignalSpy canUndo(&w.canvas, &LmMeasureWidget::canUndoChanged);

    w.click({200, 200});
    QVERIFY(!w.canvas.editPanel());
    QVERIFY(!static_cast<LmText*>(text)->editing);
    QCOMPARE(text->text, QString("old and new"));
    QCOMPARE(w.canvas.undoStack()->count(), 2); // the box and exactly one text step
    QVERIFY(!w.canvas.curShape());

    // Undo takes back only the text step; the box stays listed.
    w.canvas.undo();
    QCOMPARE(text->text, QString("old"));
    QCOMPARE(w.canvas.shapes().size(), 1);
    w.canvas.redo();
    QCOMPARE(text->text, QString("old and new"));
}

void tst_LmTextEditPanel::clickOutsideWithoutTyping()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    w.click({200, 200});
    QVERIFY(!w.canvas.editPanel());
    // An edit with nothing typed leaves only the box's own step.
    QCOMPARE(w.canvas.undoStack()->count(), 1);
}

void tst_LmTextEditPanel::emptyTextGivesEmptyEditor()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    QVERIFY(w.canvas.curShape()->text.isEmpty());
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QVERIFY(w.canvas.editPanel()->toPlainText().isEmpty());
}

// A shape listed outside the editor (as a step's redo does) closes the editor; what it
// held is no step.
void tst_LmTextEditPanel::listChangeClosesWithoutStep()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    w.run(QStringLiteral("click 800 600; type typed"));
    QVERIFY(w.canvas.editPanel());
    auto* text = static_cast<LmText*>(w.canvas.curShape());
    // _addShape changes the list without pushing a command, yet it still closes the editor and
    // drops what was typed.
    w.canvas._addShape(LmShapeFactory::createShape(eShapeCircle, nullptr));
    QVERIFY(!w.canvas.editPanel());
    QVERIFY(!text->editing);
    QVERIFY(text->text.isEmpty());
    QCOMPARE(w.canvas.undoStack()->count(), 1);
}

// Each row is text that rich-text parsing would alter, so the editor must show it and hand it back
// character for character.
void tst_LmTextEditPanel::markupStaysAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("tags") << "<b>bold</b>";
    QTest::newRow("paragraph") << "<p>one</p><p>two</p>";
    QTest::newRow("entity") << "cells &amp; more";
    QTest::newRow("angle brackets") << "a <b";
}

void tst_LmTextEditPanel::markupStaysAsTyped()
{
    QFETCH(QString, text);
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    w.canvas.curShape()->text = text;
    LmShape* shape = w.canvas.curShape();
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QCOMPARE(w.canvas.editPanel()->toPlainText(), text);
    w.click({200, 200});
    QCOMPARE(shape->text, text);
    // Opening and closing without a change adds no step beyond the box.
    QCOMPARE(w.canvas.undoStack()->count(), 1);

    w.canvas.setCurShape(shape);
    w.click({800, 600});
    QTest::keyClick(w.canvas.editPanel(), Qt::Key_End);
    QTest::keyClicks(w.canvas.editPanel(), "!");
    w.click({200, 200});
    QCOMPARE(shape->text, text + "!");
}

void tst_LmTextEditPanel::undoWhileEditing()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* shape = w.canvas.curShape();
    w.click({800, 600});
    QTest::keyClicks(w.canvas.editPanel(), "cells");
    // Undo first turns the typing into a step and then undoes that step, which is why redo brings
    // "cells" back.
    w.canvas.undo();
    QVERIFY(!w.canvas.editPanel());
    QVERIFY(shape->text.isEmpty());
    QCOMPARE(w.canvas.shapes().size(), 1);
    w.canvas.redo();
    QCOMPARE(shape->text, QString("cells"));
}

void tst_LmTextEditPanel::editEndsBeforeAnyCommand_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("shapesAfter");
    // The expected shape count after the command: a new rectangle makes 2, removing the text box
    // leaves 0, and the pasted image makes 2.
    QTest::newRow("new shape") << "new" << 2;
    QTest::newRow("remove the text") << "remove" << 0;
    QTest::newRow("paste") << "paste" << 2;
}

// The typed text is a step of its own, made before the command that ended the edit.
void tst_LmTextEditPanel::editEndsBeforeAnyCommand()
{
    QFETCH(QString, edit);
    QFETCH(int, shapesAfter);
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* text = w.canvas.curShape();
    w.click({800, 600});
    QTest::keyClicks(w.canvas.editPanel(), "typed");
    if (edit == "new") {
        w.canvas.createShape(eShapeRect, nullptr);
    } else if (edit == "remove") {
        w.canvas.removeShape(text);
    } else {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QApplication::clipboard()->setImage(image);
        w.canvas.onPasteAction();
    }
    QVERIFY(!w.canvas.editPanel());
    QCOMPARE(w.canvas.shapes().size(), shapesAfter);
    QUndoStack* stack = w.canvas.undoStack();
    // Three steps: the box, the text step at index 1, and the command that ended the edit.
    QCOMPARE(stack->count(), 3);
    QVERIFY(dynamic_cast<const CommandSetText*>(stack->command(1)));
    QCOMPARE(text->text, QString("typed"));
    // The first undo reverts the command only, so one shape remains with its typed text; the
    // second undo reverts the text.
    w.canvas.undo();
    QCOMPARE(w.canvas.shapes().size(), 1);
    QCOMPARE(text->text, QString("typed"));
    w.canvas.undo();
    QVERIFY(text->text.isEmpty());
}

void tst_LmTextEditPanel::editorSizeFollowsPaint_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("screen2img");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("newSize");
    // scale is the canvas picture scale, screen2img the buffer's zoom, ratio the window ratio,
    // fontSize the box's starting size and newSize the size set later during the edit.
    QTest::newRow("half size, full window") << 0.5 << 0.5 << 1.0f << 12 << 30;
    QTest::newRow("half size, small window") << 0.5 << 0.5 << float(2.0 / 3.0) << 12 << 20;
    QTest::newRow("full size, small window") << 1.0 << 1.0 << float(2.0 / 3.0) << 30 << 8;
    QTest::newRow("double size") << 2.0 << 2.0 << 1.0f << 8 << 50;
    QTest::newRow("small scale, large window") << 0.3 << 0.3 << 1.5f << 50 << 9;
    QTest::newRow("buffer and canvas scales apart") << 0.5 << 0.8 << 1.0f << 24 << 40;
}

// Opening, resizing and closing the editor never makes the text jump: the editor shows
// it at the size the canvas paints it.
void tst_LmTextEditPanel::editorSizeFollowsPaint()
{
    QFETCH(double, scale);
    QFETCH(double, screen2img);
    QFETCH(float, ratio);
    QFETCH(int, fontSize);
    QFETCH(int, newSize);
    g_windowRatio = ratio;
    CanvasWindow w;
    LmShape* shape = newText(w, scale, screen2img, fontSize, QStringLiteral("Cells"));
    const double before = paintedPixels(*shape, scale);
    QVERIFY(before > 0);

    w.canvas.editText(true);
    QVERIFY(w.canvas.editPanel());
    // The editor's pixel size is an int while the painted size may be fractional, so half a pixel
    // is allowed; 11.6 painted against 12 passes.
    QVERIFY2(std::fabs(w.canvas.editPanel()->font().pixelSize() - before) <= 0.5,
             qPrintable(QString("editor %1, painted %2").arg(w.canvas.editPanel()->font().pixelSize())
                            .arg(before)));
    // The document's default font must carry the same size, or text typed into the document would
    // not show at the widget's size.
    QCOMPARE(w.canvas.editPanel()->document()->defaultFont().pixelSize(),
             w.canvas.editPanel()->font().pixelSize());

    w.canvas.setFontSize(newSize);
    QVERIFY(w.canvas.editPanel());
    // The flag is cleared only for the measurement, so the shape paints as it will after the edit,
    // and is then set back so the edit goes on.
    static_cast<LmText*>(shape)->editing = false; // to measure what the shape will paint
    const double after = paintedPixels(*shape, scale);
    static_cast<LmText*>(shape)->editing = true;
    QVERIFY2(std::fabs(w.canvas.editPanel()->font().pixelSize() - after) <= 0.5,
             qPrintable(QString("editor %1, painted %2").arg(w.canvas.editPanel()->font().pixelSize())
                            .arg(after)));

    const int px = w.canvas.editPanel()->font().pixelSize();
    // A family change keeps the pixel size; LmFont is asked at size 20 only to learn the family's
    // name.
    w.canvas.setFontFamily(eFontLilitaOneRegular);
    QCOMPARE(w.canvas.editPanel()->font().pixelSize(), px);
    QCOMPARE(w.canvas.editPanel()->font().family(),
             LmFont::instance().getFont(eFontLilitaOneRegular, 20).family());
    // The box, the size change and the family change; the edit itself added nothing since nothing
    // was typed.
    QCOMPARE(w.canvas.undoStack()->count(), 3);
}

void tst_LmTextEditPanel::propertiesWhileEditing()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* shape = w.canvas.curShape();
    w.click({800, 600});
    QTest::keyClicks(w.canvas.editPanel(), "abc");
    // A colour change during the edit becomes its own step at once and leaves the editor open.
    w.canvas.setColor(Qt::blue);
    QVERIFY(w.canvas.editPanel());
    // Both the active and the inactive palette colours are checked, so the text stays blue whether
    // or not the editor has focus.
    QCOMPARE(w.canvas.editPanel()->palette().color(QPalette::Active, QPalette::Text),
             QColor(Qt::blue));
    QCOMPARE(w.canvas.editPanel()->palette().color(QPalette::Inactive, QPalette::Text),
             QColor(Qt::blue));
    QCOMPARE(shape->color, QColor(Qt::blue));
    QCOMPARE(w.canvas.undoStack()->count(), 2);
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString("abc"));
    w.click({200, 200});
    // Closing adds the typed text as a third step, after the colour step.
    QCOMPARE(w.canvas.undoStack()->count(), 3);
    // The two undos take back the text and then the colour, returning to a new LmText's default
    // colour.
    w.canvas.undo();
    w.canvas.undo();
    QCOMPARE(shape->color, LmText().color);
    QVERIFY(shape->text.isEmpty());
}

void tst_LmTextEditPanel::keysStayInEditor()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    w.canvas.curShape()->text = QStringLiteral("ab");
    w.click({800, 600});
    QTest::keyClick(w.canvas.editPanel(), Qt::Key_End);
    // Backspace edits the text and never reaches the canvas, where it would remove the box.
    QTest::keyClick(w.canvas.editPanel(), Qt::Key_Backspace);
    QCOMPARE(w.canvas.shapes().size(), 1);
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString("a"));
    QCOMPARE(w.canvas.undoStack()->count(), 1);
}

void tst_LmTextEditPanel::ignoredKeysStopInEditor_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Shift+Backspace")
        << int(Qt::Key_Backspace) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+Shift+Backspace")
        << int(Qt::Key_Backspace) << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

// A key the editor has no use for goes no further: the canvas behind it would remove the
// text box on a Backspace.
void tst_LmTextEditPanel::ignoredKeysStopInEditor()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr);
    w.canvas.curShape()->text = QStringLiteral("ab");
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    // The data columns store key and modifiers as ints, so they are cast back here.
    QTest::keyClick(w.canvas.editPanel(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.canvas.shapes().size(), 1);
    QVERIFY(w.canvas.editPanel());
    QCOMPARE(w.canvas.undoStack()->count(), 1);
}

// Ctrl+Z and Ctrl+Shift+Z take back the editor's own typing first; with nothing of its
// own to undo or redo, they reach the canvas's history, as in the number fields.
void tst_LmTextEditPanel::undoPassesWhenEditorHasNone()
{
    CanvasWindow w;
    // Key sequences act as shortcuts only in an active window, so the test waits for activation
    // and then for the editor's focus.
    w.canvas.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.canvas));
    const QKeySequence undo(QStringLiteral("Ctrl+Z"));
    const QKeySequence redo(QStringLiteral("Ctrl+Shift+Z"));
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.createShape(eShapeText, nullptr);
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QTRY_VERIFY_WITH_TIMEOUT(w.canvas.editPanel()->hasFocus(), LmTestTime::ms(5000));

    // Typed: the editor takes it back, the history stays.
    QTest::keyClicks(w.canvas.editPanel(), "ab");
    QTest::keySequence(w.canvas.editPanel(), undo);
    QVERIFY(w.canvas.editPanel());
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString());
    QTest::keySequence(w.canvas.editPanel(), redo);
    QVERIFY(w.canvas.editPanel());
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString("ab"));
    QTest::keySequence(w.canvas.editPanel(), undo);
    QCOMPARE(w.canvas.editPanel()->toPlainText(), QString());
    // Index 2 is the circle and the text box; the editor's own undo left the canvas history alone.
    QCOMPARE(w.canvas.undoStack()->index(), 2);

    // Nothing left of its own: the history undoes the text box.
    QTest::keySequence(w.canvas.editPanel(), undo);
    QVERIFY(!w.canvas.editPanel());
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    QCOMPARE(w.canvas.shapes().size(), 1);

}

void tst_LmTextEditPanel::redoPassesWhenEditorHasNone()
{
    CanvasWindow w;
    w.canvas.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.canvas));
    w.canvas.createShape(eShapeText, nullptr);
    LmShape* box = w.canvas.curShape();
    w.canvas.createShape(eShapeCircle, nullptr);
    // Undoing the circle leaves a step waiting to be redone while the text box is edited.
    w.canvas.undo(); // the circle waits to be redone
    w.canvas.setCurShape(box);
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QTRY_VERIFY_WITH_TIMEOUT(w.canvas.editPanel()->hasFocus(), LmTestTime::ms(5000));
    // The editor has nothing to redo, so the key redoes the circle on the canvas and the editor
    // closes.
    QTest::keySequence(w.canvas.editPanel(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QVERIFY(!w.canvas.editPanel());
    QCOMPARE(w.canvas.shapes().size(), 2);
    QVERIFY(!w.canvas.undoStack()->canRedo());
}

void tst_LmTextEditPanel::textStaysPutWhenEditEnds_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("half size") << 0.5 << 12 << "Cells";
    QTest::newRow("half size, large font") << 0.5 << 30 << "Onion skin";
    QTest::newRow("small scale") << 0.3 << 20 << "x";
}

// The editor shows the text where the shape paints it: the first character starts at the
// same spot on the same baseline, so closing the editor moves nothing.
void tst_LmTextEditPanel::textStaysPutWhenEditEnds()
{
    QFETCH(double, scale);
    QFETCH(int, fontSize);
    QFETCH(QString, text);
    CanvasWindow w;
    LmShape* shape = newText(w, scale, scale, fontSize, text);
    // The origin is the display rect's corner, so the recorded baseline is in canvas widget
    // pixels, like the editor position mapped below.
    const PaintedText painted = paintedText(*shape, scale, w.canvas.displayRect().topLeft());
    QVERIFY(painted.pixels > 0);

    w.canvas.editText(true);
    LmTextEditPanel* panel = w.canvas.editPanel();
    QVERIFY(panel);
    // A cursor at the document's start sits before the first character.
    QTextCursor start(panel->document());
    const QRect caret = panel->cursorRect(start);
    // cursorRect is in viewport coordinates, so it is mapped to the canvas before comparing.
    const QPointF shown(panel->viewport()->mapTo(&w.canvas, caret.topLeft()));
    // The baseline is the caret's top plus the font's ascent; a caret top of 300 with ascent 11
    // gives 311.
    const double baseline = shown.y() + QFontMetricsF(panel->font()).ascent();
    const QString where = QString("editor (%1, %2), painted (%3, %4)")
                              .arg(shown.x()).arg(baseline)
                              .arg(painted.baseline.x()).arg(painted.baseline.y());
    QVERIFY2(std::fabs(shown.x() - painted.baseline.x()) <= 1.5, qPrintable(where));
    QVERIFY2(std::fabs(baseline - painted.baseline.y()) <= 1.5, qPrintable(where));
}

void tst_LmTextEditPanel::placementAndLook()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeText, nullptr); // box (600, 500)-(1000, 700)
    w.canvas.editText(true);
    QPointer<LmTextEditPanel> panel = w.canvas.editPanel();
    QVERIFY(panel);
    // On the shape's text area: the box less the hit tolerance, 3 screen pixels.
    QCOMPARE(panel->geometry(), QRect(403, 303, 194, 94));
    QCOMPARE(panel->lineWrapMode(), QTextEdit::NoWrap);
    // The editor is deleted when closed, which is what lets the QPointer below become null.
    QVERIFY(panel->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(&w.canvas));
    QVERIFY(panel->styleSheet().contains("rgba(255, 255, 255, 0.6)"));
    w.canvas.editText(false);
    QVERIFY(!w.canvas.editPanel());
    // Deletion on close is deferred to the event loop, so this check waits for it instead of
    // testing at once.
    QTRY_VERIFY(!panel);
}

QTEST_MAIN(tst_LmTextEditPanel)
#include "tst_lmtexteditpanel.moc"
