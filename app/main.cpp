#include "app/lmstartup.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    const LmWindowGeometry geometry = LmStartup::prepare();
    MainWindow window(geometry.ratio, nullptr);
    LmStartup::place(window, geometry);

    window.show();
    return app.exec();
}
