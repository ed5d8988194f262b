#include "app/lmfont.h"
#include "app/lmwindowgeometry.h"
#include "app/mainwindow.h"
#include "app/maploader.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QStyle>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    MapLoader::instance().init();
    LmFont::instance().initFonts();

    QVector<LmWindowGeometry::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->size(), screen->availableSize()});
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const LmWindowGeometry geometry = LmWindowGeometry::compute(screens, titleBar);

    MainWindow window(geometry.ratio, nullptr);
    window.setFixedSize(geometry.size);

    const int screenNumber = QApplication::desktop()->screenNumber(static_cast<QWidget*>(nullptr));
    const QList<QScreen*> all = QGuiApplication::screens();
    if (screenNumber >= 0 && screenNumber < all.size())
        window.move(LmWindowGeometry::placement(all.at(screenNumber)->availableGeometry(),
                                                geometry.size));

    window.show();
    return app.exec();
}
