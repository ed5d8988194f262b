// The library page under a real X server: keys and the pointer come from the X server
// through XTest, as a held key arrives from a keyboard (release/press pairs, flagged as
// repeats or not as the toolkit happens to see them).
#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "core/globals.h"
#include "core/lmfont.h"
#include "core/maploader.h"
#include "picture/lmlibrarywidget.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumbwidget.h"
#include "tests/picture/virtualxserver.h"
#include "tests/picture/xtestinput.h"
#include "tests/testtime.h"
#include "widgets/lmheldkeyfilter.h"
#include "widgets/lmlaunchwidget.h"
#include "widgets/lmmenuitem.h"
#include "widgets/lmmenuwidget.h"
#include "widgets/lmtabwidget.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QStackedWidget>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// Counts what reaches the window of the Delete key, and whether a marker key came.
class KeyWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12) {
            markerSeen = markerSeen || event->type() == QEvent::KeyPress;
        } else if (key->key() == Qt::Key_Delete && event->type() == QEvent::KeyRelease) {
            releasedAt = key->timestamp();
        } else if (key->key() == Qt::Key_Delete) {
            ++deletePresses;
            // A server kept from running long enough lets the key up for longer than a
            // held key is: by its times that is a new press.
            if (releasedAt && quint32(key->timestamp() - releasedAt) > quint32(LmHeldKeyFilter::upTimeMs()))
                ++longUps;
            releasedAt = 0;
        }
        return false;
    }
    int deletePresses = 0;
    int longUps = 0;
    ulong releasedAt = 0;
    bool markerSeen = false;
};

QByteArray jpeg(const QColor& colour)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

class tst_LmLibraryWidgetX11 : public QObject
{
    Q_OBJECT
public:
    tst_LmLibraryWidgetX11(const QString& home, const QByteArray& display) : home(home), display(display) {}

private slots:
    void initTestCase();
    void heldDeleteRemovesOne_data();
    void heldDeleteRemovesOne();
    void quickMarkClicksRemoveOne_data();
    void quickMarkClicksRemoveOne();

private:
    void moveTo(QWidget* widget);
    // Launch screen, menu, "MY LIBRARY", the way a child gets there.
    void openLibrary(MainWindow& window, LmLibraryWidget** page);
    // Everything the server sent so far has been handled once a marker key arrives.
    void settle();
    // Onto the tile, then onto its mark, which shows only while the pointer is on it.
    void pointAtMark(LmThumbImage* tile);

    QString home;
    QByteArray display;
    XTestInput x;
};

void tst_LmLibraryWidgetX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(x.open(display.constData()));
    // The server repeats a held key, as a keyboard does.
    QVERIFY(x.autoRepeatOn());
}

void tst_LmLibraryWidgetX11::moveTo(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    x.moveTo(at.x(), at.y());
}

void tst_LmLibraryWidgetX11::openLibrary(MainWindow& window, LmLibraryWidget** page)
{
    window.setFixedSize(1920, 1080);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPushButton* start = window.launchPage->startButton;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      start->mapTo(&window, start->rect().center()));
    QWidget* tile = window.menuPage->findChildren<LmMenuItem*>().value(eWidgetLibrary);
    QVERIFY(tile);
    QTRY_VERIFY(tile->isVisible());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tile->mapTo(&window, tile->rect().center()));
    QTRY_VERIFY((*page = qobject_cast<LmLibraryWidget*>(window.tabPage->pageStack->currentWidget())));
    QTRY_VERIFY((*page)->thumbWidget->isVisible());
    // The folder is listed off the window's thread.
    QTRY_VERIFY_WITH_TIMEOUT(!(*page)->isListing(), LmTestTime::ms(10000));
}

void tst_LmLibraryWidgetX11::settle()
{
    KeyWatch watch;
    qApp->installEventFilter(&watch);
    x.key(XTestInput::F12, true);
    x.key(XTestInput::F12, false);
    QTRY_VERIFY_WITH_TIMEOUT(watch.markerSeen, LmTestTime::ms(5000));
    qApp->removeEventFilter(&watch);
}

void tst_LmLibraryWidgetX11::pointAtMark(LmThumbImage* tile)
{
    moveTo(tile);
    QTRY_VERIFY_WITH_TIMEOUT(tile->removeBtn->isVisible(), LmTestTime::ms(5000));
    moveTo(tile->removeBtn);
    QTRY_VERIFY_WITH_TIMEOUT(tile->removeBtn->underMouse(), LmTestTime::ms(5000));
}

void tst_LmLibraryWidgetX11::quickMarkClicksRemoveOne_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("double-click") << 2;
    QTest::newRow("four quick clicks") << 4;
}

// The next picture slides in under the pointer with its mark shown; the rest of the
// click sequence must not remove it too.
void tst_LmLibraryWidgetX11::quickMarkClicksRemoveOne()
{
    QFETCH(int, clicks);
    const QString folder = home + "/Documents/Scopora";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 10; ++i) {
        QFile file(folder + QString("/CLICK_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(jpeg(QColor::fromHsv(i * 30, 200, 200))) > 0);
    }
    MainWindow window(1.0f, nullptr);
    LmLibraryWidget* page = nullptr;
    openLibrary(window, &page);
    if (QTest::currentTestFailed())
        return;
    LmThumbWidget* grid = page->thumbWidget;
    QCOMPARE(page->fileList.size(), 10);
    const auto tileAt = [grid](int i) { return static_cast<LmThumbItem*>(grid->thumbItems.value(i)); };
    QVERIFY(tileAt(2));
    pointAtMark(tileAt(2)->thumbImage);
    if (QTest::currentTestFailed())
        return;
    const QString first = page->fileList.at(2).path;
    const QString second = page->fileList.at(3).path;

    QSignalSpy removed(grid, &LmThumbWidget::thumbRemoved);
    for (int i = 0; i < clicks; ++i) {
        x.leftButton(true);
        x.leftButton(false);
    }
    settle();
    QCOMPARE(removed.size(), 1);
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(second));
    // The one that slid in is under the pointer, its mark shown.
    QTRY_VERIFY_WITH_TIMEOUT(tileAt(2) && tileAt(2)->thumbImage->removeBtn->isVisible(), LmTestTime::ms(5000));
    QCOMPARE(page->fileList.at(2).path, second);

    // Long after, the pointer still on it: a click of its own is needed, after leaving.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    x.leftButton(true);
    x.leftButton(false);
    settle();
    QCOMPARE(removed.size(), 1);
    QVERIFY(QFileInfo::exists(second));

    // Away and back: the mark removes that picture.
    x.moveTo(grid->mapToGlobal(QPoint(5, 5)).x(), grid->mapToGlobal(QPoint(5, 5)).y());
    QTRY_VERIFY_WITH_TIMEOUT(!tileAt(2)->thumbImage->underMouse(), LmTestTime::ms(5000));
    pointAtMark(tileAt(2)->thumbImage);
    if (QTest::currentTestFailed())
        return;
    x.leftButton(true);
    x.leftButton(false);
    settle();
    QCOMPARE(removed.size(), 2);
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(page->fileList.size(), 8);
}

void tst_LmLibraryWidgetX11::heldDeleteRemovesOne_data()
{
    // true: the key is held down and the server repeats it, as a keyboard does; false:
    // release/press pairs 30 ms apart, which the toolkit never flags as repeats.
    QTest::addColumn<bool>("serverRepeats");
    QTest::newRow("held 1.5 s") << true;
    QTest::newRow("release/press pairs 30 ms apart") << false;
}

void tst_LmLibraryWidgetX11::heldDeleteRemovesOne()
{
    QFETCH(bool, serverRepeats);
    const QString folder = home + "/Documents/Scopora";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QString prefix = serverRepeats ? "HELD_" : "PAIRS_";
    for (int i = 0; i < 17; ++i) {
        QFile file(folder + QString("/%1%2.jpg").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(jpeg(QColor::fromHsv(i * 20, 200, 200))) > 0);
    }

    MainWindow window(1.0f, nullptr);
    window.setFixedSize(1920, 1080);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Launch screen, menu, "MY LIBRARY", the way a child gets there.
    QPushButton* start = window.launchPage->startButton;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      start->mapTo(&window, start->rect().center()));
    QWidget* tile = window.menuPage->findChildren<LmMenuItem*>().value(eWidgetLibrary);
    QVERIFY(tile);
    QTRY_VERIFY_WITH_TIMEOUT(tile->isVisible(), LmTestTime::ms(5000));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tile->mapTo(&window, tile->rect().center()));
    LmLibraryWidget* page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = qobject_cast<LmLibraryWidget*>(window.tabPage->pageStack->currentWidget())), LmTestTime::ms(5000));
    QTRY_VERIFY_WITH_TIMEOUT(page->thumbWidget->isVisible(), LmTestTime::ms(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isListing(), LmTestTime::ms(10000));
    QCOMPARE(page->fileList.size(), 17);

    auto* item = static_cast<LmThumbItem*>(page->thumbWidget->thumbItems.value(2));
    QVERIFY(item);
    const QString chosen = page->fileList.at(2).path;
    QFile original(chosen);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    moveTo(item->thumbImage);
    QTRY_VERIFY_WITH_TIMEOUT(item->thumbImage->underMouse(), LmTestTime::ms(5000));

    KeyWatch watch;
    qApp->installEventFilter(&watch);
    QSignalSpy removed(page->thumbWidget, &LmThumbWidget::thumbRemoved);
    // The server spaces the events, so a busy machine does not stretch the gaps.
    x.key(XTestInput::Delete, true);
    if (serverRepeats) {
        // Held as a child holds it; the window handles what comes meanwhile.
        x.key(XTestInput::Delete, false, 1500);
    } else {
        for (int i = 0; i < 20; ++i) {
            x.key(XTestInput::Delete, false, 10);
            x.key(XTestInput::Delete, true, 30);
        }
        x.key(XTestInput::Delete, false, 10);
    }
    // Everything the server sent before the marker has been handled once it arrives.
    x.key(XTestInput::F12, true);
    x.key(XTestInput::F12, false);
    QTRY_VERIFY_WITH_TIMEOUT(watch.markerSeen, LmTestTime::ms(5000));
    qApp->removeEventFilter(&watch);

    QVERIFY2(watch.deletePresses > 10, qPrintable(QString::number(watch.deletePresses)));
    // Most of the key's ups must be a held key's, or this run shows nothing.
    QVERIFY2(watch.longUps <= 3, qPrintable(QString::number(watch.longUps)));
    QCOMPARE(removed.size(), 1 + watch.longUps);
    QCOMPARE(page->fileList.size(), 16 - watch.longUps);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 16 - watch.longUps);
    // In the desktop's trash, where a file manager restores it from.
    const QString name = QFileInfo(chosen).fileName();
    QVERIFY(!QFileInfo::exists(chosen));
    const QString trash = home + "/.local/share/Trash";
    QFile kept(trash + "/files/" + name);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QFile info(trash + "/info/" + name + ".trashinfo");
    QVERIFY(info.open(QIODevice::ReadOnly));
    QVERIFY(info.readAll().contains("Path=" + QFile::encodeName(chosen)));
}

int main(int argc, char** argv)
{
    VirtualXServer server;
    if (!server.start("1920x1080x24")) {
        std::fprintf(stderr, "tst_lmlibrarywidgetx11: the virtual X server (Xvfb) did not start\n");
        return 1;
    }
    // A home of its own, so nothing reaches a real trash or picture folder.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/.cache"));
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("DISPLAY", server.display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("NEXICAM_SIM_DEVICES", "");

    int rc = 0;
    {
        // As the program starts.
        LmStartup::prepareApplication();
        QApplication app(argc, argv);
        g_windowRatio = 1.0f;
        MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
        LmFont::instance().initFonts();
        tst_LmLibraryWidgetX11 test(home.path(), server.display);
        rc = QTest::qExec(&test, argc, argv);
    }
    server.stop();
    return rc;
}

#include "tst_lmlibrarywidgetx11.moc"
