/*
 * Builds one slide guide page: a column centred by stretches holds the title, a row of step cards
 * with their text bubbles, and a bordered tip box at the bottom. setSlideSteps fills the row after
 * construction and records the cards, which paintEvent then reads to draw dotted elbow connectors
 * with arrowheads between neighbours. Step colours come from stepColor by step index, so a step's
 * card frame, badge and bubble match.
 */
#include "guides/lmslidecontentwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"
#include "guides/lmslideitem.h"
#include "widgets/lmpopoverwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kTitleHeight = 90;
constexpr int kStepSpacing = 80;
constexpr int kColumnSpacing = 20;
constexpr int kTipWidth = 1080;
constexpr int kBottomMargin = 60;
constexpr int kBubbleWidth = 260;
constexpr int kBubbleHeight = 150;
constexpr int kBubbleArrow = 12;
constexpr float kArrowHeight = 9;
constexpr float kArrowHalf = 6;
constexpr QColor kTitleColor = kLmPurple;
constexpr QColor kTipColor = kLmSand;
} // namespace

QColor LmSlideContentWidget::stepColor(int step)
{
    static const QColor colors[kStepCount] = {
        kLmPurple,
        kLmAmber,
        kLmGreen,
        kLmBlue,
    };
    // Steps outside 0 to kStepCount - 1, negative or past the fourth, get a default-constructed,
    // invalid colour.
    return step >= 0 && step < kStepCount ? colors[step] : QColor();
}

LmSlideContentWidget::LmSlideContentWidget(QWidget* parent) : QWidget(parent)
{
    LmFont& fonts = LmFont::instance();

    titleLabel = new QLabel(this);
    titleLabel->setFixedHeight(lmScaled(kTitleHeight));
    titleLabel->setFont(fonts.getFont(eFontLilitaOneRegular, eFontLeval3, 0));
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Page titles share one colour across the program.
    titleLabel->setStyleSheet(QStringLiteral("color:%1;").arg(lmCssColor(kTitleColor)));

    stepsLayout = new QHBoxLayout;
    stepsLayout->setSpacing(lmScaled(kStepSpacing));
    stepsLayout->setContentsMargins(0, 0, 0, 0);

    auto* tipWidget = new QWidget(this);
    tipWidget->setObjectName(QStringLiteral("tipWidget"));
    tipWidget->setFixedWidth(lmScaled(kTipWidth));
    tipWidget->setStyleSheet(
        QStringLiteral("#tipWidget{background-color:%1;border:2px solid black;border-radius:%2px;}")
            .arg(lmCssColor(kTipColor), lmStyleLength(15)));
    tipLabel = new QLabel(tipWidget);
    tipLabel->setFont(fonts.getFont(eFontQuicksandMedium, eFontLeval1, 0));
    tipLabel->setWordWrap(true);
    tipLabel->setAlignment(Qt::AlignCenter);
    auto* tipLayout = new QVBoxLayout(tipWidget);
    tipLayout->setContentsMargins(lmScaled(30), lmScaled(15), lmScaled(30), lmScaled(15));
    tipLayout->addWidget(tipLabel);

    // The stretches above the title and below the steps share spare height equally, while the tip
    // box has stretch factor 2 and sits at the column bottom, above a fixed bottom margin.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, lmScaled(kBottomMargin));
    column->addStretch(1);
    column->addWidget(titleLabel, 0, Qt::AlignLeft);
    column->addLayout(stepsLayout);
    column->addStretch(1);
    column->addWidget(tipWidget, 2, Qt::AlignHCenter | Qt::AlignBottom);

    // Equal stretches on both sides centre the column, whose width the title, the steps row and
    // the fixed-width tip box decide.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addLayout(column);
    row->addStretch(1);
}

void LmSlideContentWidget::setSlideSteps(const QList<tagSlideObject>& steps)
{
    // At most four steps are laid out; a shorter list yields fewer cards and bubbles, and an empty
    // list leaves only the two stretches.
    const int count = qMin(steps.size(), int(kStepCount));
    const QFont font = LmFont::instance().getFont(eFontQuicksandBold, eFontLeval0, 1);
    // Stretches before and after the step columns centre the row.
    stepsLayout->addStretch(1);
    for (int j = 0; j < count; ++j) {
        const QColor color = stepColor(j);
        // Cards are numbered from 1 while colours are indexed from 0: step j=0 shows badge 1 in
        // the first colour.
        auto* item = new LmSlideItem(j + 1, steps.at(j).picture, color, this);
        stepItems.append(item);

        // Odd steps sit low with their text above; the bubble points at its picture.
        const bool textAbove = j % 2 == 1;
        auto* bubble = new LmPopoverWidget(false, this);
        // The arrow sits on the bubble side facing its card: at the bottom when the bubble is
        // above, at the top when it is below.
        bubble->arrowPosition = textAbove ? eDirectionBottomMiddle : eDirectionTopMiddle;
        bubble->arrowHalfWidth = lmScaled(kBubbleArrow);
        bubble->arrowLength = lmScaled(kBubbleArrow);
        bubble->arrowDepth = lmScaled(kBubbleArrow);
        bubble->borderColor = color;
        bubble->fillColor = color;
        bubble->setContentSize(QSize(lmScaled(kBubbleWidth), lmScaled(kBubbleHeight)));
        auto* text = new QLabel(steps.at(j).text);
        text->setStyleSheet(QStringLiteral("color:white"));
        text->setFont(font);
        text->setAlignment(Qt::AlignJustify);
        text->setWordWrap(true);
        bubble->setWidget(text);
        stepPopovers.append(bubble);

        // Even indices put the card first and the bubble under it, odd indices the reverse, which
        // gives the zig-zag the connectors follow.
        auto* stepColumn = new QVBoxLayout;
        stepColumn->setSpacing(lmScaled(kColumnSpacing));
        stepColumn->setContentsMargins(0, 0, 0, 0);
        if (textAbove) {
            stepColumn->addWidget(bubble);
            stepColumn->addWidget(item);
        } else {
            stepColumn->addWidget(item);
            stepColumn->addWidget(bubble);
        }
        stepsLayout->addLayout(stepColumn);
    }
    stepsLayout->addStretch(1);
}

void LmSlideContentWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = painter.pen();
    pen.setWidth(2);
    pen.setStyle(Qt::DotLine);
    pen.setJoinStyle(Qt::RoundJoin);

    // Only between pictures that are there: a short folder gives fewer joins.
    QPainterPath path;
    // Geometries are in this widget's coordinates because the cards are its children, and they
    // only hold real positions once layout has run; with fewer than two cards nothing is drawn.
    for (int k = 0; k + 1 < stepItems.size(); ++k) {
        const QRect from = stepItems.at(k)->geometry();
        const QRect to = stepItems.at(k + 1)->geometry();
        const QPointF a(from.right(), from.top() + from.height() / 2);
        const QPointF b(to.left(), to.top() + to.height() / 2);
        // Worked example: a=(100,50) and b=(200,80) give m=(150,65); the path runs right to
        // (150,50), down to (150,80), right to (200,80), and the arrowhead sits at m on the
        // vertical leg.
        const QPointF m = (a + b) / 2;
        path.moveTo(a);
        path.lineTo(m.x(), a.y());
        path.lineTo(m.x(), b.y());
        path.lineTo(b);
        // High to low and back: down from an odd-numbered step, up from an even one.
        paintArrow(painter, m, k % 2 == 1);
    }
    // The whole path is stroked once with the dotted pen, after all arrowheads have been filled.
    painter.strokePath(path, pen);
}

void LmSlideContentWidget::paintArrow(QPainter& painter, const QPointF& tip, const bool& up)
{
    // A positive h puts the base below the tip, so the triangle points up; a negative one points
    // it down. Height and half-width are truncated to whole pixels after scaling.
    const int h = up ? int(lmScaledF(kArrowHeight)) : -int(lmScaledF(kArrowHeight));
    const int half = int(lmScaledF(kArrowHalf));
    QPainterPath head;
    head.moveTo(tip);
    // The base is 2*half wide: with half 6 and h 9 the base corners are (x-6, y+9) and (x+6, y+9).
    head.lineTo(tip.x() - half, tip.y() + h);
    head.lineTo(tip.x() + half, tip.y() + h);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}
