/*
 * Checks the measurement property panel, which stacks a colour, line style, line width and font
 * chooser from top to bottom. It forwards each chooser's user change as its own signal. Its
 * setters store the value and update the matching chooser without emitting. The one exception is
 * setCurFontFamily, which emits fontFamilyChanged when the shown row actually changes.
 * PanelSignals records every signal in order as a name and a number, so one comparison covers both
 * which signal fired and its value.
 */
#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "annotation/lmmeasurepropwidget.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmpicturecell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// Every signal of the panel, in one list of (signal name, value).
class PanelSignals
{
public:
    // Colours are stored as their rgb value and integers are cast to uint, so all five signals fit
    // one list type.
    explicit PanelSignals(LmMeasurePropWidget* panel)
    {
        QObject::connect(panel, &LmMeasurePropWidget::colorChanged,
                         [this](const QColor& c) { seen.append({"color", c.rgb()}); });
        QObject::connect(panel, &LmMeasurePropWidget::lineStyleChanged,
                         [this](const int& v) { seen.append({"style", uint(v)}); });
        QObject::connect(panel, &LmMeasurePropWidget::lineWidthChanged,
                         [this](const int& v) { seen.append({"width", uint(v)}); });
        QObject::connect(panel, &LmMeasurePropWidget::fontFamilyChanged,
                         [this](const int& v) { seen.append({"family", uint(v)}); });
        QObject::connect(panel, &LmMeasurePropWidget::fontSizeChanged,
                         [this](const int& v) { seen.append({"size", uint(v)}); });
    }
    QList<QPair<QString, uint>> seen;
};

} // namespace

class tst_LmMeasurePropWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void settersEmitNothing();
    void familySetterEmits();
    void userActions_data();
    void userActions();
};

void tst_LmMeasurePropWidget::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
}

void tst_LmMeasurePropWidget::construction()
{
    LmMeasurePropWidget panel(nullptr);
    // No colour is set at construction, so color stays invalid until a setter or a swatch gives
    // one.
    QVERIFY(!panel.color.isValid());
    QCOMPARE(panel.colorWidget->parent(), &panel);
    QCOMPARE(panel.lineStyleWidget->parent(), &panel);
    QCOMPARE(panel.lineWidthWidget->parent(), &panel);
    QCOMPARE(panel.fontWidget->parent(), &panel);
    panel.show();
    // Widget positions are only settled once the panel is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Top to bottom: colour, line style, line width, font.
    QVERIFY(panel.colorWidget->y() < panel.lineStyleWidget->y());
    QVERIFY(panel.lineStyleWidget->y() < panel.lineWidthWidget->y());
    QVERIFY(panel.lineWidthWidget->y() < panel.fontWidget->y());
}

void tst_LmMeasurePropWidget::settersEmitNothing()
{
    LmMeasurePropWidget panel(nullptr);
    PanelSignals spy(&panel);
    panel.setCurColor(QColor("blue"));
    panel.setCurLineStyle(2);
    panel.setCurLineWidth(6);
    panel.setCurFontSize(24);
    // Row 0 is already shown, so even the family setter stays silent here.
    panel.setCurFontFamily(0); // the row already shown
    QVERIFY(spy.seen.isEmpty());
    QCOMPARE(panel.color, QColor("blue"));
    QCOMPARE(panel.lineStyle, 2);
    QCOMPARE(panel.lineWidth, 6);
    QCOMPARE(panel.fontSize, 24);
    QCOMPARE(panel.fontFamily, 0);
    // Blue matches the swatch at index 2, which becomes the colour chooser's current swatch.
    QCOMPARE(panel.colorWidget->curSwatch, panel.colorWidget->swatches.at(2));
    QCOMPARE(panel.lineStyleWidget->buttonGroup->checkedId(), 2);
    QCOMPARE(panel.lineWidthWidget->lineEdit->text(), QStringLiteral("6"));
    // Width 6 and size 24 put the sliders at ten times the number: 60 and 240.
    QCOMPARE(panel.lineWidthWidget->slider->value(), 60);
    QCOMPARE(panel.fontWidget->lineEdit->text(), QStringLiteral("24"));
    QCOMPARE(panel.fontWidget->slider->value(), 240);

    // Values outside a chooser are stored as they come.
    panel.setCurLineStyle(3);
    QCOMPARE(panel.lineStyle, 3);
    QCOMPARE(panel.lineStyleWidget->buttonGroup->checkedId(), 2);
    QVERIFY(spy.seen.isEmpty());
}

void tst_LmMeasurePropWidget::familySetterEmits()
{
    LmMeasurePropWidget panel(nullptr);
    PanelSignals spy(&panel);
    // 13 differs from the shown row 0, so the font chooser emits and the panel forwards it once.
    panel.setCurFontFamily(13);
    QCOMPARE(spy.seen, (QList<QPair<QString, uint>>{{"family", 13}}));
    QCOMPARE(panel.fontFamily, 13);
    panel.setCurFontFamily(13);
    QCOMPARE(spy.seen.size(), 1);
    // 16 is past the last row. The panel still stores it, but the list keeps row 13 and nothing is
    // emitted.
    panel.setCurFontFamily(16);
    QCOMPARE(spy.seen.size(), 1);
    QCOMPARE(panel.fontFamily, 16);
    QCOMPARE(panel.fontWidget->comboBox->currentIndex(), 13);
}

void tst_LmMeasurePropWidget::userActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("value");
    // Swatch 3 is expected to give the colour 255, 165, 0.
    QTest::newRow("swatch") << "swatch" << "color" << QColor(255, 165, 0).rgb();
    QTest::newRow("style button") << "style" << "style" << 1u;
    QTest::newRow("width field") << "width" << "width" << 7u;
    QTest::newRow("family list") << "family" << "family" << 4u;
    QTest::newRow("size slider") << "size" << "size" << 33u;
}

void tst_LmMeasurePropWidget::userActions()
{
    QFETCH(QString, action);
    QFETCH(QString, kind);
    QFETCH(uint, value);
    LmMeasurePropWidget panel(nullptr);
    PanelSignals spy(&panel);
    if (action == "swatch") {
        // A press alone picks a swatch.
        QTest::mousePress(panel.colorWidget->swatches.at(3), Qt::LeftButton);
        QCOMPARE(panel.color.rgb(), value);
    } else if (action == "style") {
        panel.lineStyleWidget->buttonGroup->button(1)->click();
        QCOMPARE(panel.lineStyle, int(value));
    } else if (action == "width") {
        QTest::keyClicks(panel.lineWidthWidget->lineEdit, "7");
        QTest::keyClick(panel.lineWidthWidget->lineEdit, Qt::Key_Return);
        QCOMPARE(panel.lineWidth, int(value));
    } else if (action == "family") {
        // Changing the list's current row directly is reported like a user choice, as family 4.
        panel.fontWidget->comboBox->setCurrentIndex(4);
        QCOMPARE(panel.fontFamily, int(value));
    } else {
        QSlider* slider = panel.fontWidget->slider;
        slider->setSliderDown(true);
        // Position 335 becomes 33 once the tenths are dropped; holding the slider down while
        // moving it is what makes the change count as a drag.
        slider->setSliderPosition(335);
        slider->setSliderDown(false);
        QCOMPARE(panel.fontSize, int(value));
    }
    // Each action gives exactly one panel signal, of the expected kind and value.
    QCOMPARE(spy.seen, (QList<QPair<QString, uint>>{{kind, value}}));
}

QTEST_MAIN(tst_LmMeasurePropWidget)
#include "tst_lmmeasurepropwidget.moc"
