/*
 * Builds the adjustment panel's four parameter rows and its defaults button, and keeps each row's
 * slider and number field in step. initParams loads a newly opened camera's ranges, values and
 * defaults into the rows and enables the ones the camera supports. A slider move shows the value
 * in its field and emits it. A finished field edit is routed through its slider with confirmField,
 * so the value emitted is always one the slider accepted. The support flags set by initParams
 * decide which rows enableCtrlPanel may turn on.
 */
#include "camera/lmctrlpanel.h"

#include "camera/cameraparam.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "core/maploader.h"
#include "widgets/lmrangevalidator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr QColor kButtonColour = kLmTeal;
constexpr QColor kHandleColour = kLmPurple;
constexpr QColor kHandleBorderColour = kLmSand;

// A new validator for the field; the one of an earlier camera goes, so that taking
// over camera after camera does not pile them up in the panel. A number that cannot be
// in the range is refused as it is typed or pasted, and a field left unfinished shows
// its slider's value again, so the field never shows a value the camera does not have.
void setRange(QLineEdit* edit, const QSlider* slider, int min, int max, QObject* owner)
{
    // The old validator is deleted only after the field already holds the new one, so the field
    // never points at a freed validator.
    const QValidator* old = edit->validator();
    auto* validator = new LmRangeValidator(min, max, owner);
    // The fallback reads the slider when the edit is left, not when the validator is built, so it
    // shows the value applied most recently.
    validator->fallback = [slider] { return slider->value(); };
    edit->setValidator(validator);
    delete old;
}

// The field's value moves its slider (whose slot runs first when it really moves). The
// field then shows the value as applied, "30" for a "030" or "+30" that left the slider
// where it was.
int confirmField(QLineEdit* edit, QSlider* slider)
{
    // QSlider clamps setValue to its range and toInt gives 0 for text that is no number. Reading
    // the value back therefore gives what the slider really holds, and the caller emits that value
    // whether or not the slider moved.
    slider->setValue(edit->text().toInt());
    const int applied = slider->value();
    edit->setText(QString::number(applied));
    return applied;
}

} // namespace

LmCtrlPanel::LmCtrlPanel(QWidget* parent)
    : LmPanel(MapLoader::instance().value("id_cs").toUpper(), parent)
{
    // The panel stays disabled until initParams hands it a camera's parameters.
    initCtrlPanel();
    enableCtrlPanel(false);
}

LmCtrlPanel::~LmCtrlPanel()
{
    // A field that has the focus finishes its edit while the widgets go, after this part
    // of the panel is gone: none of that may reach the panel's slots.
    for (QLineEdit* edit : {hueEdit, saturationEdit, brightEdit, contrastEdit})
        disconnect(edit, nullptr, this, nullptr);
}

void LmCtrlPanel::initCtrlPanel()
{
    const QFont rowFont = LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);

    // Each row puts the caption and the number field on one line, with the slider on the line
    // below. Each field starts at "0" until a camera's value arrives.
    auto makeRow = [&](const char* textId, QLabel*& label, QSlider*& slider, QLineEdit*& edit) {
        label = new QLabel(MapLoader::instance().value(textId), contentWidget);
        label->setFont(rowFont);
        slider = new QSlider(Qt::Horizontal, contentWidget);
        formatSlider(slider);
        edit = new QLineEdit(QStringLiteral("0"), contentWidget);
        edit->setFont(rowFont);
        edit->setFixedWidth(lmScaled(60));
        edit->setAlignment(Qt::AlignRight);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(edit);
        inner->addLayout(row);
        inner->addWidget(slider);
    };
    makeRow("id_cs_hue", hueLabel, hueSlider, hueEdit);
    makeRow("id_cs_sat", saturationLabel, saturationSlider, saturationEdit);
    makeRow("id_cs_bright", brightLabel, brightSlider, brightEdit);
    makeRow("id_cs_contrast", contrastLabel, contrastSlider, contrastEdit);

    // Restores the defaults recorded by initParams; it is enabled whenever the panel is on,
    // whatever the camera supports.
    defBtn = new QPushButton(MapLoader::instance().value("id_cs_def"), contentWidget);
    defBtn->setFixedHeight(lmScaled(36));
    defBtn->setFlat(true);
    defBtn->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0));
    defBtn->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;color:white;border-radius:5px;}")
                              .arg(lmCssColor(kButtonColour)));
    connect(defBtn, &QPushButton::clicked, this, &LmCtrlPanel::onDefBtnClicked);

    // The sliders and the button are stacked with scaled spacing and side margins inside the
    // panel's content widget.
    auto* outer = new QVBoxLayout(contentWidget);
    outer->setSpacing(lmScaled(8));
    outer->setContentsMargins(lmScaled(15), 0, lmScaled(15), 0);
    outer->addLayout(inner);
    outer->addWidget(defBtn);
}

// The placeholders are %1 handle and filled-groove colour, %2 handle border colour, %3 border
// width and %4 groove height. The -7px vertical margins let the 14px handle stand out past the
// thinner groove.
void LmCtrlPanel::formatSlider(QSlider* slider)
{
    const QString border = lmStyleLength(3);
    const QString groove = lmStyleLength(6);
    slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{border:none;height:%4px;}"
                       "QSlider::handle:horizontal{background-color:%1;width:14px;margin-top:-7px;"
                       "margin-bottom:-7px;border:%3px solid %2;border-radius:9px;}"
                       "QSlider::sub-page:horizontal{background-color:%1;border-radius:%3px;}"
                       "QSlider::add-page:horizontal{background-color:rgba(0, 0, 0, 0.3);border-radius:%3px;}")
            .arg(lmCssColor(kHandleColour), lmCssColor(kHandleBorderColour), border, groove));
}

// A row is usable only while the panel is on and the current camera supports that parameter.
void LmCtrlPanel::enableCtrlPanel(bool on)
{
    hueSlider->setEnabled(on && hueSupported);
    hueEdit->setEnabled(on && hueSupported);
    saturationSlider->setEnabled(on && saturationSupported);
    saturationEdit->setEnabled(on && saturationSupported);
    brightSlider->setEnabled(on && brightSupported);
    brightEdit->setEnabled(on && brightSupported);
    contrastSlider->setEnabled(on && contrastSupported);
    contrastEdit->setEnabled(on && contrastSupported);
    defBtn->setEnabled(on);
}

void LmCtrlPanel::initParams(const CameraParam& param)
{
    // The support flags are set before enableCtrlPanel(true), so rows the camera lacks stay
    // disabled.
    hueSupported = param.hue.supported;
    saturationSupported = param.saturation.supported;
    brightSupported = param.brightness.supported;
    contrastSupported = param.contrast.supported;
    enableCtrlPanel(true);

    // Connections are made once per widget however many cameras the panel serves.
    auto takeOver = [this](const CameraParamEntry& e, QSlider* slider, QLineEdit* edit, int& def,
                                   void (LmCtrlPanel::*sliderSlot)(int), void (LmCtrlPanel::*editSlot)()) {
        // An unsupported row keeps whatever range, value and default an earlier camera left in it.
        if (!e.supported)
            return;
        // The range is set before the value so the value is not clamped to the old range. Example:
        // with an old range of 0..100 and a new one of -50..50 at -20, setting the value first
        // would leave the slider at 0.
        slider->setMinimum(int(e.min));
        slider->setMaximum(int(e.max));
        // When the panel served an earlier camera, its slider slot is already connected, so a move
        // here emits the value. The camera widget connects the panel to the new camera only after
        // initParams returns.
        slider->setValue(int(e.value));
        setRange(edit, slider, int(e.min), int(e.max), this);
        edit->setText(QString::number(e.value));
        // Kept for onDefBtnClicked.
        def = int(e.def);
        // UniqueConnection turns repeat calls for later cameras into no-ops, so one move never
        // emits twice.
        connect(slider, &QSlider::valueChanged, this, sliderSlot, Qt::UniqueConnection);
        connect(edit, &QLineEdit::editingFinished, this, editSlot, Qt::UniqueConnection);
    };
    takeOver(param.hue, hueSlider, hueEdit, hueDef, &LmCtrlPanel::onHueSliderValueChanged,
             &LmCtrlPanel::onHueEditFinished);
    takeOver(param.saturation, saturationSlider, saturationEdit, saturationDef,
             &LmCtrlPanel::onSaturationSliderValueChanged, &LmCtrlPanel::onSaturationEditFinished);
    takeOver(param.brightness, brightSlider, brightEdit, brightDef, &LmCtrlPanel::onBrightSliderValueChanged,
             &LmCtrlPanel::onBrightEditFinished);
    takeOver(param.contrast, contrastSlider, contrastEdit, contrastDef,
             &LmCtrlPanel::onContrastSliderValueChanged, &LmCtrlPanel::onContrastEditFinished);
}

// Runs for drags and also for setValue calls from confirmField and the defaults button.
void LmCtrlPanel::onHueSliderValueChanged(int val)
{
    hueEdit->setText(QString::number(val));
    emit hueValueChanged(val);
}

void LmCtrlPanel::onHueEditFinished()
{
    emit hueValueChanged(confirmField(hueEdit, hueSlider));
}

void LmCtrlPanel::onSaturationSliderValueChanged(int val)
{
    saturationEdit->setText(QString::number(val));
    emit saturationValueChanged(val);
}

void LmCtrlPanel::onSaturationEditFinished()
{
    emit saturationValueChanged(confirmField(saturationEdit, saturationSlider));
}

void LmCtrlPanel::onBrightSliderValueChanged(int val)
{
    brightEdit->setText(QString::number(val));
    emit brightValueChanged(val);
}

void LmCtrlPanel::onBrightEditFinished()
{
    emit brightValueChanged(confirmField(brightEdit, brightSlider));
}

void LmCtrlPanel::onContrastSliderValueChanged(int val)
{
    contrastEdit->setText(QString::number(val));
    emit contrastValueChanged(val);
}

void LmCtrlPanel::onContrastEditFinished()
{
    emit contrastValueChanged(confirmField(contrastEdit, contrastSlider));
}

void LmCtrlPanel::onDefBtnClicked()
{
    // The direct slot call after setValue makes sure the default is emitted even when the slider
    // already sits there and so emits nothing. Example: hueDef 0 with the slider at 0 sends hue 0
    // only through the direct call. When the slider does move, the value is emitted twice.
    hueSlider->setValue(hueDef);
    onHueSliderValueChanged(hueDef);
    brightSlider->setValue(brightDef);
    onBrightSliderValueChanged(brightDef);
    saturationSlider->setValue(saturationDef);
    onSaturationSliderValueChanged(saturationDef);
    contrastSlider->setValue(contrastDef);
    onContrastSliderValueChanged(contrastDef);
}
