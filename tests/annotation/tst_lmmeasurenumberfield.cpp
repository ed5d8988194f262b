// The number halves of the line-width and font-size choosers, which behave alike.

#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "core/globals.h"
#include "core/lmfont.h"

#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// One chooser under test, seen through its number field, slider and signal.
struct Chooser
{
    // Owns the chooser only when it has no parent; with a parent, the parent deletes it, so this
    // stays empty to avoid a second delete.
    QScopedPointer<QWidget> widget;
    // The field and slider point into the chooser and are valid only while it lives.
    QLineEdit* field = nullptr;
    QSlider* slider = nullptr;
    // Watches the chooser's one outgoing number signal: widthChanged for the width chooser,
    // sizeChanged for the font chooser.
    QScopedPointer<QSignalSpy> spy;
    // Calls setCurWidth or setCurSize; it captures the raw chooser pointer, so it must not be
    // called after the chooser is gone.
    std::function<void(int)> set;
};

void make(Chooser& c, const QString& kind, QWidget* parent = nullptr)
{
    // Any kind other than "width" builds the font chooser and watches only its size half.
    if (kind == "width") {
        auto* w = new LmMeasureLineWidthWidget(parent);
        c.widget.reset(parent ? nullptr : w);
        c.field = w->lineEdit;
        c.slider = w->slider;
        c.spy.reset(new QSignalSpy(w, &LmMeasureLineWidthWidget::widthChanged));
        c.set = [w](int n) { w->setCurWidth(n); };
    } else {
        auto* w = new LmMeasureFontWidget(parent);
        c.widget.reset(parent ? nullptr : w);
        c.field = w->lineEdit;
        c.slider = w->slider;
        c.spy.reset(new QSignalSpy(w, &LmMeasureFontWidget::sizeChanged));
        c.set = [w](int n) { w->setCurSize(n); };
    }
}

// Turns the spy's recorded emissions into their first arguments, in emission order, so one
// QCOMPARE can check a whole expected list.
QList<int> values(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out.append(args.first().toInt());
    return out;
}

void drag(QSlider* slider, int position)
{
    // Holding the slider down while its position changes, then letting go, stands in for a user
    // drag; the dragging test shows that only this path reports a value.
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

} // namespace

class tst_LmMeasureNumberField : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void construction_data();
    void construction();
    void typing_data();
    void typing();
    void returnThenLeave_data();
    void returnThenLeave();
    void dragging_data();
    void dragging();
    void setterEmitsNothing_data();
    void setterEmitsNothing();
    void sliderSheets_data();
    void sliderSheets();
    void undoReachesTheWindow_data();
    void undoReachesTheWindow();
};

void tst_LmMeasureNumberField::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmMeasureNumberField::init()
{
    // Reset before every test function because sliderSheets changes the ratio.
    g_windowRatio = 1.0f;
}

void tst_LmMeasureNumberField::construction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // Slider positions run at ten per unit of the number: width 1..20 becomes 10..200 and size
    // 8..50 becomes 80..500.
    QTest::newRow("width") << "width" << 10 << 200;
    QTest::newRow("size") << "size" << 80 << 500;
}

void tst_LmMeasureNumberField::construction()
{
    QFETCH(QString, kind);
    QFETCH(int, min);
    QFETCH(int, max);
    Chooser c;
    make(c, kind);
    QCOMPARE(c.slider->orientation(), Qt::Horizontal);
    QCOMPARE(c.slider->minimum(), min);
    QCOMPARE(c.slider->maximum(), max);
    QCOMPARE(c.field->width(), 60);
    QCOMPARE(c.field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(c.field->font().pixelSize(), 18);
}

void tst_LmMeasureNumberField::typing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("slider");
    // Typing 7 and pressing Return shows 7, emits 7 and puts the slider at 7 × 10 = 70.
    QTest::newRow("width 7") << "width" << "7" << "7" << QList<int>{7} << 70;
    // A keystroke that makes a number above the range is refused, so the field never
    // shows a number that Return would not apply.
    QTest::newRow("width above 20 refused") << "width" << "25" << "2" << QList<int>{2} << 20;
    QTest::newRow("width digit too many") << "width" << "205" << "20" << QList<int>{20} << 200;
    // 0 is below the width range. It stays in the field, but Return applies nothing and the slider
    // stays at its minimum of 10.
    QTest::newRow("width 0 emits nothing") << "width" << "0" << "0" << QList<int>{} << 10;
    QTest::newRow("size 12") << "size" << "12" << "12" << QList<int>{12} << 120;
    // The 7 of 57 is refused, leaving 5, which is below the size range of 8 to 50. Return then
    // emits nothing and the slider stays at 80.
    QTest::newRow("size above 50 refused") << "size" << "57" << "5" << QList<int>{} << 80;
    QTest::newRow("size 50") << "size" << "50" << "50" << QList<int>{50} << 500;
    // The third digit would make 123, above 50, so the field keeps 12.
    QTest::newRow("size digit too many") << "size" << "123" << "12" << QList<int>{12} << 120;
}

void tst_LmMeasureNumberField::typing()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QList<int>, emitted);
    QFETCH(int, slider);
    Chooser c;
    make(c, kind);
    // keyClicks sends one key event per character, so each digit passes the field's check on its
    // own.
    QTest::keyClicks(c.field, typed);
    QCOMPARE(c.field->text(), shown);
    QTest::keyClick(c.field, Qt::Key_Return);
    QCOMPARE(values(*c.spy), emitted);
    QCOMPARE(c.slider->value(), slider);
}

void tst_LmMeasureNumberField::returnThenLeave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("width") << "width";
    QTest::newRow("size") << "size";
}

void tst_LmMeasureNumberField::returnThenLeave()
{
    QFETCH(QString, kind);
    QWidget window;
    auto* other = new QLineEdit(&window);
    // A second focusable widget in the same window gives the field somewhere to lose focus to.
    other->move(0, 300);
    Chooser c;
    make(c, kind, &window);
    window.show();
    window.activateWindow();
    // Focus moves only within an active window, so the test waits for activation before setting
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    c.field->setFocus();
    QTRY_VERIFY(c.field->hasFocus());
    QTest::keyClicks(c.field, "9");
    QTest::keyClick(c.field, Qt::Key_Return);
    // Leaving the field finishes editing again, with the same number.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(values(*c.spy), QList<int>({9, 9}));
}

void tst_LmMeasureNumberField::dragging_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("number");
    QTest::newRow("width 19") << "width" << 19 << 1;
    QTest::newRow("width 200") << "width" << 200 << 20;
    QTest::newRow("width 137") << "width" << 137 << 13;
    // Slider positions become numbers by dropping the tenths: 89 gives 8, 499 gives 49 and 137
    // gives 13.
    QTest::newRow("size 89") << "size" << 89 << 8;
    QTest::newRow("size 499") << "size" << 499 << 49;
}

void tst_LmMeasureNumberField::dragging()
{
    QFETCH(QString, kind);
    QFETCH(int, position);
    QFETCH(int, number);
    Chooser c;
    make(c, kind);
    drag(c.slider, position);
    QCOMPARE(c.field->text(), QString::number(number));
    QCOMPARE(values(*c.spy), QList<int>{number});

    // Moving it any other way reports nothing.
    c.spy->clear();
    // setValue and the Right arrow move the slider without a press, so the field keeps the dragged
    // number and nothing is emitted.
    c.slider->setValue(c.slider->minimum() + 30);
    QTest::keyClick(c.slider, Qt::Key_Right);
    QCOMPARE(c.spy->count(), 0);
    QCOMPARE(c.field->text(), QString::number(number));
}

void tst_LmMeasureNumberField::setterEmitsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("slider");
    QTest::newRow("width 2") << "width" << 2 << 20;
    // The setter shows the number as given, 25, while the slider clamps at its maximum of 200;
    // neither case emits.
    QTest::newRow("width 25 beyond the range") << "width" << 25 << 200;
    QTest::newRow("size 12") << "size" << 12 << 120;
    QTest::newRow("size 4 below the range") << "size" << 4 << 80;
}

void tst_LmMeasureNumberField::setterEmitsNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(int, slider);
    Chooser c;
    make(c, kind);
    c.set(value);
    QCOMPARE(c.field->text(), QString::number(value));
    QCOMPARE(c.slider->value(), slider);
    QCOMPARE(c.spy->count(), 0);
}

void tst_LmMeasureNumberField::sliderSheets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QString>("sheet");
    const QString sheet = QStringLiteral(
        "QSlider::groove:horizontal{border:none;height:%1;}"
        "QSlider::handle:horizontal{background-color:rgb(93, 78, 141);width:%2;margin-top:%3;"
        "margin-bottom:%3;border:%4 solid rgb(248, 206, 129);border-radius:%5;}"
        "QSlider::sub-page:horizontal{background-color:rgb(93, 78, 141);border-radius:%6;}"
        "QSlider::add-page:horizontal{background-color:rgba(0, 0, 0, 0.3);border-radius:%6;}");
    // At ratio 1 the width slider's sizes are 6, 22, -10, 3, 14 and 3 pixels.
    QTest::newRow("width at 1") << "width" << 1.0f
                                << sheet.arg("6px", "22px", "-10px", "3px", "14px", "3px");
    // The width chooser scales each size by the ratio and keeps the fractions: 22 × 2/3 gives
    // 14.6667px and -10 × 2/3 gives -6.66667px.
    QTest::newRow("width at 2/3") << "width" << 2.0f / 3.0f
                                  << sheet.arg("4px", "14.6667px", "-6.66667px", "2px",
                                               "9.33333px", "2px");
    // At the same ratio, the size chooser's sheet comes out in whole pixels.
    QTest::newRow("size at 2/3, not scaled") << "size" << 2.0f / 3.0f
                                             << sheet.arg("4px", "14px", "-7px", "2px", "9px", "2px");
}

void tst_LmMeasureNumberField::sliderSheets()
{
    QFETCH(QString, kind);
    QFETCH(float, ratio);
    QFETCH(QString, sheet);
    // Set before make so the chooser is built under this ratio.
    g_windowRatio = ratio;
    Chooser c;
    make(c, kind);
    QCOMPARE(c.slider->styleSheet(), sheet);
}

void tst_LmMeasureNumberField::undoReachesTheWindow_data()
{
    // Runs once per chooser kind, sharing the rows of returnThenLeave.
    returnThenLeave_data();
}

// The field takes back its own typing; once a number is in force, undo and redo go to
// the window's shortcuts, as the tool bar's undo and redo buttons have them.
void tst_LmMeasureNumberField::undoReachesTheWindow()
{
    QFETCH(QString, kind);
    QWidget window;
    Chooser c;
    make(c, kind, &window);
    // Takes the platform's first binding for each action; the check below stops the test where the
    // platform has none.
    const QKeySequence undo = QKeySequence::keyBindings(QKeySequence::Undo).value(0);
    const QKeySequence redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0);
    QVERIFY(!undo.isEmpty() && !redo.isEmpty());
    // Window-level shortcuts stand in for the tool bar's undo and redo and count how often the
    // keys reach the window.
    auto* undoShortcut = new QShortcut(undo, &window);
    auto* redoShortcut = new QShortcut(redo, &window);
    QSignalSpy undone(undoShortcut, &QShortcut::activated);
    QSignalSpy redone(redoShortcut, &QShortcut::activated);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // 9 is in force before editing starts, so the field's own undo has a value to go back to.
    c.set(9);
    c.field->setFocus();
    QTRY_VERIFY(c.field->hasFocus());

    // Not yet applied: the field's own undo and redo.
    c.field->selectAll();
    QTest::keyClicks(c.field, "12");
    QTest::keySequence(c.field, undo);
    QCOMPARE(c.field->text(), QStringLiteral("9"));
    QTest::keySequence(c.field, redo);
    QCOMPARE(c.field->text(), QStringLiteral("12"));
    QCOMPARE(undone.count(), 0);
    QCOMPARE(redone.count(), 0);

    // Applied: the shortcuts reach the window and the field keeps its number.
    QTest::keyClick(c.field, Qt::Key_Return);
    QCOMPARE(values(*c.spy), QList<int>{12});
    QTest::keySequence(c.field, undo);
    QCOMPARE(undone.count(), 1);
    QTest::keySequence(c.field, redo);
    QCOMPARE(redone.count(), 1);
    QCOMPARE(c.field->text(), QStringLiteral("12"));
}

QTEST_MAIN(tst_LmMeasureNumberField)
#include "tst_lmmeasurenumberfield.moc"
