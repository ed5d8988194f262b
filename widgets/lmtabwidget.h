#ifndef LMTABWIDGET_H
#define LMTABWIDGET_H

#include <QWidget>

class QPushButton;
class QStackedWidget;

// Tab page: a menu button, the section tabs and a stack holding the one section shown.
class LmTabWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmTabWidget(QWidget* parent);

    void setCurTab(const int& index);
    int currentTab() const { return curTab; }

    QPushButton* menuButton = nullptr;
    QStackedWidget* pageStack = nullptr;

signals:
    void menuClicked();

public slots:
    void onTabItemClicked(const int& tag);

private:
    int curTab = -1;
};

#endif
