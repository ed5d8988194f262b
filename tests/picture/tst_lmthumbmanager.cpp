/*
 * Checks LmThumbManager, which stores a JPEG thumbnail in a picture's Exif and reads it back, with
 * the Exiv2 log captured around every test. setThumbnail writes into a file, either decoding the
 * file or taking a QImage already in memory. addThumbnail writes into encoded bytes before they
 * are saved. getThumbnail returns the stored thumbnail, a scaled copy when none is stored, or a
 * null image when the file cannot be read. The tests hold the manager to several rules: refused
 * files stay byte for byte as they were, no temporary files are left, the thumbnail fits the JPEG
 * Exif segment, decoding memory stays bounded, and anything that is not a regular file is turned
 * away quickly.
 */
#include "picture/lmthumbmanager.h"

#include "picture/lmimagewriter.h"

#include "tests/picture/exiv2testlog.h"
#include "tests/picture/filetesthelpers.h"
#include "tests/picture/metadatafixture.h"
#include "tests/testtime.h"

#include <sys/stat.h>

#include <QImageWriter>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

#include <vector>

namespace {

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

// Random colours in cells as large as one pixel of the thumbnail, so that the detail
// survives the scaling: the most a thumbnail can be given to encode.
QImage noisy(const QSize& size)
{
    // One random colour covers each cell of this many pixels each way. A 1944-wide picture gives
    // 1944 / kThumbWidth cells, and any picture narrower than a thumbnail gives 1.
    const int cell = qMax(1, size.width() / LmThumbManager::kThumbWidth);
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    // One entry more than the whole cells, for the partial cell at the right edge when the width
    // does not divide evenly.
    std::vector<QRgb> row(size_t(size.width() / cell + 1));
    for (int y = 0; y < size.height(); ++y) {
        // A new row of colours starts at the top of each cell and is kept for the cell's height.
        if (y % cell == 0) {
            for (QRgb& c : row) {
                // The fixed seed gives the same noise on every run. seed >> 8 supplies 24 bits of
                // colour, and the top byte is set for full opacity.
                seed = seed * 1103515245u + 12345u;
                c = 0xff000000u | (seed >> 8);
            }
        }
        // Written straight into the RGB32 scan line, one QRgb per pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = row[size_t(x / cell)];
    }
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
    void fromMemory_data();
    void fromMemory();
    void fromMemoryRefused();
    void fallback_data();
    void fallback();
    void notAPicture();
    void missingFile();
    void damagedStoredThumbnail();
    void unwritableFormatIsLeftAlone();
    void truncatedJpeg();
    void detailedThumbnailFits_data();
    void detailedThumbnailFits();
    void keepsOtherMetadata_data();
    void keepsOtherMetadata();
    void secondThumbnailOnPng();
    void boundedDecoding_data();
    void boundedDecoding();
    void notRegularFiles_data();
    void notRegularFiles();
    void foreignFormatNamedJpeg();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_dir;
};

void tst_LmThumbManager::initTestCase()
{
    // A private temporary folder, to see that nothing is left there.
    QVERIFY(m_tmp.isValid());
    // Qt's temporary folder follows TMPDIR. The comparison uses the canonical path, because
    // tempPath returns one, and so checks that the variable is picked up.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QCOMPARE(QDir::tempPath(), QDir(m_tmp.path()).canonicalPath());
}

void tst_LmThumbManager::init()
{
    // Each test starts a fresh capture of Exiv2's log, so the line counts below are per test.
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
    // The height follows the thumbnail width with the fraction dropped: 1080 * 216 / 1920 = 121.5
    // gives 121.
    QTest::newRow("jpeg 1920x1080") << "jpg" << QSize(1920, 1080) << QSize(216, 121);
    QTest::newRow("jpeg 1280x960") << "jpg" << QSize(1280, 960) << QSize(216, 162);
    QTest::newRow("png 1920x1080") << "png" << QSize(1920, 1080) << QSize(216, 121);
    QTest::newRow("tiff 640x480") << "tiff" << QSize(640, 480) << QSize(216, 162);
    // A height that would round to 0 (2 * 216 / 3000) is kept at 1.
    QTest::newRow("very wide") << "jpg" << QSize(3000, 2) << QSize(216, 1);
    // Never scaled up.
    QTest::newRow("narrow and tall") << "jpg" << QSize(200, 3000) << QSize(200, 3000);
    QTest::newRow("small") << "png" << QSize(80, 60) << QSize(80, 60);
    QTest::newRow("as wide as a thumbnail") << "jpg" << QSize(216, 100) << QSize(216, 100);
}

void tst_LmThumbManager::embedded()
{
    QFETCH(QString, format);
    QFETCH(QSize, picture);
    QFETCH(QSize, thumb);
    QCOMPARE(LmThumbManager::thumbnailSize(picture), thumb);

    const QString path = m_dir.filePath("IMG_1." + format);
    // Quality 100, so the thumbnail's colours stay close to the red and blue halves.
    QVERIFY(twoColours(picture).save(path, nullptr, 100));
    // The decoded pixels before the write, to show that the write changes only metadata.
    const QImage pixels = QImage(path);

    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    const QImage stored = storedThumbnail(path);
    QCOMPARE(stored.size(), thumb);
    // Samples 20 pixels in from each edge fall in the red half and the blue half. Thumbnails of 8
    // rows or fewer are not sampled.
    if (thumb.height() > 8) {
        QVERIFY(qRed(stored.pixel(20, thumb.height() / 2)) > 200);
        QVERIFY(qBlue(stored.pixel(thumb.width() - 20, thumb.height() / 2)) > 200);
    }
    // The preview is the stored thumbnail, and the picture's pixels are as they were.
    QCOMPARE(LmThumbManager::instance().getThumbnail(path), stored);
    QCOMPARE(QImage(path), pixels);

    // Only the picture is left in its folder and nothing is left in TMPDIR, so no backup or
    // temporary copy survives the write.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("IMG_1." + format));
    QVERIFY(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Nothing is logged by Exiv2.
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

void tst_LmThumbManager::fromMemory_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("jpeg 2592x1944") << "jpg" << QSize(2592, 1944);
    QTest::newRow("jpeg 1366x768") << "jpg" << QSize(1366, 768);
    QTest::newRow("png 640x480") << "png" << QSize(640, 480);
}

// The picture in memory gives the thumbnail that decoding the written file gives.
void tst_LmThumbManager::fromMemory()
{
    QFETCH(QString, format);
    QFETCH(QSize, picture);
    // Gradients both ways, so a thumbnail scaled or placed wrongly shows.
    QImage image(picture, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / picture.width(), y * 255 / picture.height(),
                                      x < picture.width() / 3 ? 40 : 220));
    const QString fromFile = m_dir.filePath("file." + format);
    const QString fromMemory = m_dir.filePath("memory." + format);
    QFile::remove(fromFile);
    QFile::remove(fromMemory);
    QVERIFY(image.save(fromFile, nullptr, 100));
    // The two files are byte-identical, so their stored thumbnails differ only by source: one
    // comes from decoding the file, the other from the QImage passed in.
    QVERIFY(QFile::copy(fromFile, fromMemory));
    const QImage pixels = QImage(fromMemory);

    QVERIFY(LmThumbManager::instance().setThumbnail(fromFile));
    QVERIFY(LmThumbManager::instance().setThumbnail(fromMemory, image));
    // Both are converted to RGB32 so that pixel() compares like with like.
    const QImage expected = storedThumbnail(fromFile).convertToFormat(QImage::Format_RGB32);
    const QImage got = storedThumbnail(fromMemory).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(got.size(), LmThumbManager::thumbnailSize(picture));
    QCOMPARE(got.size(), expected.size());
    // The file's own encoding and the reduced decoding differ by a few levels only.
    int worst = 0;
    qint64 total = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int d = qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
            worst = qMax(worst, d);
            total += d;
        }
    // For each pixel the largest channel difference is taken. Their mean must stay under 1.5
    // levels and their maximum under 40.
    QVERIFY2(double(total) / (got.width() * got.height()) < 1.5, qPrintable(QString::number(total)));
    QVERIFY2(worst < 40, qPrintable(QString::number(worst)));
    QCOMPARE(LmThumbManager::instance().getThumbnail(fromMemory), storedThumbnail(fromMemory));
    QCOMPARE(QImage(fromMemory), pixels);

    // Into the encoded bytes before the one write: the same thumbnail, the same pixels.
    const QString fromBytes = m_dir.filePath("bytes." + format);
    // encode gives the bytes of the picture as they would be written to fromBytes. addThumbnail
    // edits them in place, and writeBytes saves them in one go.
    QByteArray encoded = LmImageWriter::encode(image, fromBytes);
    QVERIFY(!encoded.isEmpty());
    QVERIFY(LmThumbManager::instance().addThumbnail(&encoded, image));
    QVERIFY(LmImageWriter::writeBytes(encoded, fromBytes));
    // The thumbnail stored into the bytes is byte for byte the one set on the file from the same
    // in-memory image.
    QCOMPARE(storedThumbnailBytes(fromBytes), storedThumbnailBytes(fromMemory));
    QCOMPARE(QImage(fromBytes), pixels);
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(fromFile);
    QFile::remove(fromMemory);
    QFile::remove(fromBytes);
}

void tst_LmThumbManager::fromMemoryRefused()
{
    const QString path = m_dir.filePath("IMG_2.jpg");
    QVERIFY(twoColours(QSize(64, 48)).save(path, nullptr, 100));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A null image is refused, and the file keeps every byte.
    QVERIFY(!LmThumbManager::instance().setThumbnail(path, QImage()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // A missing file is refused even when the image is good.
    QVERIFY(!LmThumbManager::instance().setThumbnail(m_dir.filePath("missing.jpg"), twoColours(QSize(64, 48))));
    QFile::remove(path);
    // Bytes that are no picture the Exif library may see stay as they were.
    QByteArray bytes("BM not a picture at all");
    const QByteArray kept = bytes;
    QVERIFY(!LmThumbManager::instance().addThumbnail(&bytes, twoColours(QSize(64, 48))));
    QCOMPARE(bytes, kept);
    // The null image is refused for bytes as well, and they are again left unchanged.
    QVERIFY(!LmThumbManager::instance().addThumbnail(&bytes, QImage()));
    QCOMPARE(bytes, kept);
    // Exiv2 logs lines for these bytes; they are cleared here rather than counted.
    Exiv2TestLog::lines().clear();
}

void tst_LmThumbManager::fallback_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("thumb");
    // No thumbnail is stored in these files, so the preview is the picture scaled down: for 300 x
    // 1000 the height is 1000 * 216 / 300 = 720.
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
    // Samples 10 pixels in from each edge, in the red half and the blue half.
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
    // Exactly one Exiv2 line is logged, for the failed read.
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    QVERIFY(!LmThumbManager::instance().setThumbnail(path));
    QCOMPARE(fileContents(path), QByteArray("no picture here, only words"));
    QFile::remove(path);
}

void tst_LmThumbManager::missingFile()
{
    // A missing file gives no Exiv2 line, and setThumbnail does not create it.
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
    // 3000 bytes that are no JPEG, set as the Exif thumbnail through Exiv2 directly.
    const QByteArray junk(3000, '\x5a');
    Exiv2::ExifThumb(image->exifData())
        .setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(junk.constData()), long(junk.size()));
    image->writeMetadata();
    // The Exiv2 image is released before the manager opens the file.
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
    // A BMP is refused with one Exiv2 line; its bytes stay untouched and no extra file is made.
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
    // Tries every prefix in steps of 97 bytes, starting with the empty file. Each preview must be
    // null or full width, and a refused write must leave the cut bytes exactly as written.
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

void tst_LmThumbManager::detailedThumbnailFits_data()
{
    QTest::addColumn<QSize>("picture");
    // The camera's shapes; a noisy picture's thumbnail at quality 100 overfills the 64 KiB
    // Exif segment of a JPEG in portrait, and nearly does in the others.
    QTest::newRow("portrait 1944x2592") << QSize(1944, 2592);
    QTest::newRow("landscape 2592x1944") << QSize(2592, 1944);
    QTest::newRow("square 1944x1944") << QSize(1944, 1944);
    // Its thumbnail is 216 x 3240, far beyond the segment at quality 100.
    QTest::newRow("tall 200x3000") << QSize(200, 3000);
}

// A detailed picture of any shape keeps a thumbnail, lowered in quality until it fits.
void tst_LmThumbManager::detailedThumbnailFits()
{
    QFETCH(QSize, picture);
    const QImage noise = noisy(picture);
    const QString path = m_dir.filePath("noisy.jpg");
    // The picture is saved at quality 90 with no thumbnail yet; making a thumbnail fit is left to
    // setThumbnail.
    QVERIFY(noise.save(path, "JPG", 90));
    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    const QByteArray stored = storedThumbnailBytes(path);
    const QImage thumb = QImage::fromData(stored, "JPG");
    QCOMPARE(thumb.size(), LmThumbManager::thumbnailSize(picture));
    // The stored bytes must stay under kMaxJpegExif.
    QVERIFY(stored.size() < LmThumbManager::kMaxJpegExif);
    // Noise stays noise: the thumbnail is the picture's, not a flat one.
    const QImage expected = noise.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // One pixel's grey must be within 60 levels of the smooth-scaled noise; a flat or misplaced
    // thumbnail would miss.
    QVERIFY(qAbs(qGray(thumb.pixel(10, 10)) - qGray(expected.pixel(10, 10))) < 60);

    // The same from the picture in memory, into encoded bytes, as a live save does it.
    QByteArray encoded = LmImageWriter::encode(noise, path);
    QVERIFY(LmThumbManager::instance().addThumbnail(&encoded, noise));
    writeFile(path, encoded);
    QCOMPARE(storedThumbnail(path).size(), LmThumbManager::thumbnailSize(picture));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

void tst_LmThumbManager::keepsOtherMetadata_data()
{
    QTest::addColumn<int>("commentSize");
    QTest::addColumn<int>("userCommentSize");
    QTest::addColumn<bool>("fits");
    QTest::newRow("camera picture") << 100 << 0 << true;
    QTest::newRow("large comment") << 42000 << 0 << true;
    QTest::newRow("large user comment") << 0 << 30000 << true;
    // With the thumbnail the Exif would pass the 64 KiB of a JPEG segment.
    QTest::newRow("user comment near the limit") << 0 << 64500 << false;
}

void tst_LmThumbManager::keepsOtherMetadata()
{
    QFETCH(int, commentSize);
    QFETCH(int, userCommentSize);
    QFETCH(bool, fits);
    const QString path = m_dir.filePath("other.jpg");
    // The fixture writes a picture with a comment and a user comment of these sizes, plus an
    // artist, a caption and an XMP title.
    QVERIFY(MetadataFixture::write(path, commentSize, userCommentSize));
    const MetadataFixture::Contents before = MetadataFixture::read(path);
    const QByteArray bytes = fileContents(path);

    // The write is refused exactly in the row where the Exif with the thumbnail would not fit.
    QCOMPARE(LmThumbManager::instance().setThumbnail(path), fits);
    const MetadataFixture::Contents after = MetadataFixture::read(path);
    if (fits) {
        const QByteArray stored = storedThumbnailBytes(path);
        QCOMPARE(QImage::fromData(stored, "JPG").size(), QSize(216, 162));
        // A bare JPEG: none of the picture's comment, Exif or XMP copied into it.
        QVERIFY(!stored.contains("\xff\xfe"));
        QVERIFY(!stored.contains("Exif"));
        QVERIFY(!stored.contains("Onion"));
        // Under 20000 bytes, which is room for a 216 x 162 thumbnail alone.
        QVERIFY(stored.size() < 20000);
    } else {
        // When refused, the file keeps every byte.
        QCOMPARE(fileContents(path), bytes);
    }
    // The other metadata reads back the same whether or not the thumbnail was written.
    QCOMPARE(after.artist, std::string("Year 4"));
    QCOMPARE(after.userCommentSize, before.userCommentSize);
    QCOMPARE(after.caption, std::string("onion skin"));
    QCOMPARE(after.title, std::string("lang=\"x-default\" Onion skin"));
    QCOMPARE(after.comment, std::string(size_t(commentSize), 'c'));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

void tst_LmThumbManager::secondThumbnailOnPng()
{
    // The Exif of a PNG is kept as text that the toolkit reads back with the picture.
    const QString path = m_dir.filePath("twice.png");
    QVERIFY(twoColours(QSize(800, 600)).save(path));
    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    const QByteArray first = storedThumbnailBytes(path);
    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    QVERIFY(LmThumbManager::instance().setThumbnail(path));
    // Setting the thumbnail three times leaves one of the first's size: each write replaces the
    // last rather than adding another.
    QCOMPARE(storedThumbnailBytes(path).size(), first.size());
    QCOMPARE(storedThumbnail(path).size(), QSize(216, 162));
    QFile::remove(path);
}

quint32 crc32(const QByteArray& bytes)
{
    // Bitwise CRC-32 in the reflected form PNG chunks carry. 0u - (crc & 1u) is all ones only when
    // the low bit is set, so the polynomial is applied only then.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG header claiming size, with no picture data after it.
QByteArray pngHeader(const QSize& size)
{
    // The IHDR type followed by its data, big-endian by QDataStream's default as PNG requires:
    // width, height, bit depth 8, colour type 2, then three zero bytes.
    QByteArray ihdr("IHDR");
    QDataStream out(&ihdr, QIODevice::Append);
    out << quint32(size.width()) << quint32(size.height()) << quint8(8) << quint8(2) << quint8(0)
        << quint8(0) << quint8(0);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QDataStream chunk(&png, QIODevice::Append);
    // The length counts only the data, not the type: 4 + 4 + 5 = 13.
    chunk << quint32(13);
    png += ihdr;
    QDataStream crc(&png, QIODevice::Append);
    // The CRC covers the type and the data, which is why ihdr holds both.
    crc << crc32(ihdr);
    // A zero-length IEND chunk ends the file, with no IDAT before it.
    png += QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

// A progressive JPEG of picture, its frame header claiming claimed when that is valid:
// the decoder keeps the whole picture's coefficients in memory for such a file,
// whatever size it is asked for.
QByteArray progressiveJpeg(const QImage& picture, const QSize& claimed = QSize())
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture))
        return QByteArray();
    // The SOF2 marker, the frame header of a progressive JPEG. Without it there is no frame to
    // edit, and empty bytes are returned.
    const int sof = jpeg.indexOf("\xff\xc2");
    if (sof < 0)
        return QByteArray();
    if (claimed.isValid()) {
        // After the marker come two length bytes and one precision byte. The height therefore sits
        // at offsets 5 and 6 and the width at 7 and 8, high byte first.
        jpeg[sof + 5] = char(claimed.height() >> 8);
        jpeg[sof + 6] = char(claimed.height());
        jpeg[sof + 7] = char(claimed.width() >> 8);
        jpeg[sof + 8] = char(claimed.width());
    }
    return jpeg;
}

void tst_LmThumbManager::boundedDecoding_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("preview");
    // Decoded whole: within the limit, and just past it.
    QTest::newRow("png within") << "png" << QSize(5000, 4000) << QSize(216, 172);
    QTest::newRow("png past the limit") << "png" << QSize(6000, 5000) << QSize();
    // Decoded at an eighth of the size each way.
    QTest::newRow("jpeg past the limit") << "jpg" << QSize(6000, 5000) << QSize(216, 180);
    // The claimed size alone puts this file past the limit, so it gives no preview.
    QTest::newRow("png header only") << "header" << QSize(60000, 60000) << QSize();
    // Held whole by the decoder: the full size counts.
    QTest::newRow("progressive jpeg") << "progressive" << QSize(2000, 1500) << QSize(216, 162);
    QTest::newRow("progressive jpeg header only") << "progressive header" << QSize(36000, 36000) << QSize();
}

void tst_LmThumbManager::boundedDecoding()
{
    QFETCH(QString, format);
    QFETCH(QSize, picture);
    QFETCH(QSize, preview);
    // The header row is a PNG and the progressive rows are JPEGs; every other row uses its format
    // as the suffix.
    const QString suffix = format == "header" ? "png" : format.startsWith("progressive") ? "jpg" : format;
    const QString path = m_dir.filePath("big." + suffix);
    const auto grey = [](const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(90, 90, 90));
        return image;
    };
    QByteArray bytes;
    if (format == "header")
        bytes = pngHeader(picture);
    else if (format == "progressive header")
        bytes = progressiveJpeg(grey(QSize(64, 64)), picture);
    else if (format == "progressive")
        bytes = progressiveJpeg(grey(picture));
    if (bytes.isEmpty())
        QVERIFY(grey(picture).convertToFormat(QImage::Format_Grayscale8).save(path, format.toLatin1().constData()));
    else
        writeFile(path, bytes);
    const QImage thumb = LmThumbManager::instance().getThumbnail(path);
    QCOMPARE(thumb.isNull(), preview.isEmpty());
    if (!preview.isEmpty())
        QCOMPARE(thumb.size(), preview);
    if (!preview.isEmpty())
        QCOMPARE(qGray(thumb.pixel(preview.width() / 2, preview.height() / 2)), 90);
    // setThumbnail must agree with getThumbnail: it succeeds exactly for the rows that give a
    // preview.
    QCOMPARE(LmThumbManager::instance().setThumbnail(path), !preview.isEmpty() && !format.endsWith("header"));
    QFile::remove(path);
}

void tst_LmThumbManager::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "link";
}

void tst_LmThumbManager::notRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("IMG_1.jpg");
    // Opening a FIFO for reading blocks until a writer comes, so the timer shows that neither call
    // waits on it.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("IMG_1.jpg"));
    else
        QVERIFY(QFile::link(dir.filePath("gone.jpg"), path));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(LmThumbManager::instance().getThumbnail(path).isNull());
    QVERIFY(!LmThumbManager::instance().setThumbnail(path));
    // Both calls together must finish within 5 seconds.
    QVERIFY(timer.elapsed() < LmTestTime::ms(5000));
    QVERIFY(Exiv2TestLog::lines().isEmpty());
}

void tst_LmThumbManager::foreignFormatNamedJpeg()
{
    // Such files go to the toolkit alone, whatever they are called.
    const QString path = m_dir.filePath("really_a_gif.jpg");
    // Indexed colours, so the picture can be saved as GIF, or as BMP where no GIF writer exists.
    QImage image = twoColours(QSize(432, 100)).convertToFormat(QImage::Format_Indexed8);
    QVERIFY(image.save(path, "GIF") || image.save(path, "BMP"));
    const QImage preview = LmThumbManager::instance().getThumbnail(path);
    // 432 x 100 halves to 216 x 50.
    QCOMPARE(preview.size(), QSize(216, 50));
    QVERIFY(qRed(preview.pixel(10, 25)) > 200);
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QFile::remove(path);
}

QTEST_MAIN(tst_LmThumbManager)
#include "tst_lmthumbmanager.moc"
