/*
 * Builds the line-width chooser from the shared number field, with a range of 1 to 20 and a slider
 * sheet whose lengths go through lmStyleLength. A typed width counts once editing finishes and is
 * shown again so the slider follows. A drag writes the position divided by ten into the field.
 * Both paths emit widthChanged.
 */
#include "annotation/lmmeasurelinewidthwidget.h"

#include "annotation/lmmeasurenumberfield.h"
#include "core/globals.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSlider>

namespace {
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 20;

// Turns a design size into a style-sheet length: the scaled length from lmStyleLength with the
// unit appended.
QString px(float designPixels)
{
    return lmStyleLength(designPixels) + QStringLiteral("px");
}
} // namespace

LmMeasureLineWidthWidget::LmMeasureLineWidthWidget(QWidget* parent)
    : QWidget(parent)
{
    // This slider grows with the window, unlike the font size's.
    const QString sheet =
        LmMeasureNumberField::sliderSheet(px(6), px(22), px(-10), px(3), px(14), px(3));
    QBoxLayout* layout = LmMeasureNumberField::build(this, QStringLiteral("Line Width"), kMinWidth,
                                                     kMaxWidth, sheet, &lineEdit, &slider);
    connect(lineEdit, &QLineEdit::editingFinished, this,
            &LmMeasureLineWidthWidget::onLineEditFinished);
    connect(slider, &QSlider::sliderMoved, this, &LmMeasureLineWidthWidget::onSliderMoved);
    setLayout(layout);
}

LmMeasureLineWidthWidget::~LmMeasureLineWidthWidget() = default;

void LmMeasureLineWidthWidget::setCurWidth(const int& width)
{
    LmMeasureNumberField::show(lineEdit, slider, width);
}

void LmMeasureLineWidthWidget::onLineEditFinished()
{
    const int n = lineEdit->text().toInt();
    LmMeasureNumberField::show(lineEdit, slider, n);
    emit widthChanged(n);
}

void LmMeasureLineWidthWidget::onSliderMoved()
{
    // The slider runs from 10 to 200, so a position of 45 gives a width of 4.
    const int n = slider->sliderPosition() / LmMeasureNumberField::kSliderScale;
    lineEdit->setText(QString::number(n));
    emit widthChanged(n);
}
