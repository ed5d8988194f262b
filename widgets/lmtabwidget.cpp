#include "widgets/lmtabwidget.h"

#include "app/lmpagefactory.h"
#include "widgets/lmcontentwidget.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

LmTabWidget::LmTabWidget(QWidget* parent) : QWidget(parent)
{
    menuButton = new QPushButton(this);
    pageStack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(menuButton);
    layout->addWidget(pageStack, 1);
    connect(menuButton, &QPushButton::clicked, this, &LmTabWidget::menuClicked);
}

void LmTabWidget::setCurTab(const int& index)
{
    if (index == curTab)
        return;
    if (curTab >= 0 && curTab < LmPageFactory::sectionCount()) {
        if (QWidget* old = pageStack->currentWidget()) {
            pageStack->removeWidget(old);
            delete old;
        }
    }
    curTab = index;
    if (index >= 0 && index < LmPageFactory::sectionCount()) {
        QWidget* page = LmPageFactory::createPage(index, this);
        pageStack->addWidget(page);
        pageStack->setCurrentWidget(page);
    }
}

void LmTabWidget::onTabItemClicked(const int& tag)
{
    setCurTab(tag);
}
