/*
 * Tests the controller that turns measure-bar acts and the document's selection into editor calls
 * and requests to the view. Each test builds a Tools fixture: a document, an editor over it and
 * the controller over the editor, with the document's currentChanged fed back into shapeSelected,
 * so a selection the controller makes through the editor comes back into it. Every signal the
 * controller sends becomes a short string in one list, so a test checks both which signals came
 * and their order. take empties that list between steps, and the data rows give act numbers with
 * the strings expected.
 */
#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmborder.h"
#include "annotation/lmmeasurebar.h"
#include "annotation/lmpen.h"
#include "annotation/lmshape.h"
#include "annotation/shapeproperty.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmdisplaytoolcontroller.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using Chooser = LmDisplayToolController::Chooser;
using Properties = LmDisplayToolController::Properties;

namespace {

// The tools over a document and its editor, wired as the picture view wires them to its
// canvas: the document's selection comes in, and every signal is recorded in order.
struct Tools {
    // Members are built in declaration order, document, editor, tools, so each one here already
    // has the object it is given.
    Tools()
        : editor(&document)
        , tools(&editor)
    {
        // Without this loop a selection made by the editor never reaches the controller, and rows
        // such as "border on" would not show their chooser and properties.
        QObject::connect(&document, &LmAnnotationDocument::currentChanged, &tools,
                         &LmDisplayToolController::shapeSelected);
        // The lambdas below have no context object, so they stay connected for as long as tools
        // lives, and each one appends to this fixture's list.
        auto note = [this](const QString& what) { heard << what; };
        QObject::connect(&tools, &LmDisplayToolController::freezeAsked, [=] { note("freeze"); });
        QObject::connect(&tools, &LmDisplayToolController::repaintAsked, [=] { note("repaint"); });
        QObject::connect(&tools, &LmDisplayToolController::actCheckAsked,
                         [=](int act) { note(QStringLiteral("check %1").arg(act)); });
        // The chooser is written by its enum key, e.g. "chooser Shape", so the rows name choosers
        // rather than numbers.
        QObject::connect(&tools, &LmDisplayToolController::chooserShown, [=](Chooser which) {
            note(QStringLiteral("chooser %1").arg(QMetaEnum::fromType<Chooser>().valueToKey(int(which))));
        });
        QObject::connect(&tools, &LmDisplayToolController::chooserRemoved,
                         [=](const QString& title) { note(QStringLiteral("no chooser '%1'").arg(title)); });
        // Keeps the last panel values for the priming checks; the letters are colour, line style,
        // line width and font, "-" where hidden, so a text shape gives "C--F".
        QObject::connect(&tools, &LmDisplayToolController::propertiesShown, [=](const Properties& shown) {
            properties = shown;
            note(QStringLiteral("properties %1%2%3%4")
                     .arg(shown.showColor ? "C" : "-", shown.showLineStyle ? "S" : "-",
                          shown.showLineWidth ? "W" : "-", shown.showFont ? "F" : "-"));
        });
        QObject::connect(&tools, &LmDisplayToolController::propertiesHidden, [=] { note("no properties"); });
        QObject::connect(&tools, &LmDisplayToolController::comparisonCloseAsked, [=] { note("close comparison"); });
        QObject::connect(&tools, &LmDisplayToolController::printAsked, [=] { note("print"); });
    }
    LmShape* current() const { return document.curShape(); }
    // Returns what was heard since the last call and clears it, so each comparison sees only the
    // signals of one step.
    QStringList take() { return std::exchange(heard, QStringList()); }

    LmAnnotationDocument document;
    LmAnnotationEditor editor;
    LmDisplayToolController tools;
    QStringList heard;
    Properties properties;
};

} // namespace

class tst_LmDisplayToolController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void acts_data();
    void acts();
    void checkedToolDropsSelection();
    void selection_data();
    void selection();
    void borderToolSelectsFrameOnce();
    void borderToolOnCurrentFrame();
    void penModeKeepsTool();
    void propertiesStepCurrentShape_data();
    void propertiesStepCurrentShape();
    void chosenShapeTakesPanelValues();
};

void tst_LmDisplayToolController::initTestCase()
{
    // Each title stored below is its id with the first six characters, "id_mb_", dropped, so
    // id_mb_line reads "line"; the rows expect it as 'LINE'.
    LmFont::instance().initFonts();
    // The shapes' titles, which the tool panel shows for shapes without a chooser.
    for (const char* id : {"id_mb_line", "id_mb_arrow", "id_mb_text", "id_mb_pen"})
        MapLoader::instance().insert(QString::fromLatin1(id), QString::fromLatin1(id + 6), false);
}

void tst_LmDisplayToolController::acts_data()
{
    // Act numbers as the measure bar sends them; acts() ties 4 to LmMeasureBar::eActPen through
    // its pen-mode check.
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("kind"); // of the current shape afterwards; -1: none
    QTest::addColumn<QStringList>("heard");
    const QString freeze = QStringLiteral("freeze");
    // The shape tool turned on makes no shape yet: it only shows its chooser and the properties
    // without font.
    const QStringList shapeTool{freeze, "chooser Shape", "properties CSW-"};
    QTest::newRow("line") << 0 << true << int(eShapeLine)
        << QStringList{freeze, "check -1", "no chooser 'LINE'", "properties CSW-"};
    // Unlike the shape, pen, sticker, border and select acts, the arrow unchecked still creates
    // its shape.
    QTest::newRow("arrow") << 1 << false << int(eShapeArrow)
        << QStringList{freeze, "check -1", "no chooser 'ARROW'", "properties CSW-"};
    QTest::newRow("shape on") << 2 << true << -1 << shapeTool;
    QTest::newRow("shape off") << 2 << false << -1 << QStringList{freeze};
    QTest::newRow("text") << 3 << true << int(eShapeText)
        << QStringList{freeze, "check -1", "no chooser 'TEXT'", "properties C--F"};
    // The pen sends no check, unlike the line, arrow and text.
    QTest::newRow("pen on") << 4 << true << int(eShapePen)
        << QStringList{freeze, "no chooser 'PEN'", "properties CSW-"};
    QTest::newRow("pen off") << 4 << false << -1 << QStringList{freeze};
    QTest::newRow("sticker on") << 5 << true << -1 << QStringList{freeze, "no properties", "chooser Stamp"};
    QTest::newRow("sticker off") << 5 << false << -1 << QStringList{freeze};
    // The frame's properties are colour and width only.
    QTest::newRow("border on") << 6 << true << int(eShapeBorder)
        << QStringList{freeze, "check 6", "chooser Border", "properties C-W-"};
    QTest::newRow("border off") << 6 << false << -1 << QStringList{freeze};
    QTest::newRow("select on") << 7 << true << int(eShapeSelection) << QStringList{freeze, "check 7"};
    QTest::newRow("select off") << 7 << false << -1 << QStringList{freeze};
    QTest::newRow("undo") << 8 << false << -1 << QStringList{freeze};
    QTest::newRow("redo") << 9 << false << -1 << QStringList{freeze};
    // Comparison acts send no freeze, as the picture stays live.
    QTest::newRow("compare on") << 10 << true << -1 << QStringList{"chooser Compare", "no properties"};
    QTest::newRow("compare off") << 10 << false << -1 << QStringList{"close comparison"};
    QTest::newRow("print") << 11 << false << -1 << QStringList{"print"};
    // An act of -1 only removes the chooser, with an empty title.
    QTest::newRow("none") << -1 << false << -1 << QStringList{"no chooser ''"};
    // An act past the known ones still freezes, then removes the chooser.
    QTest::newRow("unknown") << 12 << true << -1 << QStringList{freeze, "no chooser ''"};
}

// Each act becomes its editor call and tells the view what to show, in this order; only
// none, compare and print leave the picture live.
void tst_LmDisplayToolController::acts()
{
    QFETCH(int, act);
    QFETCH(bool, checked);
    QFETCH(int, kind);
    QFETCH(QStringList, heard);
    // A fresh fixture per row, with nothing current.
    Tools t;
    t.tools.barAction(act, checked);
    QCOMPARE(t.take(), heard);
    QCOMPARE(t.current() ? int(t.current()->shapeType) : -1, kind);
    // True only in the "pen on" row.
    QCOMPARE(t.editor.penMode(), act == LmMeasureBar::eActPen && checked);
}

// A tool turned on drops the selection without telling the view, which then repaints;
// the select tool and a tool turned off keep it.
void tst_LmDisplayToolController::checkedToolDropsSelection()
{
    Tools t;
    // The circle becomes current through the editor; take then drops the signals of this setup.
    t.editor.createShape(eShapeCircle, nullptr);
    LmShape* circle = t.current();
    QVERIFY(circle);
    t.take();
    t.tools.barAction(LmMeasureBar::eActSticker, false);
    QCOMPARE(t.current(), circle);
    QCOMPARE(t.take(), QStringList{"freeze"});
    // The repaint follows because a selection was there to drop; nothing in the list tells the
    // view of the drop itself.
    t.tools.barAction(LmMeasureBar::eActSticker, true);
    QVERIFY(!t.current());
    QCOMPARE(t.take(), (QStringList{"freeze", "repaint", "no properties", "chooser Stamp"}));
    // Nothing selected: nothing to repaint.
    t.tools.barAction(LmMeasureBar::eActShape, true);
    // Only the drop of a current shape asks for a repaint.
    QVERIFY(!t.take().contains("repaint"));
}

void tst_LmDisplayToolController::selection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("heard");
    // The check numbers are the bar's acts: 2 shape, 5 sticker, 6 border, 7 select, -1 none.
    QTest::newRow("circle") << int(eShapeCircle)
        << QStringList{"check 2", "chooser Shape", "properties CSW-"};
    QTest::newRow("round rect") << int(eShapeRoundRect)
        << QStringList{"check 2", "chooser Shape", "properties CSW-"};
    QTest::newRow("sticker") << int(eShapeStamp) << QStringList{"check 5", "no properties", "chooser Stamp"};
    QTest::newRow("line") << int(eShapeLine)
        << QStringList{"check -1", "no chooser 'LINE'", "properties CSW-"};
    QTest::newRow("text") << int(eShapeText)
        << QStringList{"check -1", "no chooser 'TEXT'", "properties C--F"};
    QTest::newRow("frame") << int(eShapeBorder)
        << QStringList{"check 6", "chooser Border", "properties C-W-"};
    QTest::newRow("region") << int(eShapeSelection) << QStringList{"check 7"};
    // With no shape, the properties hide before the check and the chooser removal, the reverse of
    // the other rows.
    QTest::newRow("none") << -1 << QStringList{"no properties", "check -1", "no chooser ''"};
}

// The selected shape's kind picks the tool, the chooser and the property sub-panels; the
// panel is primed with the shape's own values.
void tst_LmDisplayToolController::selection()
{
    QFETCH(int, kind);
    QFETCH(QStringList, heard);
    Tools t;
    // A line is made first in every row, so a shape is current before the one under test; in the
    // -1 row shape stays null and the line is left as it is.
    t.editor.createShape(eShapeLine, nullptr);
    LmShape* shape = nullptr;
    // The frame is the document's own and is taken, not created; the region comes from turning
    // selection on.
    if (kind == eShapeBorder) {
        shape = t.document.border();
    } else if (kind == eShapeSelection) {
        t.editor.setSelection(true);
        shape = t.current();
    } else if (kind != -1) {
        ShapeProperty prop;
        prop.color = QColor(0, 128, 255);
        prop.lineWidth = 7;
        // A path for the sticker row, which takes a picture.
        prop.path = QStringLiteral(":/images/main/ok.svg");
        t.editor.createShape(eShapeType(kind), &prop);
        shape = t.current();
    }
    QVERIFY(kind == -1 || shape);
    // Drops the signals the creations sent through currentChanged, so only the direct
    // shapeSelected call is compared.
    t.take();
    t.tools.shapeSelected(shape);
    QCOMPARE(t.take(), heard);
    // The frame is left out because its panel carries no line style, which the fields dereferenced
    // below need.
    if (heard.last().startsWith("properties") && kind != eShapeBorder) {
        QCOMPARE(*t.properties.color, shape->color);
        QCOMPARE(*t.properties.lineWidth, shape->lineWidth);
        QCOMPARE(*t.properties.lineStyle, shape->lineStyle);
        // Only shapes that are not geometric prime the font.
        QCOMPARE(t.properties.fontFamily.has_value(), kind != eShapeCircle && kind != eShapeRoundRect);
    }
}

// The border tool makes the frame current and lets that selection show the chooser: one
// chooser, one priming, however often the selection comes back.
void tst_LmDisplayToolController::borderToolSelectsFrameOnce()
{
    Tools t;
    // The document's frame always exists; its values are set directly so the priming can be seen
    // to carry them.
    LmBorder* frame = t.document.border();
    frame->color = QColor(10, 20, 30);
    frame->lineWidth = 9;
    // Counts selections to prove the controller selects the frame once per turn-on.
    QSignalSpy selected(&t.document, &LmAnnotationDocument::currentChanged);
    t.tools.barAction(LmMeasureBar::eActBorder, true);
    QCOMPARE(t.current(), static_cast<LmShape*>(frame));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(t.take(), (QStringList{"freeze", "check 6", "chooser Border", "properties C-W-"}));
    QCOMPARE(*t.properties.color, QColor(10, 20, 30));
    QCOMPARE(*t.properties.lineWidth, 9);
    // The frame primes colour and width only.
    QVERIFY(!t.properties.lineStyle && !t.properties.fontFamily && !t.properties.fontSize);

    // Off and on again: the tool turned on drops the frame silently and selects it anew.
    t.tools.barAction(LmMeasureBar::eActBorder, false);
    // Expected now: "freeze" from the off, then "freeze", "repaint" from dropping the frame, then
    // one new selection, which raises the count to 2.
    t.tools.barAction(LmMeasureBar::eActBorder, true);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(t.take(), (QStringList{"freeze", "freeze", "repaint", "check 6", "chooser Border", "properties C-W-"}));
}

// Asked for while the frame is current already, the border tool shows itself, as no
// selection will come.
void tst_LmDisplayToolController::borderToolOnCurrentFrame()
{
    Tools t;
    // Making the frame current sends its own signals through the loop; take clears them.
    t.editor.setCurShape(t.document.border());
    t.take();
    QSignalSpy selected(&t.document, &LmAnnotationDocument::currentChanged);
    t.tools.showBorderTool();
    // No selection comes, as the frame was current already, so the controller shows the tool
    // itself.
    QCOMPARE(selected.count(), 0);
    QCOMPARE(t.take(), (QStringList{"chooser Border", "properties C-W-"}));
}

// Strokes come and go under the pen: its tool stays on.
void tst_LmDisplayToolController::penModeKeepsTool()
{
    Tools t;
    t.tools.barAction(LmMeasureBar::eActPen, true);
    QVERIFY(t.editor.penMode());
    t.take();
    // A null selection, as between strokes, hides properties and removes the chooser but sends no
    // check, so the pen tool stays on.
    t.tools.shapeSelected(nullptr);
    QCOMPARE(t.take(), (QStringList{"no properties", "no chooser ''"}));
    // Selecting the document's stroke shows the pen's title and its properties.
    t.tools.shapeSelected(t.document.stroke());
    QCOMPARE(t.take(), (QStringList{"no chooser 'PEN'", "properties CSW-"}));
}

void tst_LmDisplayToolController::propertiesStepCurrentShape_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    // The value 0 is unused for colour; that row checks against QColor(1, 2, 3).
    QTest::newRow("colour") << int(eValueColor) << 0;
    QTest::newRow("line style") << int(eValueLineStyle) << int(eLineDashed);
    QTest::newRow("line width") << int(eValueLineWidth) << 11;
    QTest::newRow("font family") << int(eValueFontFamily) << int(eFontLilitaOneRegular);
    QTest::newRow("font size") << int(eValueFontSize) << 31;
}

// A property panel choice is one undoable step on the current shape; the value it has
// already is none.
void tst_LmDisplayToolController::propertiesStepCurrentShape()
{
    QFETCH(int, which);
    QFETCH(int, value);
    Tools t;
    // A text shape is used as it carries all five properties.
    t.editor.createShape(eShapeText, nullptr);
    LmShape* text = t.current();
    QVERIFY(text);
    // Counted after the creation, so only the property steps are measured.
    const int steps = t.document.undoStack()->count();
    auto set = [&] {
        switch (which) {
        case eValueColor:
            t.tools.setColor(QColor(1, 2, 3));
            break;
        case eValueLineStyle:
            t.tools.setLineStyle(value);
            break;
        case eValueLineWidth:
            t.tools.setLineWidth(value);
            break;
        case eValueFontFamily:
            t.tools.setFontFamily(value);
            break;
        default:
            t.tools.setFontSize(value);
            break;
        }
    };
    // Reads the field the row sets; colour as its rgb number, to compare as an int.
    auto now = [&]() -> int {
        switch (which) {
        case eValueColor:
            return int(text->color.rgb());
        case eValueLineStyle:
            return text->lineStyle;
        case eValueLineWidth:
            return text->lineWidth;
        case eValueFontFamily:
            return text->fontFamily;
        default:
            return text->fontSize;
        }
    };
    const int before = now();
    set();
    const int after = now();
    // The row's value must differ from the text's own, or no step would be made.
    QVERIFY(after != before);
    QCOMPARE(after, which == eValueColor ? int(QColor(1, 2, 3).rgb()) : value);
    QCOMPARE(t.document.undoStack()->count(), steps + 1);
    set();
    QCOMPARE(t.document.undoStack()->count(), steps + 1);
    // One undo brings the shape back to its first value.
    t.editor.undo();
    QCOMPARE(now(), before);
}

// A shape from the chooser gets the property panel's values and is selected, which shows
// the shape tool for it.
void tst_LmDisplayToolController::chosenShapeTakesPanelValues()
{
    Tools t;
    // The shape takes these values from the arguments given in place of the panel's.
    t.tools.addShape(eShapeStar, QColor(0, 200, 0), eLineDotted, 6);
    LmShape* star = t.current();
    QVERIFY(star);
    QCOMPARE(int(star->shapeType), int(eShapeStar));
    QCOMPARE(star->color, QColor(0, 200, 0));
    QCOMPARE(star->lineStyle, int(eLineDotted));
    QCOMPARE(star->lineWidth, 6);
    // The new shape's selection comes back through currentChanged and shows the shape tool.
    QCOMPARE(t.take(), (QStringList{"check 2", "chooser Shape", "properties CSW-"}));
    t.tools.setBorder(eBorderDense3);
    QCOMPARE(t.document.border()->borderStyle, int(eBorderDense3));
    // Two steps: one for the star, one for the frame style.
    QCOMPARE(t.document.undoStack()->count(), 2);
}

// Creates the application and runs the private slots in their declared order.
QTEST_MAIN(tst_LmDisplayToolController)
#include "tst_lmdisplaytoolcontroller.moc"
