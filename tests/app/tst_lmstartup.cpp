#include "app/lmbuildinfo.h"
#include "app/lmpixmappreloader.h"
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmpicturefolder.h"
#include "tests/testtime.h"
#include "widgets/lmlaunchwidget.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QSettings>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class tst_LmStartup : public QObject
{
    Q_OBJECT
private slots:
    void preparesTablesFontsWindowAndPictures_data();
    void preparesTablesFontsWindowAndPictures();
    void namesTheApplication();
    void homeFromPasswordDatabase_data();
    void homeFromPasswordDatabase();
};

void tst_LmStartup::preparesTablesFontsWindowAndPictures_data()
{
    QTest::addColumn<QString>("pictures");
    QTest::newRow("started by the start-up") << "own";
    QTest::newRow("started before it") << "given";
    QTest::newRow("none handed over") << "none";
}

void tst_LmStartup::preparesTablesFontsWindowAndPictures()
{
    QFETCH(QString, pictures);
    QPixmapCache::clear();
    std::unique_ptr<LmStartup> made;
    if (pictures == QLatin1String("own"))
        made = std::make_unique<LmStartup>();
    else if (pictures == QLatin1String("given"))
        made = std::make_unique<LmStartup>(LmStartup::startLaunchPictures());
    else
        made = std::make_unique<LmStartup>(nullptr);
    LmStartup& startup = *made;
    QVERIFY(!MapLoader::instance().value("id_start").isEmpty());
    QCOMPARE(LmFont::instance().count(), 16);
    // The offscreen screen is smaller than the design size.
    QCOMPARE(startup.geometry().size, QSize(1280, 720));
    QCOMPARE(startup.geometry().ratio, float(2.0 / 3.0));

    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    QCOMPARE(window.minimumSize(), QSize(1280, 720));
    QCOMPARE(window.maximumSize(), QSize(1280, 720));
    // The fonts the launch screen does not draw are read only after its first paint.
    const int unread = LmFont::instance().pendingCount();
    QVERIFY(unread > 0);
    QVERIFY(unread < LmFont::instance().count() - 6);

    // All of the launch screen's pictures wait decoded in the cache, none pushed out, each
    // already scaled to the widget that stretches it, so the first paint only copies them.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(LmFont::instance().pendingCount(), 0, LmTestTime::ms(5000));
    const LmLaunchWidget& launch = *window.launchPage;
    const QHash<QString, const QWidget*> drawnBy{
        {LmLaunchWidget::backgroundFile(), &launch},
        {QStringLiteral(":/images/main/insert_people.png"), launch.peoplePicture},
        {QStringLiteral(":/images/main/insert_camera.png"), launch.cameraPicture}};
    QCOMPARE(LmLaunchWidget::pictureFiles().size(), drawnBy.size());
    for (const QString& file : LmLaunchWidget::pictureFiles()) {
        QPixmap pixmap;
        QVERIFY2(QPixmapCache::find(LmPixmapPreloader::cacheKey(file), &pixmap), qPrintable(file));
        QVERIFY2(drawnBy.contains(file), qPrintable(file));
        QVERIFY(pixmap.size() != QImageReader(file).size());
        QCOMPARE(pixmap.size(), drawnBy.value(file)->size());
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

void tst_LmStartup::homeFromPasswordDatabase_data()
{
    QTest::addColumn<QByteArray>("value"); // of HOME; "-" for unset
    QTest::newRow("unset") << QByteArray("-");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("relative") << QByteArray("pupil");
}

// Without a usable HOME the picture folder lies in the user's home all the same, never
// at the file-system root.
void tst_LmStartup::homeFromPasswordDatabase()
{
    QFETCH(QByteArray, value);
    const QByteArray saved = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir config; // no user-dirs.dirs of the machine's
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (value == "-")
        qunsetenv("HOME");
    else
        qputenv("HOME", value);
    LmStartup::prepareApplication();
    const QByteArray home = qgetenv("HOME");
    const QString library = LmPictureFolder::libraryPath();
    qputenv("HOME", saved);
    qputenv("XDG_CONFIG_HOME", savedConfig);

    const passwd* entry = ::getpwuid(::getuid());
    QVERIFY(entry);
    QCOMPARE(home, QByteArray(entry->pw_dir));
    QCOMPARE(library, QFile::decodeName(entry->pw_dir) + "/Documents/Scopora");
}

QTEST_MAIN(tst_LmStartup)
#include "tst_lmstartup.moc"
