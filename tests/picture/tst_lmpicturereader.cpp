/*
 * Checks how pictures are read in three places: LmPictureFolder::readPicture for the large view,
 * LmThumbManager's getThumbnail for tiles, and LmPictureReader on its own for BMP data in memory.
 * init installs a message handler that keeps debug lines starting with "Picture refused:", and
 * cleanup puts the previous handler back, so each test counts the refusals it caused. Test
 * pictures of four coloured quarters are built in memory, encoded and written to one temporary
 * folder; quarterColours reads them back as palette indices, so a turned or mirrored result shows
 * as indices out of order.
 */
#include "picture/lmpicturereader.h"

#include "metadata/lmexiffile.h"
#include "picture/lmpicturefolder.h"
#include "picture/lmthumbmanager.h"
#include "tests/picture/filetesthelpers.h"
#include "tests/picture/picturefixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

namespace {

// Function-local static so the handler, a plain function, can reach it. It lives across test
// functions, and init clears it each time.
QStringList& refusals()
{
    static QStringList lines;
    return lines;
}

// While installed, this handler keeps the prefixed debug lines and drops every other message,
// since it does not pass them on to the previous handler.
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtDebugMsg && msg.startsWith(QLatin1String("Picture refused:")))
        refusals().append(msg);
}

// Upright: red, green over blue, yellow, wider than high.
const QRgb kQuarters[4] = {qRgb(230, 20, 20), qRgb(20, 200, 20), qRgb(20, 20, 230), qRgb(230, 230, 20)};
// The stored thumbnail's own colours, so it can be told from a scaled picture.
const QRgb kDarkQuarters[4] = {qRgb(110, 0, 0), qRgb(0, 100, 0), qRgb(0, 0, 110), qRgb(110, 110, 0)};

// Index 0 or 1 for the top half, 2 or 3 for the bottom, plus 1 in the right half. In 40 by 30,
// pixel (25, 20) gives 40 >= 30, so 2, and 50 >= 40, so 1 more: index 3, yellow.
QImage quarters(const QSize& size, const QRgb* colours)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colours[(y * 2 >= size.height() ? 2 : 0) + (x * 2 >= size.width() ? 1 : 0)]);
    return image;
}

// The colour of kQuarters (0..3) or kDarkQuarters (4..7) nearest to c.
int nearest(QRgb c)
{
    // Sum of the absolute red, green and blue differences. A tie keeps the lower index because the
    // comparison is strict, and every distance is below INT_MAX, so -1 never comes back.
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 8; ++i) {
        const QRgb q = i < 4 ? kQuarters[i] : kDarkQuarters[i - 4];
        const int d = qAbs(qRed(c) - qRed(q)) + qAbs(qGreen(c) - qGreen(q)) + qAbs(qBlue(c) - qBlue(q));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Which colour each quarter of image shows, read at the quarters' centres.
QVector<int> quarterColours(const QImage& image)
{
    QVector<int> found;
    // q % 2 picks the column and q / 2 the row, at 1/4 or 3/4 of each side. For 360 by 240 the
    // points are (90, 60), (270, 60), (90, 180) and (270, 180), in the order quarters numbers
    // them.
    for (int q = 0; q < 4; ++q)
        found << nearest(image.pixel(image.width() * (1 + 2 * (q % 2)) / 4, image.height() * (1 + 2 * (q / 2)) / 4));
    return found;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// A valid 1x1 PNG with chunk inserted right after its header chunk.
QByteArray pngWith(const QByteArray& chunk)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QByteArray png = encoded(pixel, "PNG");
    // A PNG starts with an 8-byte signature and then the 25-byte IHDR chunk (4 bytes of length, 4
    // of type, 13 of data, 4 of CRC), so offset 33 is the first byte after the header chunk.
    png.insert(8 + 25, chunk);
    return png;
}

} // namespace

class tst_LmPictureReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedPng_data();
    void damagedPng();
    void inflatingChunks_data();
    void inflatingChunks();
    void damagedBmp_data();
    void damagedBmp();
    void orientation_data();
    void orientation();
    void sixteenBitPng_data();
    void sixteenBitPng();
    void uncompressedStoredThumbnail();

private:
    QTemporaryDir m_dir;
    QtMessageHandler m_previous = nullptr;
};

void tst_LmPictureReader::init()
{
    refusals().clear();
    m_previous = qInstallMessageHandler(collect);
}

void tst_LmPictureReader::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void tst_LmPictureReader::damagedPng_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("refused");
    for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"}) {
        // About a gigabyte declared, three bytes there.
        QTest::newRow(type) << PictureFixtures::pngChunk(type, "k\0v", 0x40000000) << true;
    }
    // IDAT is a critical chunk, and its declared length of nearly 2^31 runs past the end of the
    // file.
    QTest::newRow("a chunk past the end of a critical kind")
        << PictureFixtures::pngChunk("IDAT", "xx", 0x7ffffff0) << true;
    // The payload alone is kMaxPngAncillaryBytes plus the keyword, so this one chunk is over the
    // total by itself.
    QTest::newRow("text beyond the total")
        << PictureFixtures::pngChunk("tEXt", "Comment\0" + QByteArray(int(LmPictureReader::kMaxPngAncillaryBytes), 'c'))
        << true;
    QTest::newRow("a chunk of no valid type") << PictureFixtures::pngChunk("t#Xt", "k\0v") << true;
    QTest::newRow("text of fitting size") << PictureFixtures::pngChunk("tEXt", "Comment\0a leaf") << false;
    // A lowercase second letter marks a private PNG chunk. At 16 bytes over kMaxPngAncillaryBytes
    // it is still expected to pass, so that total does not apply to it.
    QTest::newRow("a private chunk of some size")
        << PictureFixtures::pngChunk("prVt", QByteArray(int(LmPictureReader::kMaxPngAncillaryBytes) + 16, 'p'))
        << false;
}

// Opened large, as a tile and as a comparison or sample picture, a lying chunk is
// refused before the toolkit's decoder sees it.
void tst_LmPictureReader::damagedPng()
{
    // A refused file yields two refusal lines, one from the large read and one from the tile. A
    // passed file yields none and reads as its one red pixel.
    QFETCH(QByteArray, chunk);
    QFETCH(bool, refused);
    const QString path = m_dir.filePath("damaged.png");
    writeFile(path, pngWith(chunk));
    const QImage large = LmPictureFolder::readPicture(path);
    const QImage thumb = LmThumbManager::instance().getThumbnail(path);
    QCOMPARE(large.isNull(), refused);
    QCOMPARE(thumb.isNull(), refused);
    QCOMPARE(refusals().size(), refused ? 2 : 0);
    if (!refused) {
        QCOMPARE(large.size(), QSize(1, 1));
        QCOMPARE(large.pixel(0, 0), qRgb(255, 0, 0));
    }
}

void tst_LmPictureReader::inflatingChunks_data()
{
    // One total covers text and profiles together, counted after inflation. Ten chunks of 100000
    // bytes (1000000) pass, while three kinds of 400000 (1200000 together) go too far, though each
    // alone is small.
    QTest::addColumn<QByteArray>("chunks");
    QTest::addColumn<bool>("tooFar"); // read without them, kept from the Exif library
    constexpr int kMegabyte = 1 << 20;
    for (const char* type : {"zTXt", "iTXt", "iCCP"}) {
        // About a kilobyte each in the file.
        QTest::addRow("%s, 100 chunks of 1 MiB", type)
            << PictureFixtures::compressedChunk(type, kMegabyte).repeated(100) << true;
        QTest::addRow("%s, one chunk of 9 MiB", type) << PictureFixtures::compressedChunk(type, 9 * kMegabyte) << true;
        QTest::addRow("%s, 10 chunks of 100 KB", type)
            << PictureFixtures::compressedChunk(type, 100000).repeated(10) << false;
    }
    QTest::newRow("kinds that only together pass the total")
        << PictureFixtures::compressedChunk("zTXt", 400000) + PictureFixtures::compressedChunk("iTXt", 400000)
               + PictureFixtures::compressedChunk("iCCP", 400000)
        << true;
    // The 21 bytes are the iTXt header: keyword and null, compression flag 0, method 0, "en" and
    // null, translated keyword and null. Flag 0 means uncompressed, yet the 1.2 MB still count.
    QTest::newRow("uncompressed iTXt of 1.2 MB")
        << PictureFixtures::pngChunk("iTXt", QByteArray("Comment\0\0\0en\0Comment\0", 21) + QByteArray(1200000, 'a'))
        << true;
    QTest::newRow("tEXt of 100 KB") << PictureFixtures::pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(100000, 'a')) << false;
}

// Text and profiles are counted as they inflate, far beyond their size in the file:
// past the total, the picture is decoded without them and the Exif library never sees
// the file.
void tst_LmPictureReader::inflatingChunks()
{
    // No row is refused, since the pixels are sound. Past the total, the large read has no text
    // keys and readMetadata answers false; within it, readMetadata answers true.
    QFETCH(QByteArray, chunks);
    QFETCH(bool, tooFar);
    const QString path = m_dir.filePath("inflating.png");
    writeFile(path, pngWith(chunks));
    const QImage large = LmPictureFolder::readPicture(path);
    const QImage thumb = LmThumbManager::instance().getThumbnail(path);
    QVERIFY(refusals().isEmpty());
    QCOMPARE(large.size(), QSize(1, 1));
    QCOMPARE(large.pixel(0, 0), qRgb(255, 0, 0));
    if (tooFar)
        QVERIFY(large.textKeys().isEmpty());
    QCOMPARE(thumb.isNull(), false);
    LmExifFile::Metadata metadata;
    QCOMPARE(LmExifFile::readMetadata(path, &metadata), !tooFar);
}

void tst_LmPictureReader::damagedBmp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    // The valid rows come from the toolkit's encoder. The others are bare headers at 32, 24 or 8
    // bits with BMP compression 3 (bit fields), 0 (none) or 1 (RLE8); at 10000 pixels wide and 32
    // bits, a row is 40000 bytes.
    const QImage small = quarters(QSize(40, 30), kQuarters);
    QTest::newRow("valid") << encoded(small, "BMP") << false;
    QTest::newRow("valid, 8 bits") << encoded(small.convertToFormat(QImage::Format_Indexed8), "BMP") << false;
    // Rows of 40000 bytes claimed, none there; the toolkit hands back unset memory.
    QTest::newRow("bit fields without rows") << PictureFixtures::bmpHeader(10000, 10000, 32, 3, 0) << true;
    QTest::newRow("rows without pixels") << PictureFixtures::bmpHeader(10000, 10000, 24, 0, 100) << true;
    QTest::newRow("runs of a few bytes") << PictureFixtures::bmpHeader(10000, 10000, 8, 1, 2) << true;
    QTest::newRow("runs that may hold it") << PictureFixtures::bmpHeader(100, 100, 8, 1, 40) << false;
}

void tst_LmPictureReader::damagedBmp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // isSound answers before read is called, and a refused row leaves exactly one refusal line in
    // all.
    LmPictureReader reader(&buffer, QStringLiteral("test.bmp"));
    QCOMPARE(reader.isSound(), !refused);
    const QImage picture = reader.read(LmPictureFolder::kMaxPicturePixels);
    QCOMPARE(refusals().size(), refused ? 1 : 0);
    if (refused) {
        QVERIFY(picture.isNull());
        return;
    }
    // What passes decodes as the toolkit alone decodes it.
    QBuffer again(&bytes);
    // A passed row must equal a plain QImageReader decode of the same bytes, so the reader changes
    // no pixels.
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(picture, QImageReader(&again).read());
}

void tst_LmPictureReader::orientation_data()
{
    // For each Exif value, the flags tell storedFor how the stored pixels lie: whether rows and
    // columns are exchanged, and from which end each runs.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("rowFromStart");
    QTest::addColumn<bool>("colFromStart");
    QTest::newRow("1 top left") << 1 << false << true << true;
    QTest::newRow("2 top right") << 2 << false << true << false;
    QTest::newRow("3 bottom right") << 3 << false << false << false;
    QTest::newRow("4 bottom left") << 4 << false << false << true;
    QTest::newRow("5 left top") << 5 << true << true << true;
    QTest::newRow("6 right top") << 6 << true << false << true;
    QTest::newRow("7 right bottom") << 7 << true << false << false;
    QTest::newRow("8 left bottom") << 8 << true << true << false;
}

// A camera picture shows upright opened large, as a tile made from the picture, and as
// its stored Exif thumbnail, which lies as its picture does.
void tst_LmPictureReader::orientation()
{
    QFETCH(int, orientation);
    QFETCH(bool, swap);
    QFETCH(bool, rowFromStart);
    QFETCH(bool, colFromStart);
    const QSize uprightSize(360, 240);
    // The 90 by 60 thumbnail lies as the picture does but uses the dark palette, indices 4 to 7,
    // so it cannot pass for a scaled picture.
    const QImage stored = PictureFixtures::storedFor(quarters(uprightSize, kQuarters), swap, rowFromStart, colFromStart);
    const QImage storedThumb =
        PictureFixtures::storedFor(quarters(QSize(90, 60), kDarkQuarters), swap, rowFromStart, colFromStart);
    const QVector<int> upright = {0, 1, 2, 3};
    const QVector<int> uprightDark = {4, 5, 6, 7};

    const QString plain = m_dir.filePath("plain.jpg");
    const QString withThumb = m_dir.filePath("thumb.jpg");
    // The plain one in Adobe RGB, with its profile.
    QImage adobeRgb = stored;
    // Only the plain file is given the Adobe RGB colour space; the other file is the one that gets
    // the stored thumbnail.
    adobeRgb.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    writeFile(plain, encoded(adobeRgb, "JPG"));
    writeFile(withThumb, encoded(stored, "JPG"));
    QVERIFY(PictureFixtures::setOrientation(plain, orientation, QByteArray()));
    QVERIFY(PictureFixtures::setOrientation(withThumb, orientation, encoded(storedThumb, "JPG")));

    const QImage large = LmPictureFolder::readPicture(plain);
    QCOMPARE(large.size(), uprightSize);
    QCOMPARE(quarterColours(large), upright);
    // Turned or not, the pixels keep the colour space they are in.
    QCOMPARE(large.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));

    const QImage tile = LmThumbManager::instance().getThumbnail(plain);
    QCOMPARE(tile.size(), QSize(216, 144));
    QCOMPARE(quarterColours(tile), upright);

    const QImage thumb = LmThumbManager::instance().getThumbnail(withThumb);
    // From the file with a thumbnail, the tile is that thumbnail turned upright, shown by the dark
    // indices; the large read of the same file still shows the bright picture.
    QCOMPARE(thumb.size(), QSize(90, 60));
    QCOMPARE(quarterColours(thumb), uprightDark);
    QCOMPARE(quarterColours(LmPictureFolder::readPicture(withThumb)), upright);
    QVERIFY(refusals().isEmpty());
}

void tst_LmPictureReader::sixteenBitPng_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("interlaced");
    QTest::newRow("rgb") << false << false;
    QTest::newRow("rgb interlaced") << false << true;
    QTest::newRow("grey") << true << false;
    QTest::newRow("grey interlaced") << true << true;
}

// 16-bit pictures with a transparent colour match a decode of the samples written,
// rounded to 8 bits, the transparent colour clear; opened large and as a tile.
void tst_LmPictureReader::sixteenBitPng()
{
    QFETCH(bool, grey);
    QFETCH(bool, interlaced);
    // The odd sizes, 67 by 29, are compared pixel by pixel, and the first mismatch fails with both
    // values in hex.
    const QSize size(67, 29);
    QImage reference;
    const QByteArray png = PictureFixtures::png16(size, grey, interlaced, &reference);
    QVERIFY(!png.isEmpty());
    const QString path = m_dir.filePath("deep.png");
    writeFile(path, png);

    const QImage large = LmPictureFolder::readPicture(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(large.size(), size);
    int clear = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (large.pixel(x, y) != reference.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3, expected %4")
                                     .arg(x).arg(y)
                                     .arg(large.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(reference.pixel(x, y), 8, 16, QLatin1Char('0'))));
            // At least one fully clear reference pixel is needed, or the transparent colour was
            // never exercised.
            clear += qAlpha(reference.pixel(x, y)) == 0;
        }
    }
    QVERIFY(clear > 0);

    const QImage tile = LmThumbManager::instance().getThumbnail(path).convertToFormat(QImage::Format_ARGB32);
    // Width 216 and height 216 * 29 / 67 = 93 in integer division, with the aspect ignored so
    // those exact numbers hold.
    const QImage expected = reference.scaled(QSize(216, 216 * size.height() / size.width()),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(tile, expected);
}

// A stored thumbnail of uncompressed strips is no JPEG: the tile shows the picture.
void tst_LmPictureReader::uncompressedStoredThumbnail()
{
    const QImage picture = quarters(QSize(432, 288), kQuarters);
    const QString path = m_dir.filePath("old camera.jpg");
    writeFile(path, encoded(picture, "JPG"));
    QVERIFY(PictureFixtures::setUncompressedThumbnail(path, quarters(QSize(48, 32), kDarkQuarters)));
    {
        // Confirms the fixture: Exiv2 reports image/tiff, and the bytes exceed 48 * 32 * 3 = 4608.
        // The block scope closes the Exiv2 image before the file is read again.
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        const Exiv2::ExifThumbC stored(image->exifData());
        QCOMPARE(QString::fromStdString(stored.mimeType()), QStringLiteral("image/tiff"));
        QCOMPARE(LmExiv2::size(stored.copy()) > 48 * 32 * 3, true);
    }

    // The same pixels without the thumbnail, decoded by the toolkit at the tile's size.
    const QString plain = m_dir.filePath("plain.jpg");
    writeFile(plain, encoded(picture, "JPG"));
    QImageReader decoder(plain);
    decoder.setScaledSize(QSize(216, 144));
    const QImage reference = decoder.read();
    QVERIFY(!reference.isNull());

    // The tile must match the toolkit's half-size decode of the 432 by 288 picture, with bright
    // indices, so the stored thumbnail was passed over.
    const QImage tile = LmThumbManager::instance().getThumbnail(path);
    QCOMPARE(quarterColours(tile), QVector<int>({0, 1, 2, 3}));
    QCOMPARE(tile.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(tst_LmPictureReader)
#include "tst_lmpicturereader.moc"
