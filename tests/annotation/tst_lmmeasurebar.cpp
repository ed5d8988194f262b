/*
 * Tests LmMeasureBar, a row of twelve tool buttons keyed 0 to 11 in its buttons map, through its
 * curAct, canUndo and canRedo state and its barActionClicked(act, checked) signal. The helpers
 * turn a QSignalSpy into (act, checked) pairs and collect the checked buttons in key order. With
 * them, each test compares whole emission sequences and confirms that at most one tool ends
 * checked. Sizes scale with g_windowRatio, which init resets to 1 because frameSheet changes it.
 * Every button starts disabled, so most tests enable the bar first.
 */
#include "annotation/lmmeasurebar.h"
#include "annotation/lmtoolbutton.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Emitted = QList<QPair<int, bool>>;

// Reads arguments 0 and 1 of each recorded barActionClicked call, keeping the order in which they
// were emitted.
Emitted emitted(const QSignalSpy& spy)
{
    Emitted out;
    for (const QList<QVariant>& args : spy)
        out.append({args.at(0).toInt(), args.at(1).toBool()});
    return out;
}

QList<int> checkedActs(const LmMeasureBar& bar)
{
    QList<int> acts;
    for (auto it = bar.buttons.cbegin(); it != bar.buttons.cend(); ++it)
        if (it.value()->isChecked())
            acts.append(it.key());
    return acts;
}

// Compares red, green and blue each within tol and ignores alpha, so grabbed pixels need not match
// exactly.
bool near(const QColor& a, const QColor& b, int tol = 6)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
           && qAbs(a.blue() - b.blue()) <= tol;
}

} // namespace

// Registers Emitted with the meta-type system so it can serve as a QTest data column; initTestCase
// also registers it at run time.
Q_DECLARE_METATYPE(Emitted)

class tst_LmMeasureBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void construction();
    void frameSheet_data();
    void frameSheet();
    void clicks_data();
    void clicks();
    void reentrantHandler_data();
    void reentrantHandler();
    void checkAct_data();
    void checkAct();
    void undoRedoEnabling_data();
    void undoRedoEnabling();
    void shortcuts_data();
    void shortcuts();
    void checkedToolIsDark();
};

void tst_LmMeasureBar::initTestCase()
{
    qRegisterMetaType<Emitted>();
    LmFont::instance().initFonts();
    // construction compares English captions, so the loader is set up with the C locale.
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
}

void tst_LmMeasureBar::init()
{
    g_windowRatio = 1.0f;
}

void tst_LmMeasureBar::construction()
{
    LmMeasureBar bar(nullptr);
    QCOMPARE(bar.height(), 80);
    QCOMPARE(bar.curAct, -1);
    QVERIFY(!bar.canUndo);
    QVERIFY(!bar.canRedo);
    QCOMPARE(bar.buttons.keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Only Shape, Pen, Sticker, Border, Select and Compare toggle. The other buttons are plain,
    // and the clicks rows show them reported with checked false.
    const QList<int> checkable = {2, 4, 5, 6, 7, 10};
    const QStringList captions = {"Line", "Arrow", "Shape", "Text", "Pen", "Sticker",
                                  "Border", "Select", "Undo", "Redo", "Compare", "Print"};
    const QStringList icons = {"line", "arrow", "shape", "text", "pen", "sticker",
                               "border", "select", "undo", "redo", "compare", "print"};
    int previousX = -1;
    bar.resize(1200, 80);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (int act = 0; act < 12; ++act) {
        LmToolButton* button = bar.buttons.value(act);
        QCOMPARE(button->id, act);
        QVERIFY(bar.isAncestorOf(button));
        QCOMPARE(button->isCheckable(), checkable.contains(act));
        QVERIFY(!button->isChecked());
        QVERIFY(!button->isEnabled()); // the bar starts disabled
        QCOMPARE(button->width(), 75);
        const QList<QLabel*> labels = button->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        // The first label shows the icon through its style sheet, and the second label holds the
        // caption.
        QCOMPARE(labels.at(0)->size(), QSize(32, 32));
        QCOMPARE(labels.at(0)->styleSheet(),
                 QString("image:url(:/images/main/measure/%1.svg);").arg(icons.at(act)));
        QVERIFY(QFile::exists(QString(":/images/main/measure/%1.svg").arg(icons.at(act))));
        QCOMPARE(labels.at(1)->text(), captions.at(act));
        QCOMPARE(labels.at(1)->font().pixelSize(), 16);
        // Laid out left to right in act order.
        const int x = button->mapTo(&bar, QPoint(0, 0)).x();
        QVERIFY(x > previousX);
        previousX = x;
    }
    // The frame is centred: twelve buttons of 75 plus the margins of 3.
    const QWidget* frame = bar.findChild<QWidget*>(QStringLiteral("measureBar"));
    QVERIFY(frame);
    // 12 × 75 + 6 = 906, so on a bar 1200 wide the frame starts at (1200 − 906) / 2 = 147.
    QCOMPARE(frame->width(), 12 * 75 + 6);
    QCOMPARE(frame->x(), (1200 - frame->width()) / 2);
    // Button 8 is Undo and 9 is Redo, so these are the keys that shortcuts sends.
    QCOMPARE(bar.buttons.value(8)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(bar.buttons.value(9)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
}

void tst_LmMeasureBar::frameSheet_data()
{
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("buttonWidth");
    // Border, radius, height and button width are 3, 6, 80 and 75 times the ratio. The style sheet
    // prints decimals without trailing zeros, as in 2.25. The integer sizes land on 53 and 56 from
    // 53.33 and 56.25.
    QTest::newRow("1") << 1.0f << "3" << "6" << 80 << 75;
    QTest::newRow("2/3") << 2.0f / 3.0f << "2" << "4" << 53 << 50;
    QTest::newRow("0.75") << 0.75f << "2.25" << "4.5" << 60 << 56;
}

void tst_LmMeasureBar::frameSheet()
{
    QFETCH(float, ratio);
    QFETCH(QString, border);
    QFETCH(QString, radius);
    QFETCH(int, height);
    QFETCH(int, buttonWidth);
    g_windowRatio = ratio;
    LmMeasureBar bar(nullptr);
    const QWidget* frame = bar.findChild<QWidget*>(QStringLiteral("measureBar"));
    QVERIFY(frame);
    QCOMPARE(frame->styleSheet(),
             QString("#measureBar{background-color:rgb(128, 112, 182);border:%1px solid "
                     "rgb(93, 78, 141);border-radius:%2px;}").arg(border, radius));
    QCOMPARE(bar.height(), height);
    QCOMPARE(bar.buttons.value(0)->width(), buttonWidth);
}

void tst_LmMeasureBar::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<Emitted>("expected");
    QTest::addColumn<int>("current");
    // A click first reports the previously checked tool as turned off, then reports the clicked
    // act with the state it ends in. For example, switching from 2 to 4 gives (2,false) and then
    // (4,true).
    QTest::newRow("check a tool") << QList<int>{2} << Emitted{{2, true}} << 2;
    QTest::newRow("switch tools") << QList<int>{2, 4}
                                  << Emitted{{2, true}, {2, false}, {4, true}} << 4;
    // Clicking the checked tool reports it off twice: once as the previous tool and once as the
    // click itself. It also leaves curAct at -1.
    QTest::newRow("uncheck the checked tool") << QList<int>{4, 4}
                                              << Emitted{{4, true}, {4, false}, {4, false}} << -1;
    // A plain tool turns the checked tool off and is itself reported unchecked, so curAct ends at
    // -1.
    QTest::newRow("plain tool while checked") << QList<int>{5, 0}
                                              << Emitted{{5, true}, {5, false}, {0, false}} << -1;
    QTest::newRow("plain tool, none checked") << QList<int>{3} << Emitted{{3, false}} << -1;
    // Print (11) after Compare (10) follows the same plain-tool rule.
    QTest::newRow("print while comparing") << QList<int>{10, 11}
                                           << Emitted{{10, true}, {10, false}, {11, false}} << -1;
    QTest::newRow("three tools") << QList<int>{6, 7, 10}
                                 << Emitted{{6, true}, {6, false}, {7, true}, {7, false}, {10, true}}
                                 << 10;
}

void tst_LmMeasureBar::clicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(Emitted, expected);
    QFETCH(int, current);
    LmMeasureBar bar(nullptr);
    // The bar is enabled because a disabled button ignores click().
    bar.enableMeasureBar(true);
    bar.setCanUndo(true);
    bar.setCanRedo(true);
    QSignalSpy spy(&bar, &LmMeasureBar::barActionClicked);
    for (int act : clicks)
        bar.buttons.value(act)->click();
    QCOMPARE(emitted(spy), expected);
    QCOMPARE(bar.curAct, current);
    QCOMPARE(checkedActs(bar), current == -1 ? QList<int>() : QList<int>{current});
}

void tst_LmMeasureBar::reentrantHandler_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("handlerAct");
    QTest::addColumn<int>("current");
    // In each row the handler runs while first is reported off, before the click itself is
    // reported. Whatever the handler checks, the click decides the end state: clicking checkable 5
    // leaves 5, while plain 0, or unchecking 4, leaves -1.
    QTest::newRow("handler checks a third tool") << 2 << 5 << 7 << 5;
    QTest::newRow("handler checks the clicked tool") << 2 << 5 << 5 << 5;
    QTest::newRow("handler checks none") << 2 << 5 << -1 << 5;
    QTest::newRow("handler re-checks the previous tool") << 2 << 5 << 2 << 5;
    QTest::newRow("plain tool, handler checks a tool") << 4 << 0 << 6 << -1;
    QTest::newRow("unchecking, handler checks a tool") << 4 << 4 << 10 << -1;
}

void tst_LmMeasureBar::reentrantHandler()
{
    QFETCH(int, first);
    QFETCH(int, clicked);
    QFETCH(int, handlerAct);
    QFETCH(int, current);
    LmMeasureBar bar(nullptr);
    bar.enableMeasureBar(true);
    bar.buttons.value(first)->click();

    // The picture view calls checkAct while it handles a tool being turned off.
    bool reacted = false;
    // reacted limits the handler to a single checkAct, even if first is reported off again later
    // in the same click.
    connect(&bar, &LmMeasureBar::barActionClicked, this, [&](int act, bool checked) {
        if (!reacted && act == first && !checked) {
            reacted = true;
            bar.checkAct(handlerAct);
        }
    });
    QSignalSpy spy(&bar, &LmMeasureBar::barActionClicked);
    bar.buttons.value(clicked)->click();
    QVERIFY(reacted);
    QCOMPARE(bar.curAct, current);
    QCOMPARE(checkedActs(bar), current == -1 ? QList<int>() : QList<int>{current});
    // The click itself is reported last, with the state it left.
    QCOMPARE(emitted(spy).last(), qMakePair(clicked, current == clicked));
    // Every tool the handler checked was reported off again.
    if (handlerAct != -1 && handlerAct != current && handlerAct != first)
        QVERIFY(emitted(spy).contains(qMakePair(handlerAct, false)));
}

void tst_LmMeasureBar::checkAct_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("act");
    QTest::addColumn<Emitted>("expected");
    QTest::addColumn<int>("current");
    // checkAct changes the checked tool without a click. It reports only the tool it turns off,
    // never the one it checks. It does nothing for the act already checked, and it leaves the
    // state alone for an act with no button, such as 12.
    QTest::newRow("none to none") << -1 << -1 << Emitted{} << -1;
    QTest::newRow("same act") << 2 << 2 << Emitted{} << 2;
    QTest::newRow("move the checked tool") << 2 << 5 << Emitted{{2, false}} << 5;
    QTest::newRow("check from none") << -1 << 7 << Emitted{} << 7;
    QTest::newRow("turn off") << 6 << -1 << Emitted{{6, false}} << -1;
    QTest::newRow("unknown act") << 2 << 12 << Emitted{} << 2;
}

void tst_LmMeasureBar::checkAct()
{
    QFETCH(int, before);
    QFETCH(int, act);
    QFETCH(Emitted, expected);
    QFETCH(int, current);
    LmMeasureBar bar(nullptr);
    // The bar is never enabled here, so checkAct must work while every button is disabled.
    bar.checkAct(before);
    QSignalSpy spy(&bar, &LmMeasureBar::barActionClicked);
    QSignalSpy clicked(bar.buttons.value(5), &QPushButton::clicked);
    bar.checkAct(act);
    QCOMPARE(emitted(spy), expected);
    QCOMPARE(bar.curAct, current);
    QCOMPARE(checkedActs(bar), current == -1 ? QList<int>() : QList<int>{current});
    // Button 5 becomes checked in one row, yet its clicked signal must stay silent.
    QCOMPARE(clicked.count(), 0);
}

void tst_LmMeasureBar::undoRedoEnabling_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("others");
    // Steps apply in order. The rows expect setCanUndo and setCanRedo to switch their buttons even
    // while the bar is disabled. They expect enableMeasureBar(true) to enable the ten tools while
    // undo and redo follow their flags. They expect enableMeasureBar(false) to disable all twelve
    // buttons despite the flags.
    QTest::newRow("fresh") << QStringList{} << false << false << false;
    QTest::newRow("undo while disabled") << QStringList{"undo"} << true << false << false;
    QTest::newRow("enabled without undo") << QStringList{"on"} << false << false << true;
    QTest::newRow("enabled after undo") << QStringList{"undo", "redo", "on"} << true << true << true;
    QTest::newRow("undo gone") << QStringList{"on", "undo", "noundo"} << false << false << true;
    QTest::newRow("disabled again") << QStringList{"undo", "on", "off"} << false << false << false;
    QTest::newRow("redo alone") << QStringList{"on", "redo"} << false << true << true;
}

void tst_LmMeasureBar::undoRedoEnabling()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, undo);
    QFETCH(bool, redo);
    QFETCH(bool, others);
    LmMeasureBar bar(nullptr);
    for (const QString& step : steps) {
        if (step == "on")
            bar.enableMeasureBar(true);
        else if (step == "off")
            bar.enableMeasureBar(false);
        else if (step == "undo")
            bar.setCanUndo(true);
        else if (step == "noundo")
            bar.setCanUndo(false);
        else if (step == "redo")
            bar.setCanRedo(true);
    }
    QCOMPARE(bar.buttons.value(8)->isEnabled(), undo);
    QCOMPARE(bar.buttons.value(9)->isEnabled(), redo);
    for (int act : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11})
        QCOMPARE(bar.buttons.value(act)->isEnabled(), others);
}

void tst_LmMeasureBar::shortcuts_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::addColumn<int>("checkedBefore");
    QTest::addColumn<Emitted>("expected");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("undo") << ctrl << true << false << -1 << Emitted{{8, false}};
    QTest::newRow("undo disabled") << ctrl << false << true << -1 << Emitted{};
    QTest::newRow("redo") << ctrlShift << false << true << -1 << Emitted{{9, false}};
    QTest::newRow("redo disabled") << ctrlShift << true << false << -1 << Emitted{};
    // Undo while Pen (4) is checked first reports the pen off and then the undo click, and curAct
    // ends at -1.
    QTest::newRow("undo turns the pen off") << ctrl << true << false << 4
                                            << Emitted{{4, false}, {8, false}};
}

void tst_LmMeasureBar::shortcuts()
{
    QFETCH(int, modifiers);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);
    QFETCH(int, checkedBefore);
    QFETCH(Emitted, expected);
    // Shortcuts need an active window, so the bar gets a shown parent that owns and deletes it,
    // and the keys go to that window.
    QWidget window;
    auto* bar = new LmMeasureBar(&window);
    window.resize(1000, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bar->enableMeasureBar(true);
    bar->setCanUndo(canUndo);
    bar->setCanRedo(canRedo);
    if (checkedBefore != -1)
        bar->buttons.value(checkedBefore)->click();
    QSignalSpy spy(bar, &LmMeasureBar::barActionClicked);
    QTest::keyClick(&window, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
    // A shortcut clicks its button after a short animation, during which it is down.
    if (expected.isEmpty()) {
        // With the shortcut's button disabled, no button may be down and nothing may be reported.
        for (auto* button : qAsConst(bar->buttons))
            QVERIFY(!button->isDown());
        QCOMPARE(emitted(spy), expected);
    } else {
        // QTRY_COMPARE keeps processing events until the delayed click has been reported or the
        // timeout passes.
        QTRY_COMPARE(emitted(spy), expected);
    }
    if (checkedBefore != -1)
        QCOMPARE(bar->curAct, -1);
}

void tst_LmMeasureBar::checkedToolIsDark()
{
    LmMeasureBar bar(nullptr);
    bar.resize(1000, 80);
    bar.enableMeasureBar(true);
    bar.buttons.value(4)->click();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The pixel at (3,3) inside a button reads its background. The checked Pen shows the frame's
    // border colour, and the unchecked Shape shows the band colour from the style sheet.
    const QImage shot = bar.grab().toImage();
    const QColor band(128, 112, 182);
    const QColor dark(93, 78, 141);
    auto probe = [&](int act) {
        const LmToolButton* b = bar.buttons.value(act);
        return shot.pixelColor(b->mapTo(&bar, QPoint(3, 3)));
    };
    QVERIFY(near(probe(4), dark));
    QVERIFY(near(probe(2), band));
    // Disabled tools keep the band and their white caption.
    bar.enableMeasureBar(false);
    const QImage disabled = bar.grab().toImage();
    const LmToolButton* line = bar.buttons.value(0);
    QVERIFY(near(disabled.pixelColor(line->mapTo(&bar, QPoint(3, 3))), band));
    const QLabel* caption = line->findChildren<QLabel*>().at(1);
    // Counts caption pixels within 30 of white on each channel, and the count is printed on
    // failure.
    int white = 0;
    const QRect box(caption->mapTo(&bar, QPoint(0, 0)), caption->size());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (near(disabled.pixelColor(x, y), Qt::white, 30))
                ++white;
    QVERIFY2(white > 10, qPrintable(QString::number(white)));
}

QTEST_MAIN(tst_LmMeasureBar)
#include "tst_lmmeasurebar.moc"
