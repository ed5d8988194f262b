#include "app/lmstartup.h"

#include "app/lmfont.h"
#include "app/mainwindow.h"
#include "app/maploader.h"
#include "widgets/lmlaunchwidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPixmapCache>
#include <QScreen>
#include <QStyle>

namespace {
// Room for the shell's full-window pictures (a 1920 x 1080 picture takes 8 MB decoded):
// with the toolkit's 10 MB the launch screen's pictures push each other out, and every
// re-polish of its style sheets decodes them again.
constexpr int kPixmapCacheKb = 64 * 1024;
} // namespace

void LmStartup::prepareApplication()
{
    // The program draws no OpenGL: without it the windows need no GL-capable surface, and
    // the X11 platform does not load the whole GL stack for the first window.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

// The pictures start decoding first; they reach the cache only once they are done.
LmStartup::LmStartup() : launchPictures(LmLaunchWidget::pictureFiles())
{
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    MapLoader::instance().init();
    LmFont::instance().initFonts();

    QVector<LmWindowGeometry::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->size(), screen->availableSize()});
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    windowGeometry = LmWindowGeometry::compute(screens, titleBar);
    // The launch screen fills the window.
    launchPictures.scaleTo(LmLaunchWidget::backgroundFile(), windowGeometry.size);
}

void LmStartup::place(MainWindow& window)
{
    window.setFixedSize(windowGeometry.size);
    const int screenNumber = QApplication::desktop()->screenNumber(static_cast<QWidget*>(nullptr));
    const QList<QScreen*> all = QGuiApplication::screens();
    if (screenNumber >= 0 && screenNumber < all.size())
        window.move(LmWindowGeometry::placement(all.at(screenNumber)->availableGeometry(),
                                                windowGeometry.size));

    launchPictures.finish();
}
