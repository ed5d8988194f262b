#include "app/lmbuildinfo.h"
#include "app/lmfont.h"
#include "app/lmpixmappreloader.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "app/maploader.h"
#include "widgets/lmlaunchwidget.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QSettings>
#include <QtTest>

class tst_LmStartup : public QObject
{
    Q_OBJECT
private slots:
    void preparesTablesFontsWindowAndPictures();
    void namesTheApplication();
};

void tst_LmStartup::preparesTablesFontsWindowAndPictures()
{
    LmStartup startup;
    QVERIFY(!MapLoader::instance().value("id_start").isEmpty());
    QCOMPARE(LmFont::instance().count(), 16);
    // The offscreen screen is smaller than the design size.
    QCOMPARE(startup.geometry().size, QSize(1280, 720));
    QCOMPARE(startup.geometry().ratio, float(2.0 / 3.0));

    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    QCOMPARE(window.minimumSize(), QSize(1280, 720));
    QCOMPARE(window.maximumSize(), QSize(1280, 720));

    // All of the launch screen's pictures wait decoded in the cache, none pushed out.
    for (const QString& file : LmLaunchWidget::pictureFiles()) {
        QPixmap pixmap;
        QVERIFY2(QPixmapCache::find(LmPixmapPreloader::cacheKey(file), &pixmap), qPrintable(file));
        QCOMPARE(pixmap.size(), QImageReader(file).size());
    }
}

// Docks match the window to its desktop entry by these; the settings store keeps its place.
void tst_LmStartup::namesTheApplication()
{
    const QString store = QSettings(QStringLiteral("Brenlow"), QStringLiteral("Scopora")).fileName();
    LmStartup::prepareApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Scopora"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Scopora"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Brenlow"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("brenlow.example"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(SCOPORA_PROJECT_VERSION));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(SCOPORA_PROJECT_DESKTOP_ID));
    QCOMPARE(get__APP_VERSION(), QStringLiteral(SCOPORA_PROJECT_VERSION));
    QCOMPARE(QSettings().fileName(), store);
}

QTEST_MAIN(tst_LmStartup)
#include "tst_lmstartup.moc"
