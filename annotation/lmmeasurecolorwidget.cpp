/*
 * Builds a captioned grid of ten colour swatches in rows of five and tracks which one is selected.
 * setCurColor reflects a colour chosen elsewhere without signalling. A click on a swatch makes it
 * current and emits colorChanged.
 */
#include "annotation/lmmeasurecolorwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "widgets/lmpicturecell.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kSwatchSize = 36;
constexpr int kColumns = 5;
constexpr int kSpacing = 8;
} // namespace

LmMeasureColorWidget::LmMeasureColorWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* caption = new QLabel(QStringLiteral("Color"), this);
    caption->setFont(LmFont::instance().getFont(eFontQuicksandSemiBold, eFontLeval1, 0));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList palette = {
        QStringLiteral("red"),    QStringLiteral("green"),  QStringLiteral("blue"),
        QStringLiteral("orange"), QStringLiteral("yellow"), QStringLiteral("purple"),
        QStringLiteral("pink"),   QStringLiteral("black"),  QStringLiteral("white"),
        QStringLiteral("gray")};
    for (int i = 0; i < palette.size(); ++i) {
        auto* swatch = new LmPictureCell(this);
        swatch->setFixedSize(lmScaled(kSwatchSize), lmScaled(kSwatchSize));
        swatch->backgroundColor = QColor(palette.at(i));
        swatch->frameColor = Qt::white;
        swatch->selectable = true;
        connect(swatch, &LmPictureCell::imageClicked, this, &LmMeasureColorWidget::onColorSelected);
        swatches.append(swatch);
        // For example, index 7 lands at row 1, column 2.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(lmScaled(kSpacing));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption, 0, Qt::AlignLeft);
    layout->addLayout(grid);
}

LmMeasureColorWidget::~LmMeasureColorWidget() = default;

bool LmMeasureColorWidget::compareColors(const QColor& a, const QColor& b)
{
    // Alpha is ignored, so a translucent red still matches the red swatch.
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

void LmMeasureColorWidget::setCurColor(const QColor& color)
{
    // A colour already shown needs no change. Otherwise the old selection is cleared even when no
    // swatch matches, which leaves none selected.
    if (curSwatch && compareColors(curSwatch->backgroundColor, color))
        return;
    if (curSwatch) {
        curSwatch->setSelected(false);
        curSwatch = nullptr;
    }
    for (LmPictureCell* swatch : qAsConst(swatches)) {
        if (compareColors(swatch->backgroundColor, color)) {
            swatch->setSelected(true);
            curSwatch = swatch;
            return;
        }
    }
}

void LmMeasureColorWidget::onColorSelected()
{
    auto* swatch = qobject_cast<LmPictureCell*>(sender());
    // A click on the swatch that is already current emits nothing.
    if (!swatch || swatch == curSwatch)
        return;
    if (curSwatch)
        curSwatch->setSelected(false);
    curSwatch = swatch;
    emit colorChanged(swatch->backgroundColor);
}
