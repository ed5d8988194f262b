#ifndef LMTABWIDGET_H
#define LMTABWIDGET_H

#include <QList>
#include <QWidget>

class LmContentWidget;
class LmTabItem;
class QLabel;
class QPushButton;
class QStackedWidget;

// Tab page: logo, menu button and the five section tabs on an accent bar, above a stack
// holding the one section page shown. A page is built when its tab is chosen and
// deleted when it is left.
class LmTabWidget : public QWidget
{
    Q_OBJECT
public:
    // Builds section index's page, or returns null; the composition root passes it.
    using PageBuilder = LmContentWidget* (*)(int index, QWidget* parent);

    // Without a page builder the tabs show no page.
    explicit LmTabWidget(QWidget* parent, PageBuilder buildPage = nullptr);

    // Shows section index, or no section for an index outside the tabs.
    void setCurTab(const int& index);
    int currentTab() const { return curTab; }

    QPushButton* menuButton = nullptr;
    QList<LmTabItem*> tabItems;
    QStackedWidget* pageStack = nullptr;
    QLabel* accentBar = nullptr;

signals:
    void menuClicked();

public slots:
    void onTabItemClicked(const int& tag);

private:
    PageBuilder buildPage = nullptr;
    int curTab = -1;
};

#endif
