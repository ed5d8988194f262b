#include "app/lmcommandline.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before the application object, which needs a display: --help and --version do not.
    const LmCommandLine commandLine(argc, argv);
    if (commandLine.action() != LmCommandLine::Action::Run)
        return commandLine.answer();

    LmStartup::prepareApplication();
    QApplication app(argc, argv);

    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);

    window.show();
    return app.exec();
}
