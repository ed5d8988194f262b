#include "picture/lmthumbmanager.h"

#include "tests/picture/exiv2testlog.h"

#include <QtTest>

#include <exiv2/exiv2.hpp>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The thumbnail as the Exif library finds it in the file, decoded.
QImage storedThumbnail(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const Exiv2::DataBuf buf = Exiv2::ExifThumbC(image->exifData()).copy();
    if (!buf.pData_ || buf.size_ <= 0)
        return QImage();
    return QImage::fromData(buf.pData_, int(buf.size_), "JPG");
}

// Left half red, right half blue, so a scaled copy can be told from a blank one.
QImage twoColours(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

} // namespace

class tst_LmThumbManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void embedded_data();
    void embedded();
    void fallback_data();
    void fallback();
    void notAPicture();
    void missingFile();
    void damagedStoredThumbnail();
    void unwritableFormatIsLeftAlone();
    void truncatedJpeg();
    void thumbnailTooLargeForExif();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_dir;
};

void tst_LmThumbManager::initTestCase()
{
    // A private temporary folder, to see that nothing is left there.
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QCOMPARE(QDir::tempPath(), QDir(m_tmp.path()).canonicalPath());
}

void tst_LmThumbManager::init()
{
    Exiv2TestLog::start();
}

void tst_LmThumbManager::cleanup()
{
    Exiv2TestLog::stop();
}

void tst_LmThumbManager::embedded_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("thumb");
    QTest::newRow("jpeg 1920x1080") << "jpg" << QSize(1920, 1080) << QSize(216, 121);
    QTest::newRow("jpeg 1280x960") << "jpg" << QSize(1280, 960) << QSize(216, 162);
    QTest::newRow("png 1920x1080") << "png" << QSize(1920, 1080) << QSize(216, 121);
    QTest::newRow("very wide") << "jpg" << QSize(3000, 2) << QSize(216, 1);
}

void tst_LmThumbManager::embedded()
{
    QFETCH(QString, format);
    QFETCH(QSize, picture);
    QFETCH(QSize, thumb);
    QCOMPARE(LmThumbManager::thumbnailSize(picture), thumb);

    const QString path = m_dir.filePath("IMG_1." + format);
    QVERIFY(twoColours(picture).save(path, nullptr, 100));
    const QImage pixels = QImage(path);

    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    const QImage stored = storedThumbnail(path);
    QCOMPARE(stored.size(), thumb);
    if (thumb.height() > 8) {
        QVERIFY(qRed(stored.pixel(20, thumb.height() / 2)) > 200);
        QVERIFY(qBlue(stored.pixel(thumb.width() - 20, thumb.height() / 2)) > 200);
    }
    // The preview is the stored thumbnail, and the picture's pixels are as they were.
    QCOMPARE(LmThumbManager::instance().getThumbnail(path), stored);
    QCOMPARE(QImage(path), pixels);

    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("IMG_1." + format));
    QVERIFY(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

void tst_LmThumbManager::fallback_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("thumb");
    QTest::newRow("png") << "png" << QSize(1920, 1080) << QSize(216, 121);
    QTest::newRow("bmp") << "bmp" << QSize(640, 480) << QSize(216, 162);
    QTest::newRow("jpeg without Exif") << "jpg" << QSize(300, 1000) << QSize(216, 720);
}

void tst_LmThumbManager::fallback()
{
    QFETCH(QString, format);
    QFETCH(QSize, picture);
    QFETCH(QSize, thumb);
    const QString path = m_dir.filePath("plain." + format);
    QVERIFY(twoColours(picture).save(path));
    const QImage preview = LmThumbManager::instance().getThumbnail(path);
    QCOMPARE(preview.size(), thumb);
    QVERIFY(qRed(preview.pixel(10, thumb.height() / 2)) > 200);
    QVERIFY(qBlue(preview.pixel(thumb.width() - 10, thumb.height() / 2)) > 200);
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

void tst_LmThumbManager::notAPicture()
{
    const QString path = m_dir.filePath("words.jpg");
    writeFile(path, "no picture here, only words");
    QVERIFY(LmThumbManager::instance().getThumbnail(path).isNull());
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    QVERIFY(!LmThumbManager::instance().setThumbnail(path));
    QCOMPARE(fileContents(path), QByteArray("no picture here, only words"));
    QFile::remove(path);
}

void tst_LmThumbManager::missingFile()
{
    QVERIFY(LmThumbManager::instance().getThumbnail(m_dir.filePath("absent.jpg")).isNull());
    QVERIFY(!LmThumbManager::instance().setThumbnail(m_dir.filePath("absent.jpg")));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath("absent.jpg")));
}

void tst_LmThumbManager::damagedStoredThumbnail()
{
    const QString path = m_dir.filePath("damaged.jpg");
    QVERIFY(twoColours(QSize(400, 300)).save(path));
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const QByteArray junk(3000, '\x5a');
    Exiv2::ExifThumb(image->exifData())
        .setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(junk.constData()), long(junk.size()));
    image->writeMetadata();
    image.reset();
    // Not the scaled picture: the stored bytes are what counts.
    QVERIFY(LmThumbManager::instance().getThumbnail(path).isNull());
    QFile::remove(path);
}

void tst_LmThumbManager::unwritableFormatIsLeftAlone()
{
    const QString path = m_dir.filePath("pic.bmp");
    QVERIFY(twoColours(QSize(64, 48)).save(path));
    const QByteArray before = fileContents(path);
    QVERIFY(!LmThumbManager::instance().setThumbnail(path));
    QCOMPARE(fileContents(path), before);
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("pic.bmp"));
    QFile::remove(path);
}

void tst_LmThumbManager::truncatedJpeg()
{
    const QString whole = m_dir.filePath("whole.jpg");
    QVERIFY(twoColours(QSize(320, 240)).save(whole));
    QVERIFY(LmThumbManager::instance().setThumbnail(whole));
    const QByteArray bytes = fileContents(whole);
    const QString cut = m_dir.filePath("cut.jpg");
    for (int len = 0; len < bytes.size(); len += 97) {
        writeFile(cut, bytes.left(len));
        const QImage preview = LmThumbManager::instance().getThumbnail(cut);
        QVERIFY(preview.isNull() || preview.width() == LmThumbManager::kThumbWidth);
        if (!LmThumbManager::instance().setThumbnail(cut))
            QCOMPARE(fileContents(cut), bytes.left(len));
    }
    // Cut after the Exif segment, the stored thumbnail is still found.
    writeFile(cut, bytes.left(bytes.size() - 100));
    QCOMPARE(LmThumbManager::instance().getThumbnail(cut), storedThumbnail(whole));
}

void tst_LmThumbManager::thumbnailTooLargeForExif()
{
    // A tall noisy picture: its thumbnail cannot fit the 64 KiB Exif segment of a JPEG,
    // which the library would silently drop.
    QImage noise(200, 3000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, seed >> 8);
        }
    const QString path = m_dir.filePath("tall.jpg");
    QVERIFY(noise.save(path, "JPG", 90));
    const QByteArray before = fileContents(path);
    QVERIFY(!LmThumbManager::instance().setThumbnail(path));
    QCOMPARE(fileContents(path), before);
    QFile::remove(path);
}

QTEST_MAIN(tst_LmThumbManager)
#include "tst_lmthumbmanager.moc"
