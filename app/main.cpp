#include "app/lmcommandline.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before the application object, which aborts without a display: --help and --version
    // need none, and a missing display gets a line of its own.
    const LmCommandLine commandLine(argc, argv);
    if (commandLine.action() != LmCommandLine::Action::Run)
        return commandLine.answer();

    LmStartup::prepareApplication();
    // The launch pictures decode while the application object connects to the display.
    auto launchPictures = LmStartup::startLaunchPictures();
    QApplication app(argc, argv);

    LmStartup startup(std::move(launchPictures));
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);

    window.show();
    return app.exec();
}
