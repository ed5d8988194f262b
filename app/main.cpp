#include "app/lmstartup.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    LmStartup::prepareApplication();
    QApplication app(argc, argv);

    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);

    window.show();
    return app.exec();
}
