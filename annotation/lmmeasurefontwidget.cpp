/*
 * Builds the font chooser: a family list whose row numbers are the font numbers, above a size
 * field and slider made by the shared number-field builder. The user's changes leave as
 * familyChanged and sizeChanged, while setCurFamily and setCurSize push a shape's values in. A
 * typed size counts once editing finishes and is shown again so the slider follows. A dragged size
 * is the slider position divided by the scale, written into the field.
 */
#include "annotation/lmmeasurefontwidget.h"

#include "annotation/lmmeasurenumberfield.h"
#include "core/globals.h"
#include "core/lmfont.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// The size field's validator gets these bounds, and the slider gets them times kSliderScale, so
// the slider runs from 80 to 500.
constexpr int kMinSize = 8;
constexpr int kMaxSize = 50;
constexpr int kSpacing = 8;
// Between the family and the size, not scaled.
constexpr int kHalvesSpacing = 10;
} // namespace

LmMeasureFontWidget::LmMeasureFontWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* caption = new QLabel(QStringLiteral("Font Family"), this);
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    // The families in the order of the font registry, so a row is a font number.
    comboBox = new QComboBox(this);
    comboBox->addItems({QStringLiteral("Arial"), QStringLiteral("Brush Script MT"),
                        QStringLiteral("Comic Sans MS"), QStringLiteral("Helvetica"),
                        QStringLiteral("Symbol"), QStringLiteral("Times New Roman"),
                        QStringLiteral("Awesome Brands Regular"), QStringLiteral("Awesome Pro Light"),
                        QStringLiteral("Awesome Pro Regular"), QStringLiteral("Awesome Pro Solid"),
                        QStringLiteral("Lilita One Regular"), QStringLiteral("Quicksand Bold"),
                        QStringLiteral("Quicksand Light"), QStringLiteral("Quicksand Medium"),
                        QStringLiteral("Quicksand Regular"), QStringLiteral("Quicksand Semi Bold")});
    // Connected only now, so filling the list reports nothing.
    connect(comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboIndexChanged(int)));

    auto* family = new QVBoxLayout;
    family->setSpacing(lmScaled(kSpacing));
    family->setContentsMargins(0, 0, 0, 0);
    family->addWidget(caption, 0, Qt::AlignLeft);
    family->addWidget(comboBox);

    const QString sheet = LmMeasureNumberField::sliderSheet(
        QStringLiteral("4px"), QStringLiteral("14px"), QStringLiteral("-7px"),
        QStringLiteral("2px"), QStringLiteral("9px"), QStringLiteral("2px"));
    QBoxLayout* size = LmMeasureNumberField::build(this, QStringLiteral("Font Size"), kMinSize,
                                                   kMaxSize, sheet, &lineEdit, &slider);
    connect(lineEdit, &QLineEdit::editingFinished, this, &LmMeasureFontWidget::onLineEditFinished);
    connect(slider, &QSlider::sliderMoved, this, &LmMeasureFontWidget::onSliderMoved);

    auto* layout = new QVBoxLayout(this);
    // The halves' spacing is left unscaled, while the spacing inside the family half at lmScaled
    // goes through the window factor.
    layout->setSpacing(kHalvesSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(family);
    layout->addLayout(size);
}

LmMeasureFontWidget::~LmMeasureFontWidget() = default;

void LmMeasureFontWidget::setCurFamily(const int& family)
{
    // A family outside the list, such as -1, or 16 with sixteen rows, leaves the row as it is. A
    // new row in range fires currentIndexChanged and so familyChanged, but choosing the current
    // row again emits nothing.
    if (family >= 0 && family < comboBox->count())
        comboBox->setCurrentIndex(family);
}

void LmMeasureFontWidget::setCurSize(const int& size)
{
    LmMeasureNumberField::show(lineEdit, slider, size);
}

void LmMeasureFontWidget::onComboIndexChanged(int index)
{
    emit familyChanged(index);
}

void LmMeasureFontWidget::onLineEditFinished()
{
    // QLineEdit sends editingFinished only for text its validator accepts, so the number read here
    // is one the range validator let through.
    const int n = lineEdit->text().toInt();
    // Showing the number again moves the slider to n times ten and rewrites the field in plain
    // digits.
    LmMeasureNumberField::show(lineEdit, slider, n);
    emit sizeChanged(n);
}

void LmMeasureFontWidget::onSliderMoved()
{
    // Integer division drops the tenths: a position of 127 gives 12 and a position of 130 gives
    // 13.
    const int n = slider->sliderPosition() / LmMeasureNumberField::kSliderScale;
    // Setting the text from code does not raise editingFinished, so this does not loop back into
    // onLineEditFinished.
    lineEdit->setText(QString::number(n));
    emit sizeChanged(n);
}
