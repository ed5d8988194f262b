#include "picture/lmthumbloader.h"

#include "picture/lmthumbimage.h"
#include "tests/testtime.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>

namespace {
constexpr int kReadTimeout = 60000;

// Counts its own paints.
class Painted : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};
} // namespace

class tst_LmThumbLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void workersFollowTheUsableCores_data();
    void workersFollowTheUsableCores();
    void readsWaitForTheFirstPaint();
    void hiddenWidgetHoldsNothing();

private:
    QTemporaryDir dir;
    QString picture;
};

void tst_LmThumbLoader::initTestCase()
{
    picture = dir.filePath(QStringLiteral("shot.png"));
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 90));
    QVERIFY(image.save(picture));
}

void tst_LmThumbLoader::workersFollowTheUsableCores_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("workers");
    QTest::newRow("one core") << 1 << 1;
    QTest::newRow("two cores") << 2 << 1;
    QTest::newRow("three cores") << 3 << 2;
    QTest::newRow("eight cores") << 8 << 4;
}

// Held to some of the machine's cores (taskset, a container), the process runs one
// worker fewer than it may use, beside its window.
void tst_LmThumbLoader::workersFollowTheUsableCores()
{
    QFETCH(int, cores);
    QFETCH(int, workers);
    cpu_set_t all;
    CPU_ZERO(&all);
    QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < cores)
        QSKIP("fewer cores on this machine");
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cores; ++c) {
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++taken;
        }
    }
    QCOMPARE(sched_setaffinity(0, sizeof some, &some), 0);
    const int counted = LmThumbLoader::workerCount();
    QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
    QCOMPARE(counted, workers);
}

// No read starts before the watched widget has painted once; its first paint sets them
// going.
void tst_LmThumbLoader::readsWaitForTheFirstPaint()
{
    Painted page;
    page.resize(300, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    LmThumbLoader loader(nullptr);
    loader.startAfterFirstPaintOf(&page);
    LmThumbImage tile(&page);
    loader.load(&tile, picture, LmThumbLoader::PageTile, false);
    // Long enough for a read this small, had it started.
    QTest::qWait(300);
    QVERIFY(tile.image.isNull());
    QCOMPARE(loader.pendingCount(), 1);
    const int before = page.paints;
    page.repaint();
    QVERIFY(page.paints > before);
    QTRY_VERIFY_WITH_TIMEOUT(!tile.image.isNull(), LmTestTime::ms(kReadTimeout));
    QCOMPARE(loader.pendingCount(), 0);
    // Later reads start at once.
    LmThumbImage other(&page);
    loader.load(&other, picture + QStringLiteral("-missing"), LmThumbLoader::PageTile, false);
    QTRY_COMPARE_WITH_TIMEOUT(loader.pendingCount(), 0, LmTestTime::ms(5000));
}

// A widget that is not on show paints nothing, so it holds no read.
void tst_LmThumbLoader::hiddenWidgetHoldsNothing()
{
    QWidget hidden;
    LmThumbLoader loader(nullptr);
    loader.startAfterFirstPaintOf(&hidden);
    LmThumbImage tile(&hidden);
    loader.load(&tile, picture, LmThumbLoader::PageTile, false);
    // Only what is posted to the loader is handled (its start, the read's result), never
    // the timer that ends a hold anyway, however slowly the machine reads.
    QDeadlineTimer deadline(LmTestTime::ms(kReadTimeout));
    while (tile.image.isNull() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(&loader, QEvent::MetaCall);
        QThread::msleep(5);
    }
    QVERIFY(!tile.image.isNull());
}

QTEST_MAIN(tst_LmThumbLoader)
#include "tst_lmthumbloader.moc"
