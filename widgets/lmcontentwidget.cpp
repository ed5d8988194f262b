/*
 * Builds the frame shared by the tab pages: a centre area with a background picture inside side
 * margins, and two navigation pills. The pills are children of the page but are not in its layout.
 * They start hidden and are re-centred on the left and right edges on every resize. Clicks reach
 * the virtual slots, so a derived page's overrides run.
 */
#include "widgets/lmcontentwidget.h"

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmpalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kSideMargin = 30;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 72;
constexpr int kIcon = 30;
constexpr int kSpacing = 9;
constexpr int kInset = 15;
constexpr QColor kButtonColor = kLmTeal;

enum class NavSide { Left, Right };

// A pill flat against its edge of the page and half rounded on the side facing the
// middle, with an arrow icon on the outer side of its caption.
QPushButton* makeNavButton(QWidget* page, NavSide side, const QFont& font, QLabel** caption)
{
    const bool left = side == NavSide::Left;
    auto* button = new QPushButton(page);
    button->setFixedSize(lmScaled(kButtonWidth), lmScaled(kButtonHeight));
    button->setFlat(true);
    // The rounded corners face the middle of the page: a left button rounds its right side and a
    // right button its left side.
    const QString sheet =
        left ? LmContentWidget::tr("background-color:%1;color:white;border-top-right-radius:%2px;"
                                   "border-bottom-right-radius:%2px;")
             : LmContentWidget::tr("background-color:%1;color:white;border-top-left-radius:%2px;"
                                   "border-bottom-left-radius:%2px;");
    // The radius is half the height read after setFixedSize, which makes the rounded end a half
    // circle; %1 takes the colour and both %2 take the radius.
    button->setStyleSheet(sheet.arg(lmCssColor(kButtonColor)).arg(button->height() / 2));

    auto* icon = new QLabel(button);
    icon->setFixedSize(lmScaled(kIcon), lmScaled(kIcon));
    icon->setStyleSheet(left ? QStringLiteral("border-image:url(:/images/main/left.png)")
                             : QStringLiteral("border-image:url(:/images/main/right.png)"));
    auto* label = new QLabel(button);
    label->setAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    label->setFont(font);
    label->setWordWrap(true);

    // The icon sits at the outer edge with the caption beside it, and the stretch pushes both
    // towards that edge.
    auto* box = new QHBoxLayout(button);
    box->setSpacing(lmScaled(kSpacing));
    if (left) {
        box->setContentsMargins(lmScaled(kInset), 0, 0, 0);
        box->addWidget(icon, 0, Qt::AlignVCenter);
        box->addWidget(label);
        box->addStretch();
    } else {
        box->setContentsMargins(0, 0, lmScaled(kInset), 0);
        box->addStretch();
        box->addWidget(label);
        box->addWidget(icon, 0, Qt::AlignVCenter);
    }
    *caption = label;
    return button;
}
} // namespace

LmContentWidget::LmContentWidget(eWidgetType type, QColor accent, QWidget* parent)
    : QWidget(parent), widgetType(type), accentColor(accent)
{
    centerWidget = new QWidget(this);
    centerWidget->setObjectName(QStringLiteral("centerWidget"));
    // The top corners stay square: the page sits right under the tab bar.
    centerWidget->setStyleSheet(
        QStringLiteral("#centerWidget{border-bottom-left-radius:%1px;border-bottom-right-radius:%1px;"
                       "border-image:url(:/images/main/inbackground.png)}")
            .arg(lmStyleLength(15)));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(lmScaled(kSideMargin), 0, lmScaled(kSideMargin), 0);
    layout->addWidget(centerWidget);

    const QFont font = LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0);
    // The buttons are created after centerWidget, so as later siblings they are drawn above it.
    leftBtn = makeNavButton(this, NavSide::Left, font, &leftBtnLabel);
    rightBtn = makeNavButton(this, NavSide::Right, font, &rightBtnLabel);

    // Through the virtual members, so a click runs the page's override.
    connect(leftBtn, &QPushButton::clicked, this, &LmContentWidget::onLeftBtnClicked);
    connect(rightBtn, &QPushButton::clicked, this, &LmContentWidget::onRightBtnClicked);

    leftBtn->hide();
    rightBtn->hide();
}

void LmContentWidget::resizeEvent(QResizeEvent* event)
{
    // The buttons are placed by hand, flush with their sides and centred vertically: a page 600
    // high with a button 72 high puts the button at y 264.
    QWidget::resizeEvent(event);
    const int midY = height() / 2;
    leftBtn->move(0, midY - leftBtn->height() / 2);
    rightBtn->move(width() - rightBtn->width(), midY - rightBtn->height() / 2);
}
