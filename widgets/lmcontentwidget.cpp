#include "widgets/lmcontentwidget.h"

#include "app/globals.h"
#include "app/lmfont.h"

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
const char* const kButtonColor = "rgb(3, 161, 169)";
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
            .arg(double(15.0f * g_windowRatio)));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(lmScaled(kSideMargin), 0, lmScaled(kSideMargin), 0);
    layout->addWidget(centerWidget);

    const QFont font = LmFont::instance().getFont(eFontLilitaOneRegular, eFontLeval1, 0);
    const int radius = lmScaled(kButtonHeight) / 2;

    leftBtn = new QPushButton(this);
    leftBtn->setFixedSize(lmScaled(kButtonWidth), lmScaled(kButtonHeight));
    leftBtn->setFlat(true);
    leftBtn->setStyleSheet(tr("background-color:%1;color:white;border-top-right-radius:%2px;"
                              "border-bottom-right-radius:%2px;")
                               .arg(QLatin1String(kButtonColor))
                               .arg(radius));
    auto* leftIcon = new QLabel(leftBtn);
    leftIcon->setFixedSize(lmScaled(kIcon), lmScaled(kIcon));
    leftIcon->setStyleSheet(QStringLiteral("border-image:url(:/images/main/left.png)"));
    leftBtnLabel = new QLabel(leftBtn);
    leftBtnLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    leftBtnLabel->setFont(font);
    leftBtnLabel->setWordWrap(true);
    auto* leftBox = new QHBoxLayout(leftBtn);
    leftBox->setSpacing(lmScaled(kSpacing));
    leftBox->setContentsMargins(lmScaled(kInset), 0, 0, 0);
    leftBox->addWidget(leftIcon, 0, Qt::AlignVCenter);
    leftBox->addWidget(leftBtnLabel);
    leftBox->addStretch();

    rightBtn = new QPushButton(this);
    rightBtn->setFixedSize(lmScaled(kButtonWidth), lmScaled(kButtonHeight));
    rightBtn->setFlat(true);
    rightBtn->setStyleSheet(tr("background-color:%1;color:white;border-top-left-radius:%2px;"
                               "border-bottom-left-radius:%2px;")
                                .arg(QLatin1String(kButtonColor))
                                .arg(radius));
    auto* rightIcon = new QLabel(rightBtn);
    rightIcon->setFixedSize(lmScaled(kIcon), lmScaled(kIcon));
    rightIcon->setStyleSheet(QStringLiteral("border-image:url(:/images/main/right.png)"));
    rightBtnLabel = new QLabel(rightBtn);
    rightBtnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rightBtnLabel->setFont(font);
    rightBtnLabel->setWordWrap(true);
    auto* rightBox = new QHBoxLayout(rightBtn);
    rightBox->setSpacing(lmScaled(kSpacing));
    rightBox->setContentsMargins(0, 0, lmScaled(kInset), 0);
    rightBox->addStretch();
    rightBox->addWidget(rightBtnLabel);
    rightBox->addWidget(rightIcon, 0, Qt::AlignVCenter);

    // Through the virtual members, so a click runs the page's override.
    connect(leftBtn, &QPushButton::clicked, this, &LmContentWidget::onLeftBtnClicked);
    connect(rightBtn, &QPushButton::clicked, this, &LmContentWidget::onRightBtnClicked);

    leftBtn->hide();
    rightBtn->hide();
}

void LmContentWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int midY = height() / 2;
    leftBtn->move(0, midY - leftBtn->height() / 2);
    rightBtn->move(width() - rightBtn->width(), midY - rightBtn->height() / 2);
}
