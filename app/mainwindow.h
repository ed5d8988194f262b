/*
 * Declares the one top-level window and the pages it switches between in response to their
 * signals.
 */
#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>

class LmBackgroundWidget;
class LmLaunchWidget;
class LmMenuWidget;
class LmTabWidget;
class QStackedWidget;

// The one top-level window; performs every page switch of the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(float ratio, QWidget* parent);

    QStackedWidget* mainStack = nullptr;
    // Reset to null once the launch page is removed and scheduled for deletion.
    LmLaunchWidget* launchPage = nullptr;
    LmBackgroundWidget* backgroundPage = nullptr;
    LmMenuWidget* menuPage = nullptr;
    LmTabWidget* tabPage = nullptr;

private slots:
    void onGetStarted();
    void onMenuItemSelected(const int& index);
    void onMenuClicked();
};

#endif
