#include "widgets/lmcontentwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LmContentWidget::LmContentWidget(eWidgetType type, QColor accent, QWidget* parent)
    : QWidget(parent), widgetType(type), accentColor(accent)
{
    centerWidget = new QWidget(this);
    centerWidget->setObjectName(QStringLiteral("centerWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centerWidget);

    leftBtn = new QPushButton(this);
    leftBtnLabel = new QLabel(leftBtn);
    rightBtn = new QPushButton(this);
    rightBtnLabel = new QLabel(rightBtn);
    leftBtn->hide();
    rightBtn->hide();
    connect(leftBtn, &QPushButton::clicked, this, &LmContentWidget::onLeftBtnClicked);
    connect(rightBtn, &QPushButton::clicked, this, &LmContentWidget::onRightBtnClicked);
}
