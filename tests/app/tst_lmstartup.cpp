#include "app/lmfont.h"
#include "app/lmpixmappreloader.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "app/maploader.h"
#include "widgets/lmlaunchwidget.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtTest>

class tst_LmStartup : public QObject
{
    Q_OBJECT
private slots:
    void preparesTablesFontsWindowAndPictures();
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

    // All of the launch screen's pictures wait decoded in the cache, none pushed out; the
    // background already stretched over the launch screen, so its first paint only copies it.
    for (const QString& file : LmLaunchWidget::pictureFiles()) {
        QPixmap pixmap;
        QVERIFY2(QPixmapCache::find(LmPixmapPreloader::cacheKey(file), &pixmap), qPrintable(file));
        if (file == LmLaunchWidget::backgroundFile()) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(pixmap.size(), window.launchPage->size());
        } else {
            QCOMPARE(pixmap.size(), QImageReader(file).size());
        }
    }
}

QTEST_MAIN(tst_LmStartup)
#include "tst_lmstartup.moc"
