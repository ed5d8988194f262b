/*
 * Draws a panel's title ribbon: a red, centred label fills the top of a fixed-height widget, and a
 * strip of foldSize is left empty below it, where paintEvent fills two dark red triangles, one at
 * each end.
 */
#include "widgets/panelhead.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kHeadHeight = 45;
constexpr int kFold = 15;
} // namespace

PanelHead::PanelHead(QWidget* parent) : QWidget(parent), foldSize(lmScaled(kFold))
{
    setFixedHeight(lmScaled(kHeadHeight));

    titleLabel = new QLabel(this);
    // Label height plus the layout's bottom margin of foldSize fills the head; with unscaled
    // values that is 30 + 15 = 45.
    titleLabel->setFixedHeight(lmScaled(kHeadHeight) - foldSize);
    titleLabel->setStyleSheet(QStringLiteral("background-color:%1;color:white")
                                  .arg(lmCssColor(kLmRed)));
    titleLabel->setFont(LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0));
    titleLabel->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, foldSize);
    layout->addWidget(titleLabel);
}

void PanelHead::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    const int f = foldSize;

    // The two ends of the ribbon, folded round the card's edges.
    QPainterPath folds;
    // Each triangle has its right angle at (f, h - f); for example, the left one runs through
    // (0,30), (15,30) and (15,45) in a 45-pixel head.
    folds.moveTo(0, h - f);
    folds.lineTo(f, h - f);
    folds.lineTo(f, h);
    folds.closeSubpath();
    folds.moveTo(w, h - f);
    folds.lineTo(w - f, h - f);
    folds.lineTo(w - f, h);
    folds.closeSubpath();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(folds, QColor(Qt::darkRed));
    painter.end();

    QWidget::paintEvent(event);
}
