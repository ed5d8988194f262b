/*
 * Drives the camera settings panel through its widgets the way a user would, and checks the values
 * it shows and the signals it emits. Each test builds its own LmCtrlPanel and usually hands it a
 * CameraParam from the camera() helper through initParams. It then types, pastes, clicks or moves
 * sliders while recording the hue, saturation, brightness and contrast signals. initTestCase loads
 * the fonts and the strings that the panel's labels look up through MapLoader. init puts
 * g_windowRatio back to 1 before each test, because sliderLook changes it.
 */
#include "camera/lmctrlpanel.h"

#include "camera/cameraparam.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "widgets/panelhead.h"

#include <QClipboard>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// Builds a supported parameter with the given range, default and current value; a parameter never
// assigned this way stays unsupported, as cameraWithoutContrast relies on.
CameraParamEntry entry(long long min, long long max, long long def, long long value)
{
    CameraParamEntry e;
    e.supported = true;
    e.min = min;
    e.max = max;
    e.def = def;
    e.value = value;
    return e;
}

// A camera with all four parameters, or without contrast.
CameraParam camera(bool withContrast = true)
{
    // Hue (30 against default 0), saturation (120 against 100) and contrast (80 against 100) start
    // off their defaults while brightness sits on its default 0, so the default button moves some
    // sliders and not others.
    CameraParam p;
    p.hue = entry(-180, 180, 0, 30);
    p.saturation = entry(0, 200, 100, 120);
    p.brightness = entry(-100, 100, 0, 0);
    if (withContrast)
        p.contrast = entry(0, 200, 100, 80);
    return p;
}

// Selecting everything first makes the typed text replace the old value instead of being inserted
// into it; Return then confirms the field.
void enter(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class tst_LmCtrlPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void beforeAnyCamera();
    void takesOverCamera();
    void cameraWithoutContrast();
    void sliderEmitsAfterFieldShowsValue();
    void fieldConfirmed();
    void fieldShowsOnlyAppliedValues_data();
    void fieldShowsOnlyAppliedValues();
    void defaultButtonOrder();
    void disabledAfterCloseKeepsValues();
    void secondCameraDoesNotDuplicate();
    void sliderLook_data();
    void sliderLook();

private:
    // Both lists keep the order hue, saturation, brightness, contrast, so a loop over either
    // checks all four parameters.
    QList<QSlider*> sliders(LmCtrlPanel& p) const
    {
        return {p.hueSlider, p.saturationSlider, p.brightSlider, p.contrastSlider};
    }
    QList<QLineEdit*> edits(LmCtrlPanel& p) const
    {
        return {p.hueEdit, p.saturationEdit, p.brightEdit, p.contrastEdit};
    }
};

void tst_LmCtrlPanel::initTestCase()
{
    // The panel's title, hue label and default button read these strings, so beforeAnyCamera can
    // compare the visible text.
    LmFont::instance().initFonts();
    MapLoader::instance().insert(QStringLiteral("id_cs"), QStringLiteral("Camera settings"), false);
    MapLoader::instance().insert(QStringLiteral("id_cs_hue"), QStringLiteral("Hue"), false);
    MapLoader::instance().insert(QStringLiteral("id_cs_def"), QStringLiteral("Default"), false);
}

void tst_LmCtrlPanel::init()
{
    g_windowRatio = 1.0f;
}

void tst_LmCtrlPanel::beforeAnyCamera()
{
    LmCtrlPanel panel(nullptr);
    // The title shows the mapped string in capitals.
    QCOMPARE(panel.head->titleLabel->text(), QStringLiteral("CAMERA SETTINGS"));
    QCOMPARE(panel.hueLabel->text(), QStringLiteral("Hue"));
    QCOMPARE(panel.defBtn->text(), QStringLiteral("Default"));
    for (QSlider* s : sliders(panel))
        QVERIFY(!s->isEnabled());
    for (QLineEdit* e : edits(panel)) {
        QVERIFY(!e->isEnabled());
        // Before any camera, every field shows the placeholder 0.
        QCOMPARE(e->text(), QStringLiteral("0"));
    }
    QVERIFY(!panel.defBtn->isEnabled());
    // These sizes are checked at ratio 1, the value init sets.
    QCOMPARE(panel.hueEdit->width(), 60);
    QCOMPARE(panel.defBtn->height(), 36);
}

void tst_LmCtrlPanel::takesOverCamera()
{
    LmCtrlPanel panel(nullptr);
    QSignalSpy hue(&panel, &LmCtrlPanel::hueValueChanged);
    // initParams copies each parameter's range and value into its slider and field and keeps the
    // default for the default button, e.g. saturation's 100.
    panel.initParams(camera());
    QCOMPARE(panel.hueSlider->minimum(), -180);
    QCOMPARE(panel.hueSlider->maximum(), 180);
    QCOMPARE(panel.hueSlider->value(), 30);
    QCOMPARE(panel.hueEdit->text(), QStringLiteral("30"));
    QCOMPARE(panel.saturationEdit->text(), QStringLiteral("120"));
    QCOMPARE(panel.contrastSlider->value(), 80);
    QCOMPARE(panel.saturationDef, 100);
    QVERIFY(panel.defBtn->isEnabled());
    for (QSlider* s : sliders(panel))
        QVERIFY(s->isEnabled());
    QVERIFY(hue.isEmpty()); // taking over emits nothing the first time
    const QValidator* v = panel.hueEdit->validator();
    QVERIFY(v);
    // The validator is a child of the panel, so it goes with the panel;
    // secondCameraDoesNotDuplicate counts these children.
    QCOMPARE(v->parent(), &panel);
}

void tst_LmCtrlPanel::cameraWithoutContrast()
{
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera(false));
    QVERIFY(!panel.contrastSlider->isEnabled());
    QVERIFY(!panel.contrastEdit->isEnabled());
    QVERIFY(panel.hueSlider->isEnabled() && panel.saturationEdit->isEnabled() && panel.brightSlider->isEnabled());
    QVERIFY(panel.defBtn->isEnabled());
    // An unsupported parameter keeps the placeholder 0 and gets no validator, while the supported
    // ones are enabled.
    QCOMPARE(panel.contrastEdit->text(), QStringLiteral("0"));
    QVERIFY(!panel.contrastEdit->validator());
}

void tst_LmCtrlPanel::sliderEmitsAfterFieldShowsValue()
{
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera());
    QStringList shown;
    QList<long> values;
    // The handler reads the field while the signal is being delivered, so matching lists prove
    // that the field is updated before the value goes out.
    connect(&panel, &LmCtrlPanel::brightValueChanged, this, [&](long v) {
        values << v;
        shown << panel.brightEdit->text();
    });
    // Brightness starts at 0, so each of the four calls is a real change and emits once.
    for (int v = 1; v <= 4; ++v)
        panel.brightSlider->setValue(v);
    QCOMPARE(values, (QList<long>{1, 2, 3, 4}));
    QCOMPARE(shown, (QStringList{"1", "2", "3", "4"}));
}

void tst_LmCtrlPanel::fieldConfirmed()
{
    LmCtrlPanel panel(nullptr);
    panel.show();
    panel.initParams(camera());
    QSignalSpy hue(&panel, &LmCtrlPanel::hueValueChanged);

    // Going from 30 to -45 moves the slider, which emits once, and confirming the field emits the
    // same value again: two signals.
    enter(panel.hueEdit, QStringLiteral("-45"));
    QCOMPARE(panel.hueSlider->value(), -45);
    QCOMPARE(hue.count(), 2);
    QCOMPARE(hue.at(0).at(0).toLongLong(), -45LL);
    QCOMPARE(hue.at(1).at(0).toLongLong(), -45LL);

    hue.clear();
    // Now the slider is already at -45 and does not move, so only the field's confirmation is left
    // to emit.
    enter(panel.hueEdit, QStringLiteral("-45")); // the slider's present value
    QCOMPARE(hue.count(), 1);
}

void tst_LmCtrlPanel::fieldShowsOnlyAppliedValues_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("how"); // typed, pasted, or emptied with Backspace
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leave"); // Return, or Tab to the next field
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<long>>("emitted");
    // Hue starts at 30 (-180 to 180), brightness at 0 (-100 to 100).
    QTest::newRow("999 typed in hue, Return") << "hue" << "typed" << "999" << "Return" << "99" << QList<long>{99, 99};
    // The validator refuses the keystroke that would make 999 or -999 out of the range -180 to
    // 180, so the field stops at 99 or -99; that value moves the slider from 30 (one signal) and
    // is confirmed (a second).
    QTest::newRow("-999 typed in hue, Return") << "hue" << "typed" << "-999" << "Return" << "-99" << QList<long>{-99, -99};
    // Typed one key at a time, 2, 1 are accepted but every later digit would give a three-digit
    // number above 180 (214, 217 and so on), so only 21 is applied.
    QTest::newRow("2147483648 typed in hue, Return")
        << "hue" << "typed" << "2147483648" << "Return" << "21" << QList<long>{21, 21};
    // Pasted as one edit, the whole number is refused, the field keeps 30, and only the
    // confirmation emits the unchanged value.
    QTest::newRow("2147483648 pasted in hue, Return")
        << "hue" << "pasted" << "2147483648" << "Return" << "30" << QList<long>{30};
    // 150 is outside -100 to 100, so the paste is refused and brightness stays at 0.
    QTest::newRow("150 pasted in brightness, Return")
        << "brightness" << "pasted" << "150" << "Return" << "0" << QList<long>{0};
    QTest::newRow("150 pasted in brightness, leaving")
        << "brightness" << "pasted" << "150" << "Tab" << "0" << QList<long>{0};
    // An emptied field is not a number: on leaving it, the field shows the slider's 30 again and
    // that value goes out once.
    QTest::newRow("empty hue, leaving") << "hue" << "emptied" << "" << "Tab" << "30" << QList<long>{30};
    QTest::newRow("empty hue, Return") << "hue" << "emptied" << "" << "Return" << "30" << QList<long>{30};
    // A lone sign is not a number either, and is handled like an empty field.
    QTest::newRow("lone - in hue, leaving") << "hue" << "typed" << "-" << "Tab" << "30" << QList<long>{30};
    QTest::newRow("lone + in brightness, leaving") << "brightness" << "typed" << "+" << "Tab" << "0" << QList<long>{0};
    QTest::newRow("lone - in brightness, Return") << "brightness" << "typed" << "-" << "Return" << "0" << QList<long>{0};
    // Leaving with Tab confirms like Return: the slider moves (one signal) and the field emits
    // again.
    QTest::newRow("-45 typed in hue, leaving") << "hue" << "typed" << "-45" << "Tab" << "-45" << QList<long>{-45, -45};
    // The present value written otherwise: the field shows it as applied.
    QTest::newRow("030 typed in hue, Return") << "hue" << "typed" << "030" << "Return" << "30" << QList<long>{30};
    // A leading + does not make the value new: 30 is the slider's value, so only the confirmation
    // emits.
    QTest::newRow("+30 typed in hue, leaving") << "hue" << "typed" << "+30" << "Tab" << "30" << QList<long>{30};
    QTest::newRow("-0 typed in brightness, Return") << "brightness" << "typed" << "-0" << "Return" << "0" << QList<long>{0};
    // +042 reads as 42, which differs from 30, so the slider moves and two signals go out, and the
    // field is rewritten without sign or zero.
    QTest::newRow("+042 typed in hue, Return")
        << "hue" << "typed" << "+042" << "Return" << "42" << QList<long>{42, 42};
}

void tst_LmCtrlPanel::fieldShowsOnlyAppliedValues()
{
    QFETCH(QString, param);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, leave);
    QFETCH(QString, shown);
    QFETCH(QList<long>, emitted);

    QList<long> values; // outlives the panel, whose field still reports on the way out
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera());
    panel.show();
    // Focus and Tab only behave as for a user in the active window, so the test waits for it
    // before typing.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    const bool hue = param == QLatin1String("hue");
    QLineEdit* edit = hue ? panel.hueEdit : panel.brightEdit;
    QSlider* slider = hue ? panel.hueSlider : panel.brightSlider;
    connect(&panel, hue ? &LmCtrlPanel::hueValueChanged : &LmCtrlPanel::brightValueChanged, this,
            [&](long v) { values << v; });

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Ctrl+A selects the whole field, so the typed, pasted or Backspace input replaces the old
    // text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("emptied")) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, text);
    }
    if (leave == QLatin1String("Return")) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::keyClick(edit, Qt::Key_Tab);
        // The focus change is processed through events, so the check is retried until the field
        // has actually lost focus.
        QTRY_VERIFY(!edit->hasFocus());
    }

    QCOMPARE(edit->text(), shown);
    // The field and its slider must end on the same number; shown is the expected text of the
    // field.
    QCOMPARE(slider->value(), shown.toInt());
    QCOMPARE(values, emitted);
}

void tst_LmCtrlPanel::defaultButtonOrder()
{
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera(false)); // hue 30 and saturation 120 are off their defaults
    QStringList order;
    connect(&panel, &LmCtrlPanel::hueValueChanged, this, [&](long v) { order << QStringLiteral("hue %1").arg(v); });
    connect(&panel, &LmCtrlPanel::saturationValueChanged, this,
            [&](long v) { order << QStringLiteral("sat %1").arg(v); });
    connect(&panel, &LmCtrlPanel::brightValueChanged, this,
            [&](long v) { order << QStringLiteral("bright %1").arg(v); });
    connect(&panel, &LmCtrlPanel::contrastValueChanged, this,
            [&](long v) { order << QStringLiteral("contrast %1").arg(v); });
    // The expected list shows the button's order: hue, brightness, saturation, contrast. Hue goes
    // 30 to 0 and saturation 120 to 100, so both move and emit twice, while brightness is already
    // 0 and emits once.
    QTest::mouseClick(panel.defBtn, Qt::LeftButton);
    // Moved sliders emit twice; contrast, unsupported, still goes out once.
    QCOMPARE(order, (QStringList{"hue 0", "hue 0", "bright 0", "sat 100", "sat 100", "contrast 0"}));
    QCOMPARE(panel.saturationEdit->text(), QStringLiteral("100"));
}

void tst_LmCtrlPanel::disabledAfterCloseKeepsValues()
{
    LmCtrlPanel panel(nullptr);
    panel.initParams(camera());
    panel.hueSlider->setValue(12);
    // Turns every control off, as after the camera is closed, but leaves the slider and the field
    // at 12.
    panel.enableCtrlPanel(false);
    for (QSlider* s : sliders(panel))
        QVERIFY(!s->isEnabled());
    for (QLineEdit* e : edits(panel))
        QVERIFY(!e->isEnabled());
    QVERIFY(!panel.defBtn->isEnabled());
    QCOMPARE(panel.hueEdit->text(), QStringLiteral("12"));
    QCOMPARE(panel.hueSlider->value(), 12);
}

void tst_LmCtrlPanel::secondCameraDoesNotDuplicate()
{
    LmCtrlPanel panel(nullptr);
    panel.show();
    panel.initParams(camera());
    panel.enableCtrlPanel(false);
    // A second camera taken over after the first must not connect the widgets again, or every
    // signal below would be doubled.
    panel.initParams(camera());
    QSignalSpy hue(&panel, &LmCtrlPanel::hueValueChanged);
    panel.hueSlider->setValue(5);
    QCOMPARE(hue.count(), 1);
    hue.clear();
    enter(panel.hueEdit, QStringLiteral("7"));
    QCOMPARE(hue.count(), 2); // once from the slider, once from the field, as with one camera
    // Four validators, one per field, show that the second initParams did not add another set.
    QCOMPARE(panel.findChildren<QIntValidator*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
}

void tst_LmCtrlPanel::sliderLook_data()
{
    // The stylesheet sizes scale with the ratio: the 6 px groove becomes 4 px at 2/3 and 4.5 px at
    // 0.75, and the 3 px border becomes 2 px and 2.25 px.
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QString>("groove");
    QTest::addColumn<QString>("border");
    // The border colour is checked only in the full-size row; the other rows check only its width.
    QTest::newRow("1") << 1.0f << "height:6px" << "border:3px solid rgb(248, 206, 129)";
    QTest::newRow("2/3") << float(2.0 / 3.0) << "height:4px" << "border:2px solid";
    QTest::newRow("0.75") << 0.75f << "height:4.5px" << "border:2.25px solid";
}

void tst_LmCtrlPanel::sliderLook()
{
    QFETCH(float, ratio);
    QFETCH(QString, groove);
    QFETCH(QString, border);
    g_windowRatio = ratio;
    QSlider slider(Qt::Horizontal);
    LmCtrlPanel::formatSlider(&slider);
    QVERIFY2(slider.styleSheet().contains(groove), qPrintable(slider.styleSheet()));
    QVERIFY(slider.styleSheet().contains(border));
    // The handle's width and its negative top margin do not scale: they stay the same at every
    // ratio in the table.
    QVERIFY(slider.styleSheet().contains(QStringLiteral("width:14px;margin-top:-7px")));

    if (ratio == 1.0f) {
        // At full size the groove is 6 pixels high: probe the filled part left of the handle.
        slider.setFixedSize(200, 30);
        slider.setRange(0, 100);
        slider.setValue(100);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // The grabbed image shows the slider as drawn. Column 40 of a 200-wide slider lies left of
        // the handle at value 100, so it crosses the filled groove, and the count of pixels in the
        // fill colour is its height.
        const QImage img = slider.grab().toImage();
        int filled = 0;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(40, y) == QColor(93, 78, 141))
                ++filled;
        QCOMPARE(filled, 6);
    }
}

QTEST_MAIN(tst_LmCtrlPanel)
#include "tst_lmctrlpanel.moc"
