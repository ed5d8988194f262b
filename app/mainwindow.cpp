#include "app/mainwindow.h"

#include "app/lmpagefactory.h"
#include "core/globals.h"
#include "widgets/lmbackgroundwidget.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtabwidget.h"

#include <QStackedWidget>

MainWindow::MainWindow(float ratio, QWidget* parent) : QMainWindow(parent)
{
    // Before any child exists, so every child sizes itself with the final factor.
    g_windowRatio = ratio;

    mainStack = new QStackedWidget(this);
    setCentralWidget(mainStack);

    // Built straight into the stack: moving it there later would apply all its style
    // sheets a second time.
    launchPage = new LmLaunchWidget(mainStack);
    connect(launchPage, &LmLaunchWidget::getStarted, this, &MainWindow::onGetStarted);
    mainStack->addWidget(launchPage);
    mainStack->setCurrentWidget(launchPage);
}

void MainWindow::onGetStarted()
{
    if (!launchPage)
        return;
    backgroundPage = new LmBackgroundWidget(this);
    mainStack->addWidget(backgroundPage);
    mainStack->setCurrentWidget(backgroundPage);

    // We are inside the launch screen's own click: delete it once control is back
    // in the event loop.
    mainStack->removeWidget(launchPage);
    launchPage->deleteLater();
    launchPage = nullptr;

    menuPage = new LmMenuWidget(this);
    connect(menuPage, &LmMenuWidget::menuItemSelected, this, &MainWindow::onMenuItemSelected);
    backgroundPage->pageStack->addWidget(menuPage);
    backgroundPage->pageStack->setCurrentWidget(menuPage);
    backgroundPage->switchSubSize();
}

void MainWindow::onMenuItemSelected(const int& index)
{
    if (!tabPage)
        tabPage = new LmTabWidget(this, &LmPageFactory::createPage);
    // One connection while the tab page is shown; onMenuClicked removes it again.
    connect(tabPage, &LmTabWidget::menuClicked, this, &MainWindow::onMenuClicked,
            Qt::UniqueConnection);
    tabPage->setCurTab(index);
    backgroundPage->pageStack->addWidget(tabPage);
    backgroundPage->pageStack->setCurrentWidget(tabPage);
    backgroundPage->switchSubSize();
}

void MainWindow::onMenuClicked()
{
    if (tabPage) {
        tabPage->setCurTab(-1);
        backgroundPage->pageStack->removeWidget(tabPage);
        tabPage->hide();
        disconnect(tabPage, &LmTabWidget::menuClicked, this, &MainWindow::onMenuClicked);
    }
    backgroundPage->pageStack->setCurrentWidget(menuPage);
    backgroundPage->switchSubSize();
}
