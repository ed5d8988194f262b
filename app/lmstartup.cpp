#include "app/lmstartup.h"

#include "app/lmbuildinfo.h"
#include "app/lmmemorypolicy.h"
#include "app/mainwindow.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmpicturefolder.h"
#include "widgets/lmlaunchwidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QPixmapCache>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QUrl>

#include <functional>

namespace {
// Room for the shell's full-window pictures (a 1920 x 1080 picture takes 8 MB decoded):
// with the toolkit's 10 MB the launch screen's pictures push each other out, and every
// re-polish of its style sheets decodes them again.
constexpr int kPixmapCacheKb = 64 * 1024;

// Runs a step once the first paint of a widget is over, from the event loop: the queued
// call comes when the whole window update, flush included, has returned. Owned by the
// widget it watches.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> step)
        : QObject(watched), watched(watched), step(std::move(step))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched && event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { step(); deleteLater(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* watched;
    std::function<void()> step;
};
} // namespace

void LmStartup::prepareApplication()
{
    LmMemoryPolicy::apply();
    // Without a usable HOME every folder the toolkit names (documents, settings, trash)
    // would lie at the file-system root.
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const QString fromDatabase = LmPictureFolder::userHome();
        if (!fromDatabase.isEmpty())
            qputenv("HOME", QFile::encodeName(fromDatabase));
    }
    // The program draws no OpenGL: without it the windows need no GL-capable surface, and
    // the X11 platform does not load the whole GL stack for the first window.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

    // Named before the first window, which takes its class from them: the window class
    // and the desktop file name let docks and task bars put the window under the entry's
    // icon. The settings store names its organisation and application itself.
    QCoreApplication::setApplicationName(get__APP_NAME());
    QCoreApplication::setApplicationVersion(get__APP_VERSION());
    QCoreApplication::setOrganizationName(get__APP_ORG_NAME());
    QString domain = QUrl(get__APP_ORG_DOMAIN()).host();
    if (domain.startsWith(QLatin1String("www.")))
        domain.remove(0, 4);
    QCoreApplication::setOrganizationDomain(domain);
    QGuiApplication::setApplicationDisplayName(get__APP_NAME());
    QGuiApplication::setDesktopFileName(get__APP_DESKTOP_ID());
}

std::unique_ptr<LmPixmapPreloader> LmStartup::startLaunchPictures()
{
    return std::make_unique<LmPixmapPreloader>(LmLaunchWidget::pictureFiles());
}

void LmStartup::scaleLaunchPictures(LmPixmapPreloader& pictures, const QSize& windowSize,
                                    float ratio)
{
    // The launch screen fills the window; its other pictures take sizes of their own.
    pictures.scaleTo(LmLaunchWidget::backgroundFile(), windowSize);
    for (const QString& file : LmLaunchWidget::pictureFiles()) {
        const QSize size = LmLaunchWidget::pictureSize(file, ratio);
        if (size.isValid())
            pictures.scaleTo(file, size);
    }
}

// The pictures start decoding first; they reach the cache only once they are done.
LmStartup::LmStartup() : LmStartup(startLaunchPictures()) {}

LmStartup::LmStartup(std::unique_ptr<LmPixmapPreloader> pictures)
    : launchPictures(pictures ? std::move(pictures) : startLaunchPictures())
{
    launchPictures->watchPolishes();
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    // The size first: the background's worker stretches it over the launch screen while
    // the tables and fonts are read.
    QVector<LmWindowGeometry::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->size(), screen->availableSize()});
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    windowGeometry = LmWindowGeometry::compute(screens, titleBar);
    scaleLaunchPictures(*launchPictures, windowGeometry.size, windowGeometry.ratio);

    // The first picture read by name loads every image plugin, which the launch screen's
    // logo would otherwise do on this thread as its style sheet is polished.
    imagePlugins.reset(QThread::create([] { QImageReader(LmLaunchWidget::backgroundFile()).format(); }));
    imagePlugins->start();

    MapLoader::instance().init();
    // The font files the launch screen draws are read as it asks for them.
    LmFont::instance().initFontsOnDemand();
}

LmStartup::~LmStartup()
{
    imagePlugins->wait();
}

void LmStartup::place(MainWindow& window)
{
    window.setFixedSize(windowGeometry.size);
    const int screenNumber = QApplication::desktop()->screenNumber(static_cast<QWidget*>(nullptr));
    const QList<QScreen*> all = QGuiApplication::screens();
    if (screenNumber >= 0 && screenNumber < all.size())
        window.move(LmWindowGeometry::placement(all.at(screenNumber)->availableGeometry(),
                                                windowGeometry.size));

    launchPictures->finish();
    // The fonts of the other pages, before anything could ask for them.
    if (window.launchPage)
        new AfterFirstPaint(window.launchPage, [] { LmFont::instance().registerPending(); });
}
