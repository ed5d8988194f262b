/*
 * Stacks the colour, line style, line width and font choosers and mirrors their values in its own
 * fields. A setter called from outside stores the value and passes it down to its chooser. A
 * chooser's signal goes through the matching on-slot, which stores the value and emits it again.
 * Either way the fields hold the latest value for the picture view to read.
 */
#include "annotation/lmmeasurepropwidget.h"

#include "annotation/lmmeasurecolorwidget.h"
#include "annotation/lmmeasurefontwidget.h"
#include "annotation/lmmeasurelinestylewidget.h"
#include "annotation/lmmeasurelinewidthwidget.h"
#include "core/globals.h"

#include <QVBoxLayout>

namespace {
constexpr int kSpacing = 15;
} // namespace

LmMeasurePropWidget::LmMeasurePropWidget(QWidget* parent)
    : QWidget(parent)
{
    colorWidget = new LmMeasureColorWidget(this);
    lineStyleWidget = new LmMeasureLineStyleWidget(this);
    lineWidthWidget = new LmMeasureLineWidthWidget(this);
    fontWidget = new LmMeasureFontWidget(this);

    connect(colorWidget, &LmMeasureColorWidget::colorChanged, this,
            &LmMeasurePropWidget::onColorChanged);
    connect(lineStyleWidget, &LmMeasureLineStyleWidget::styleChanged, this,
            &LmMeasurePropWidget::onLineStyleChanged);
    connect(lineWidthWidget, &LmMeasureLineWidthWidget::widthChanged, this,
            &LmMeasurePropWidget::onLineWidthChanged);
    // setCurFontFamily can also reach this connection through the combo box's index change, so
    // showing a shape's family can emit fontFamilyChanged.
    connect(fontWidget, &LmMeasureFontWidget::familyChanged, this,
            &LmMeasurePropWidget::onFontFamilyChanged);
    connect(fontWidget, &LmMeasureFontWidget::sizeChanged, this,
            &LmMeasurePropWidget::onFontSizeChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(kSpacing));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(colorWidget);
    layout->addWidget(lineStyleWidget);
    layout->addWidget(lineWidthWidget);
    layout->addWidget(fontWidget);
    // The trailing stretch keeps the choosers packed at the top when the panel is taller than they
    // need.
    layout->addStretch(0);
}

LmMeasurePropWidget::~LmMeasurePropWidget() = default;

void LmMeasurePropWidget::setCurColor(const QColor& value)
{
    color = value;
    // The colour chooser frames the first matching swatch, or none, but color keeps the value even
    // when no swatch matches.
    colorWidget->setCurColor(value);
}

void LmMeasurePropWidget::setCurLineStyle(const int& style)
{
    lineStyle = style;
    lineStyleWidget->setCurStyle(style);
}

void LmMeasurePropWidget::setCurLineWidth(const int& width)
{
    lineWidth = width;
    lineWidthWidget->setCurWidth(width);
}

void LmMeasurePropWidget::setCurFontFamily(const int& family)
{
    fontFamily = family;
    // The field is stored before the call, since the call can come back through
    // onFontFamilyChanged and write the same value again.
    fontWidget->setCurFamily(family);
}

void LmMeasurePropWidget::setCurFontSize(const int& size)
{
    fontSize = size;
    fontWidget->setCurSize(size);
}

void LmMeasurePropWidget::onColorChanged(const QColor& value)
{
    color = value;
    emit colorChanged(value);
}

void LmMeasurePropWidget::onLineStyleChanged(const int& style)
{
    lineStyle = style;
    emit lineStyleChanged(style);
}

void LmMeasurePropWidget::onLineWidthChanged(const int& width)
{
    lineWidth = width;
    emit lineWidthChanged(width);
}

void LmMeasurePropWidget::onFontFamilyChanged(const int& family)
{
    fontFamily = family;
    emit fontFamilyChanged(family);
}

void LmMeasurePropWidget::onFontSizeChanged(const int& size)
{
    fontSize = size;
    emit fontSizeChanged(size);
}
