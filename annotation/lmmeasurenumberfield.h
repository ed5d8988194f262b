#ifndef LMMEASURENUMBERFIELD_H
#define LMMEASURENUMBERFIELD_H

#include <QString>

class QBoxLayout;
class QLineEdit;
class QSlider;
class QWidget;

// The number half shared by the line-width and font-size choosers: a caption and a
// number field over a slider that holds ten times the number.
namespace LmMeasureNumberField {

constexpr int kSliderScale = 10;

// Builds the caption, field (accepting min to max) and slider inside owner, and returns
// the layout holding them; the caller connects the two.
QBoxLayout* build(QWidget* owner, const QString& caption, int min, int max,
                  const QString& sliderSheet, QLineEdit** field, QSlider** slider);
// The number shown in the field, with the slider following it.
void show(QLineEdit* field, QSlider* slider, int n);
// The slider sheet shared by both choosers; lengths given in pixels as written.
QString sliderSheet(const QString& groove, const QString& handleWidth,
                    const QString& handleMargin, const QString& handleBorder,
                    const QString& handleRadius, const QString& pageRadius);

} // namespace LmMeasureNumberField

#endif
