#ifndef LMBACKGROUNDWIDGET_H
#define LMBACKGROUNDWIDGET_H

#include <QWidget>

class QStackedWidget;

// Page behind the menu and the tab page, with its menu look and tab look.
class LmBackgroundWidget : public QWidget
{
public:
    explicit LmBackgroundWidget(QWidget* parent);

    void switchSubSize();

    QStackedWidget* pageStack = nullptr;
    bool menuLookNext = true;
};

#endif
