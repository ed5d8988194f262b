/*
 * Checks an opener that decodes pictures away from the caller. open(path) makes it busy and sets
 * pendingPath, and the answer comes later through the opened signal as the path followed by a
 * QImage, which a QSignalSpy records. Each test function gets a fresh temporary folder from init,
 * writes JPEGs made from the halves picture, and waits for the spy with a timeout. The cases cover
 * Exif orientation, files that give no picture, requests replaced or cancelled before they are
 * decoded, and openers deleted while their picture decodes.
 */
#include "picture/lmpictureopener.h"

#include "tests/picture/picturefixtures.h"
#include "tests/testtime.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace {

// Encodes the picture as JPEG at quality 95 into a byte array, with no file involved.
QByteArray jpeg(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 95);
    return bytes;
}

// Left half red, right half blue.
QImage halves(const QSize& size)
{
    // Every pixel is red first; the loop then paints the columns from width / 2 onward blue, so
    // for a width of 60, columns 0 to 29 stay red and 30 to 59 turn blue.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    return picture;
}

// True only when the file opened for writing and every byte went in; a short write counts as a
// failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_LmPictureOpener : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensUpright();
    void refusedFile_data();
    void refusedFile();
    void latestWins();
    void cancelDropsRequest();
    void deletedWhileDecoding();

private:
    QString plain(const QString& name, const QSize& size);
    // Held by pointer so init can put a new folder in place before each test function; the folder
    // it replaces is destroyed then, and by QTemporaryDir's default its files go with it.
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt Test calls init before each test function and before each data row of refusedFile, so no
// file, folder or pipe from an earlier case is left in the way.
void tst_LmPictureOpener::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QString tst_LmPictureOpener::plain(const QString& name, const QSize& size)
{
    const QString path = dir->filePath(name);
    if (!writeFile(path, jpeg(halves(size))))
        return QString();
    return path;
}

// A camera picture stored on its side with Exif orientation 6 comes back upright, and
// not before the caller's turn of the event loop is over.
void tst_LmPictureOpener::opensUpright()
{
    // The picture must be 60 by 40 once turned. The flags given to storedFor are the ones the
    // reader test pairs with orientation 6.
    const QSize upright(60, 40);
    const QString path = dir->filePath("IMG_0001.JPG");
    QVERIFY(writeFile(path, jpeg(PictureFixtures::storedFor(halves(upright), true, false, true))));
    QVERIFY(PictureFixtures::setOrientation(path, 6, QByteArray()));

    LmPictureOpener opener(nullptr);
    QSignalSpy opened(&opener, &LmPictureOpener::opened);
    opener.open(path);
    // Busy and not yet answered right after open: the signal has to wait for the event loop, which
    // QTRY_COMPARE_WITH_TIMEOUT runs while it polls.
    QVERIFY(opener.isBusy());
    QCOMPARE(opener.pendingPath(), path);
    QCOMPARE(opened.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, LmTestTime::ms(10000));
    QVERIFY(!opener.isBusy());
    QCOMPARE(opened.at(0).at(0).toString(), path);
    const QImage picture = opened.at(0).at(1).value<QImage>();
    QCOMPARE(picture.size(), upright);
    // x = 5 and x = 55 lie well inside the red and blue halves of the 60-pixel width; the 200
    // threshold leaves room for JPEG loss.
    QVERIFY(QColor(picture.pixel(5, 20)).red() > 200);
    QVERIFY(QColor(picture.pixel(55, 20)).blue() > 200);
}

void tst_LmPictureOpener::refusedFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("words") << "words";
    QTest::newRow("pipe") << "pipe";
}

// What cannot be shown arrives as an empty picture, never as no answer.
void tst_LmPictureOpener::refusedFile()
{
    // "missing" creates nothing at the path. "pipe" makes a FIFO with mode 0600, which yields no
    // data until something writes to it, so the opener must still answer within the timeout.
    QFETCH(QString, kind);
    const QString path = dir->filePath("IMG_" + kind + ".jpg");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "words")
        QVERIFY(writeFile(path, "These are no pixels, only words in a file named like a picture.\n"));
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    LmPictureOpener opener(nullptr);
    QSignalSpy opened(&opener, &LmPictureOpener::opened);
    opener.open(path);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, LmTestTime::ms(10000));
    QCOMPARE(opened.at(0).at(0).toString(), path);
    QVERIFY(opened.at(0).at(1).value<QImage>().isNull());
    QVERIFY(!opener.isBusy());
}

// Clicks faster than the decoder: only the last is shown, and one waiting behind a
// running decode is replaced without ever being decoded.
void tst_LmPictureOpener::latestWins()
{
    const QString first = plain("first.jpg", QSize(400, 300));
    const QString second = plain("second.jpg", QSize(50, 40));
    const QString third = plain("third.jpg", QSize(70, 30));
    const QString fourth = plain("fourth.jpg", QSize(20, 90));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty() && !fourth.isEmpty());

    LmPictureOpener opener(nullptr);
    QSignalSpy opened(&opener, &LmPictureOpener::opened);
    opener.open(first);
    opener.open(second);
    opener.open(third);
    QCOMPARE(opener.pendingPath(), third);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, LmTestTime::ms(10000));
    QCOMPARE(opened.at(0).at(0).toString(), third);
    QCOMPARE(opened.at(0).at(1).value<QImage>().size(), QSize(70, 30));
    // Two decodes: the first, already started when the others came, and the third. The second
    // waited behind the running decode and was replaced before it began.
    QCOMPARE(opener.decodeCount(), 2);
    // Nothing of the earlier requests is still on its way: the next one is all that comes.
    opener.open(fourth);
    // A count of exactly 2, with the fourth at index 1, means the first picture's decode never
    // produced a signal of its own.
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, LmTestTime::ms(10000));
    QCOMPARE(opened.at(1).at(0).toString(), fourth);
    QCOMPARE(opened.at(1).at(1).value<QImage>().size(), QSize(20, 90));
}

void tst_LmPictureOpener::cancelDropsRequest()
{
    const QString dropped = plain("dropped.jpg", QSize(400, 300));
    const QString wanted = plain("wanted.jpg", QSize(30, 20));
    LmPictureOpener opener(nullptr);
    QSignalSpy opened(&opener, &LmPictureOpener::opened);
    opener.open(dropped);
    opener.cancel();
    QVERIFY(!opener.isBusy());
    QVERIFY(opener.pendingPath().isEmpty());
    opener.open(wanted);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, LmTestTime::ms(10000));
    QCOMPARE(opened.at(0).at(0).toString(), wanted);
}

// An opener deleted while its picture decodes (a page left) is never reached again;
// others keep working.
void tst_LmPictureOpener::deletedWhileDecoding()
{
    const QString large = plain("large.jpg", QSize(3000, 2000));
    const QString small = plain("small.jpg", QSize(30, 20));
    for (int i = 0; i < 3; ++i) {
        // Each opener is deleted right after asking for the 3000 by 2000 picture. The later opener
        // must still get its own answer.
        auto* gone = new LmPictureOpener(nullptr);
        gone->open(large);
        delete gone;
    }
    LmPictureOpener opener(nullptr);
    QSignalSpy opened(&opener, &LmPictureOpener::opened);
    opener.open(small);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, LmTestTime::ms(20000));
    QCOMPARE(opened.at(0).at(1).value<QImage>().size(), QSize(30, 20));
}

QTEST_MAIN(tst_LmPictureOpener)
#include "tst_lmpictureopener.moc"
