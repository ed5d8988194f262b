/*
 * Checks that LmPixelPack turns a decoded picture into a byte pack and back with no change to its
 * pixels, format or resolution, that the packs built into the program hold the same pictures as
 * their PNGs, and that damaged packs and pictures it cannot pack are refused. A pack opens with a
 * 4-byte mark, followed by little-endian 32-bit fields: version, width, height and format at
 * indices 0 to 3, as setField writes them. The damage rows edit those fields or cut the bytes, and
 * each one expects a fragment of the error text.
 */
#include "core/lmpixelpack.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

class tst_LmPixelPack : public QObject
{
    Q_OBJECT
private slots:
    void givesThePngsPixels_data();
    void givesThePngsPixels();
    void compiledInPacksHoldTheirPictures_data();
    void compiledInPacksHoldTheirPictures();
    void damagedPackRefused_data();
    void damagedPackRefused();
    void unpackableNotPacked();
};

namespace {
// Noise over a smooth ramp, as drawings with gradients and grain give, through a PNG
// written by the toolkit's writer and read back by its reader.
QImage decodedPng(const QSize& size, bool translucent)
{
    QImage picture(size, QImage::Format_ARGB32);
    quint32 v = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A fixed seed and a linear congruential step give the same noise on every run.
            v = v * 1103515245u + 12345u;
            const int alpha = translucent ? int(v >> 24) : 255;
            line[x] = qRgba((x * 255) / size.width(), (y * 255) / size.height(), int(v >> 16) & 0xff, alpha);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The horizontal and vertical densities differ, so a pack that swapped or lost them fails the
    // resolution checks.
    picture.setDotsPerMeterX(2835);
    picture.setDotsPerMeterY(3780);
    if (!picture.save(&buffer, "PNG"))
        return QImage();
    buffer.close();
    // Reopening the buffer read-only starts reading again from its first byte.
    buffer.open(QIODevice::ReadOnly);
    // Reading the PNG back yields the format and metadata the reader chooses, and the pack must
    // keep exactly these.
    return QImageReader(&buffer, "png").read();
}

void setField(QByteArray* pack, int index, quint32 value)
{
    // Writes field index at byte offset 4 + 4 × index, just past the mark; for example, index 1
    // (width) lands at offset 8. The pack must hold at least offset + 4 bytes.
    qToLittleEndian<quint32>(value, reinterpret_cast<uchar*>(pack->data()) + 4 + 4 * index);
}
} // namespace

void tst_LmPixelPack::givesThePngsPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("opaque") << QSize(301, 97) << false;
    QTest::newRow("translucent") << QSize(64, 480) << true;
    QTest::newRow("one pixel") << QSize(1, 1) << true;
}

void tst_LmPixelPack::givesThePngsPixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, translucent);
    const QImage png = decodedPng(size, translucent);
    QVERIFY(!png.isNull());
    // An empty result here would mean pack refused the picture, as it does for a null or indexed
    // one.
    const QByteArray packed = LmPixelPack::pack(png);
    QVERIFY(!packed.isEmpty());
    QString error;
    const QImage unpacked = LmPixelPack::unpack(packed, &error);
    QVERIFY2(!unpacked.isNull(), qPrintable(error));
    QCOMPARE(unpacked.format(), png.format());
    // QImage equality compares every pixel, so any changed value fails.
    QCOMPARE(unpacked, png);
    QCOMPARE(unpacked.dotsPerMeterX(), png.dotsPerMeterX());
    QCOMPARE(unpacked.dotsPerMeterY(), png.dotsPerMeterY());
}

void tst_LmPixelPack::compiledInPacksHoldTheirPictures_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : {":/images/main/launchbackground.png", ":/images/main/insert_camera.png",
                             ":/images/main/insert_people.png"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

// The build packs these from its own PNGs: the start-up reads the packs in their place.
void tst_LmPixelPack::compiledInPacksHoldTheirPictures()
{
    QFETCH(QString, path);
    QFile file(LmPixelPack::packedPathOf(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Stored as they are, so the start-up unpacks them in place.
    const uchar* mapped = file.map(0, file.size());
    QVERIFY(mapped);
    QString error;
    // The pointer-and-length overload unpacks straight from the mapped bytes, with no QByteArray
    // around them.
    const QImage unpacked = LmPixelPack::unpack(mapped, file.size(), &error);
    QVERIFY2(!unpacked.isNull(), qPrintable(error));
    const QImage png = QImageReader(path).read();
    QVERIFY(!png.isNull());
    QCOMPARE(unpacked.format(), png.format());
    QCOMPARE(unpacked, png);
}

void tst_LmPixelPack::damagedPackRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = LmPixelPack::pack(decodedPng(QSize(40, 30), true));
    QVERIFY(!good.isEmpty());

    QTest::newRow("empty") << QByteArray() << "shorter than its header";
    // Twenty bytes hold the mark and the four fields, but not the whole header.
    QTest::newRow("header cut short") << good.left(20) << "shorter than its header";
    QByteArray magic = good;
    magic[0] = 'X';
    QTest::newRow("another file") << magic << "not a pixel pack";
    QByteArray version = good;
    setField(&version, 0, 2);
    QTest::newRow("later version") << version << "version";
    QTest::newRow("pixels cut short") << good.left(good.size() - 5) << "holds";
    // A missing tail and a surplus tail are both refused: the byte count must match exactly.
    QTest::newRow("trailing bytes") << good + QByteArray(3, 'x') << "holds";
    QByteArray zero = good;
    setField(&zero, 1, 0);
    QTest::newRow("no width") << zero << "out of range";
    QByteArray wide = good;
    setField(&wide, 1, 0xffffffffu);
    QTest::newRow("width past any picture") << wide << "out of range";
    QByteArray many = good;
    setField(&many, 1, 30000);
    setField(&many, 2, 30000);
    // 30000 × 30000 is 900 million pixels: each side passes the range check, but the product is
    // refused.
    QTest::newRow("too many pixels") << many << "too many";
    QByteArray format = good;
    setField(&format, 3, quint32(QImage::Format_Indexed8));
    QTest::newRow("not 32-bit") << format << "32-bit";
    QByteArray taller = good;
    // The picture has 30 rows; a height of 31 or 29 is reported as damaged rather than as a wrong
    // byte count.
    setField(&taller, 2, 31);
    QTest::newRow("says more rows than it holds") << taller << "damaged";
    QByteArray shorter = good;
    setField(&shorter, 2, 29);
    QTest::newRow("holds more rows than it says") << shorter << "damaged";
    // Damaged in the compressed rows, past the header.
    QByteArray scrambled = good;
    for (int i = 40; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xff);
    QTest::newRow("scrambled pixels") << scrambled << "damaged";
}

void tst_LmPixelPack::damagedPackRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const QImage image = LmPixelPack::unpack(bytes, &error);
    QVERIFY(image.isNull());
    // Each reason is a fragment of the error text, so the row also shows which check caught the
    // damage.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void tst_LmPixelPack::unpackableNotPacked()
{
    QCOMPARE(LmPixelPack::pack(QImage()), QByteArray());
    QImage indexed(8, 8, QImage::Format_Indexed8);
    indexed.fill(0);
    // Only 32-bit formats are packed, as the "32-bit" error also shows, so an indexed picture
    // gives an empty array.
    QCOMPARE(LmPixelPack::pack(indexed), QByteArray());
}

QTEST_MAIN(tst_LmPixelPack)
#include "tst_lmpixelpack.moc"
