/*
 * Checks that a walk over a PNG's chunks flags when text and profile chunks would together inflate
 * past LmPngChunks::kMaxInflatedBytes, without refusing the file. pngWith builds a valid 1 x 1 RGB
 * PNG and places the given chunks between its IHDR and IDAT. walk reads that PNG from an in-memory
 * buffer starting at offset 0. Each data row names the chunks and whether the limit should be
 * reported as passed.
 */
#include "metadata/lmpngchunks.h"

#include "tests/picture/picturefixtures.h"

#include <QBuffer>
#include <QtTest>

namespace {

// A 1 x 1 RGB PNG with chunks after its header chunk, written byte by byte.
QByteArray pngWith(const QByteArray& chunks)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // IHDR payload in the big-endian order QDataStream writes by default: width 1, height 1, bit
    // depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    out << quint32(1) << quint32(1) << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    // One scanline: a filter byte of 0 followed by the three bytes of the single RGB pixel.
    const QByteArray row("\0\xff\0\0", 4);
    // compressBound gives zlib's worst-case output size; compress then sets size to the real
    // length, and the resize trims the buffer to it.
    uLongf size = compressBound(uLong(row.size()));
    QByteArray pixels(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(pixels.data()), &size, reinterpret_cast<const Bytef*>(row.constData()),
             uLong(row.size()));
    pixels.resize(int(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PictureFixtures::pngChunk("IHDR", header) + chunks
           + PictureFixtures::pngChunk("IDAT", pixels) + PictureFixtures::pngChunk("IEND", QByteArray());
}

LmPngChunks::Walk walk(const QByteArray& png)
{
    // QBuffer needs a non-const array, so the const input is copied first.
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LmPngChunks::walk(&buffer, 0);
}

} // namespace

class tst_LmPngChunks : public QObject
{
    Q_OBJECT
private slots:
    void inflated_data();
    void inflated();
};

void tst_LmPngChunks::inflated_data()
{
    QTest::addColumn<QByteArray>("chunks");
    QTest::addColumn<bool>("tooFar");
    const int limit = int(LmPngChunks::kMaxInflatedBytes);
    QTest::newRow("none") << QByteArray() << false;
    // Its keyword and method byte, "Comment\0\0", count too.
    QTest::newRow("zTXt up to the limit") << PictureFixtures::compressedChunk("zTXt", limit - 9) << false;
    // One byte more than the row above: with the 9 bytes of keyword and method this reaches limit
    // + 1.
    QTest::newRow("zTXt a byte past it") << PictureFixtures::compressedChunk("zTXt", limit - 8) << true;
    QTest::newRow("iCCP and iTXt a byte past it together")
        << PictureFixtures::compressedChunk("iCCP", limit / 2) + PictureFixtures::compressedChunk("iTXt", limit / 2 + 1)
        << true;
    // Keyword "k", its NUL, the compression flag and method, and empty language and translated
    // keywords make 6 bytes; 6 + (limit - 5) is limit + 1, so an uncompressed iTXt counts its
    // whole data.
    QTest::newRow("uncompressed iTXt a byte past it")
        << PictureFixtures::pngChunk("iTXt", QByteArray("k\0\0\0\0\0", 6) + QByteArray(limit - 5, 'x')) << true;
    // 2 + (limit - 2) is exactly the limit, which is still allowed.
    QTest::newRow("tEXt up to the limit")
        << PictureFixtures::pngChunk("tEXt", QByteArray("k\0", 2) + QByteArray(limit - 2, 'x')) << false;
    QTest::newRow("tEXt a byte past it")
        << PictureFixtures::pngChunk("tEXt", QByteArray("k\0", 2) + QByteArray(limit - 1, 'x')) << true;
    // sPLT is larger than the limit yet is not counted at all.
    QTest::newRow("a palette of that size is not text")
        << PictureFixtures::pngChunk("sPLT", QByteArray("k\0\x08", 3) + QByteArray(limit + 3, 'x')) << false;
    // Bytes that never start a valid zlib stream inflate to nothing, so nothing is counted and the
    // file is not refused.
    QTest::newRow("a stream damaged from its start")
        << PictureFixtures::pngChunk("zTXt", QByteArray("k\0\0", 3) + QByteArray(4096, '\xff')) << false;
    // The chunk data is taken without its 8 bytes of length and type, and only half of it is kept;
    // what inflates before the cut is already far past the limit.
    QByteArray cut = PictureFixtures::compressedChunk("zTXt", 64 * limit);
    QTest::newRow("a stream cut short past the limit")
        << PictureFixtures::pngChunk("zTXt", cut.mid(8, cut.size() / 2)) << true;
    // With no NUL ending the keyword, no compressed stream is found and nothing is counted.
    QTest::newRow("keyword without its end") << PictureFixtures::pngChunk("zTXt", QByteArray(100, 'k')) << false;
}

// Text and profiles count as they inflate, each compressed kind from where its stream
// starts.
void tst_LmPngChunks::inflated()
{
    QFETCH(QByteArray, chunks);
    QFETCH(bool, tooFar);
    const LmPngChunks::Walk result = walk(pngWith(chunks));
    // None of these files may be refused, and the header must always give the 1 x 1 size.
    QVERIFY2(result.refusal.isEmpty(), qPrintable(result.refusal));
    QCOMPARE(result.size, QSize(1, 1));
    QCOMPARE(result.inflatesTooFar, tooFar);
}

QTEST_APPLESS_MAIN(tst_LmPngChunks)
#include "tst_lmpngchunks.moc"
