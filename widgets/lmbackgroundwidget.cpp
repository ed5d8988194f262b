#include "widgets/lmbackgroundwidget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

LmBackgroundWidget::LmBackgroundWidget(QWidget* parent) : QWidget(parent)
{
    pageStack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageStack);
}

void LmBackgroundWidget::switchSubSize()
{
    menuLookNext = !menuLookNext;
}
