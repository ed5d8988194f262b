#ifndef LMLAUNCHWIDGET_H
#define LMLAUNCHWIDGET_H

#include <QWidget>

class QPushButton;

// Welcome screen; its start button dismisses it for good.
class LmLaunchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LmLaunchWidget(QWidget* parent);

    QPushButton* startButton = nullptr;

signals:
    void getStarted();
};

#endif
