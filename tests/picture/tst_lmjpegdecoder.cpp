// The own JPEG decode against the toolkit's, on JPEGs as cameras and web pages make them.

#include "picture/lmjpegdecoder.h"
#include "picture/lmpicturereader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>
#include <jpeglib.h>

namespace {

// Settings for one test JPEG made with libjpeg. The defaults give a JFIF, baseline, 4:2:0 colour
// picture with no restart markers and no extra markers.
struct Encoding
{
    int lumaH = 2; // luma sampling against chroma: 2 x 2 is 4:2:0, 1 x 1 is 4:4:4
    int lumaV = 2;
    J_COLOR_SPACE space = JCS_RGB; // JCS_GRAYSCALE, JCS_CMYK
    bool progressive = false;
    // Restart marker interval in MCU rows; zero writes none.
    int restartRows = 0;
    bool jfif = true;
    // Density unit as in the JFIF header: zero gives only an aspect ratio, one gives dots per inch
    // and two gives dots per centimetre. The density applies to both axes.
    int densityUnit = 0;
    int density = 1;
    QByteArray exif; // APP1 body, as cameras put it first
    QByteArray icc;
    QByteArray comment;
};

// Photo-like content: smooth shading, sharp coloured edges and sensor noise, so every
// step of the decode (upsampling, DCT, colour) shows in the pixels.
QImage scene(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    // The noise is seeded from the size, so every run makes the same picture for a given size.
    QRandomGenerator noise(size.width() * 7919 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Blocks 13 pixels wide and 11 high whose indices sum to a multiple of three get a
            // noisy flat colour. The rest is a horizontal and vertical gradient with noise in
            // blue.
            const bool cell = ((x / 13) + (y / 11)) % 3 == 0;
            const int n = int(noise.bounded(24));
            line[x] = cell ? qRgb(200 + n / 2, 40 + n, 90) : qRgb((x * 255) / size.width(), (y * 255) / size.height(), 128 + n);
        }
    }
    return image;
}

QByteArray exifWithOrientation(int orientation)
{
    // "Exif", a little-endian TIFF header and one IFD entry: Orientation, SHORT, 1.
    QByteArray body("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    // Only the orientation's low byte goes in, then seven zero bytes; every orientation used here
    // fits in that byte.
    body.append(char(orientation)).append('\0').append(2, '\0').append(4, '\0');
    return body;
}

// Compresses the picture into memory with libjpeg, one scan line at a time, and returns the JPEG
// bytes. Errors go to libjpeg's standard handler, so a failure ends the process rather than
// returning.
QByteArray encode(const QImage& source, const Encoding& e)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    // The component count must match the row layout built below: one byte per pixel for grey, four
    // for CMYK, three for RGB.
    info.input_components = e.space == JCS_GRAYSCALE ? 1 : e.space == JCS_CMYK ? 4 : 3;
    info.in_color_space = e.space;
    // jpeg_set_defaults reads in_color_space, so that must be set first; every setting below
    // overrides a default and so must come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.write_JFIF_header = e.jfif;
    info.density_unit = UINT8(e.densityUnit);
    info.X_density = UINT16(e.density);
    info.Y_density = UINT16(e.density);
    // RGB input is stored as three components. Only luma's sampling changes and chroma keeps one,
    // so 2 x 1 gives 4:2:2.
    if (info.num_components == 3) {
        info.comp_info[0].h_samp_factor = e.lumaH;
        info.comp_info[0].v_samp_factor = e.lumaV;
    }
    info.restart_in_rows = e.restartRows;
    if (e.progressive)
        jpeg_simple_progression(&info);
    // TRUE writes full tables. Markers can only be written after this call and before the first
    // scan line.
    jpeg_start_compress(&info, TRUE);
    if (!e.exif.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(e.exif.constData()), unsigned(e.exif.size()));
    if (!e.icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(e.icc.constData()), unsigned(e.icc.size()));
    if (!e.comment.isEmpty())
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(e.comment.constData()), unsigned(e.comment.size()));
    QByteArray row(source.width() * info.input_components, '\0');
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* px = reinterpret_cast<JOCTET*>(row.data());
        for (int x = 0; x < source.width(); ++x) {
            if (e.space == JCS_GRAYSCALE) {
                *px++ = JOCTET(qGray(in[x]));
            } else if (e.space == JCS_CMYK) {
                *px++ = JOCTET(255 - qRed(in[x]));
                *px++ = JOCTET(255 - qGreen(in[x]));
                *px++ = JOCTET(255 - qBlue(in[x]));
                *px++ = JOCTET(200);
            } else {
                *px++ = JOCTET(qRed(in[x]));
                *px++ = JOCTET(qGreen(in[x]));
                *px++ = JOCTET(qBlue(in[x]));
            }
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer is copied before it is freed; jpeg_mem_dest allocated it with malloc, so it is
    // released with free.
    const QByteArray bytes(reinterpret_cast<const char*>(out), int(outSize));
    free(out);
    return bytes;
}

// The toolkit's picture, upright as it shows it.
QImage toolkitRead(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Automatic transform applies the Exif orientation, so pictures with orientation 6 or 8 come
    // back turned.
    reader.setAutoTransform(true);
    return reader.read();
}

QImage ownRead(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    // The name gives the reader a JPEG suffix; the buffer holds the bytes.
    return LmPictureReader(&buffer, QStringLiteral("test.jpg")).read(qint64(1) << 30);
}

// Byte for byte, the unused byte of 32-bit pixels included, and all the toolkit gives beside.
QString difference(const QImage& own, const QImage& toolkit)
{
    if (own.isNull() != toolkit.isNull())
        return QStringLiteral("null %1 against %2").arg(own.isNull()).arg(toolkit.isNull());
    if (own.format() != toolkit.format() || own.size() != toolkit.size())
        return QStringLiteral("format %1 %2x%3 against %4 %5x%6")
            .arg(own.format()).arg(own.width()).arg(own.height())
            .arg(toolkit.format()).arg(toolkit.width()).arg(toolkit.height());
    // Only the pixel bytes of each line are compared, not any padding after them; in 32-bit
    // formats the fourth byte counts too.
    const int lineBytes = own.width() * own.depth() / 8;
    for (int y = 0; y < own.height(); ++y)
        if (memcmp(own.constScanLine(y), toolkit.constScanLine(y), size_t(lineBytes)) != 0)
            return QStringLiteral("pixels differ in row %1").arg(y);
    // Both axes are compared, though the message reports only X.
    if (own.dotsPerMeterX() != toolkit.dotsPerMeterX() || own.dotsPerMeterY() != toolkit.dotsPerMeterY())
        return QStringLiteral("density %1 against %2").arg(own.dotsPerMeterX()).arg(toolkit.dotsPerMeterX());
    if (own.textKeys() != toolkit.textKeys())
        return QStringLiteral("texts %1 against %2").arg(own.textKeys().join(',')).arg(toolkit.textKeys().join(','));
    for (const QString& key : own.textKeys())
        if (own.text(key) != toolkit.text(key))
            return QStringLiteral("text %1: %2 against %3").arg(key, own.text(key), toolkit.text(key));
    if (own.colorSpace() != toolkit.colorSpace())
        return QStringLiteral("colour space");
    return QString();
}

} // namespace

class tst_LmJpegDecoder : public QObject
{
    Q_OBJECT
private slots:
    void sameAsToolkit_data();
    void sameAsToolkit();
    void damagedSameAsToolkit_data();
    void damagedSameAsToolkit();
    void largePictureOutlivesItsUses();
};

void tst_LmJpegDecoder::sameAsToolkit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("jpeg");
    // CMYK is the toolkit's own: the library gives no RGB from it.
    QTest::addColumn<bool>("ownDecode");

    // An odd size leaves partial MCUs at the right and bottom edges.
    const QSize odd(333, 251);
    Encoding e;
    QTest::newRow("4:2:0, odd size") << odd << encode(scene(odd), e) << true;
    e.lumaH = 1;
    e.lumaV = 1;
    QTest::newRow("4:4:4") << odd << encode(scene(odd), e) << true;
    Encoding camera;
    camera.lumaH = 2;
    camera.lumaV = 1;
    // Without JFIF, the Exif APP1 marker is the first after the start of the picture, and a
    // restart marker follows every MCU row.
    camera.jfif = false;
    camera.restartRows = 1;
    camera.exif = exifWithOrientation(1);
    const QSize cameraSize(642, 481);
    QTest::newRow("camera: 4:2:2, Exif, restart markers") << cameraSize << encode(scene(cameraSize), camera) << true;
    camera.exif = exifWithOrientation(6);
    QTest::newRow("camera: orientation 6") << cameraSize << encode(scene(cameraSize), camera) << true;
    camera.exif = exifWithOrientation(8);
    // Changing lumaV last makes this row 2 x 2, that is 4:2:0, and the later large row uses these
    // settings too.
    camera.lumaV = 2;
    QTest::newRow("camera: orientation 8, 4:2:0") << cameraSize << encode(scene(cameraSize), camera) << true;
    Encoding grey;
    grey.space = JCS_GRAYSCALE;
    QTest::newRow("greyscale") << odd << encode(scene(odd), grey) << true;
    // Large enough for rows mapped on their own.
    const QSize large(1283, 961);
    QTest::newRow("camera: 1283 x 961") << large << encode(scene(large), camera) << true;
    const QSize largeGrey(2403, 1801);
    QTest::newRow("greyscale 2403 x 1801") << largeGrey << encode(scene(largeGrey), grey) << true;
    Encoding progressive;
    progressive.progressive = true;
    QTest::newRow("progressive") << odd << encode(scene(odd), progressive) << true;
    Encoding web;
    web.progressive = true;
    web.densityUnit = 1;
    web.density = 300;
    // A comment like those web tools write, together with a colour profile in APP2.
    web.comment = "CREATOR: gd-jpeg v1.0 (using IJG JPEG v62), quality = 90";
    web.icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    QTest::newRow("web: profile, comment, 300 dpi") << odd << encode(scene(odd), web) << true;
    web.comment = "a photo of a leaf";
    web.densityUnit = 2;
    web.density = 50;
    QTest::newRow("web: plain comment, dots per cm") << odd << encode(scene(odd), web) << true;
    Encoding cmyk;
    cmyk.space = JCS_CMYK;
    // With ownDecode false, LmJpegDecoder must give a null picture, while the reader still has to
    // match the toolkit.
    QTest::newRow("CMYK") << odd << encode(scene(odd), cmyk) << false;
}

void tst_LmJpegDecoder::sameAsToolkit()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, ownDecode);
    // The second argument is a pixel limit that exactly width x height meets. For 333 x 251, 83583
    // decodes and 83582 gives a null picture.
    QCOMPARE(!LmJpegDecoder::decode(jpeg, qint64(size.width()) * size.height()).isNull(), ownDecode);
    QVERIFY(LmJpegDecoder::decode(jpeg, qint64(size.width()) * size.height() - 1).isNull());
    const QImage own = ownRead(jpeg);
    const QImage toolkit = toolkitRead(jpeg);
    QVERIFY(!toolkit.isNull());
    // Orientations 6 and 8 swap width and height in the toolkit's upright picture.
    QVERIFY(toolkit.size() == size || toolkit.size() == size.transposed());
    const QString why = difference(own, toolkit);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void tst_LmJpegDecoder::damagedSameAsToolkit_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    Encoding camera;
    camera.jfif = false;
    camera.restartRows = 2;
    camera.exif = exifWithOrientation(6);
    const QByteArray whole = encode(scene(QSize(320, 240)), camera);
    // Cut in the headers, early in the scan and just before its end, as a transfer stops.
    for (const int length : {20, 200, whole.size() / 3, whole.size() - 2})
        QTest::addRow("cut to %d bytes", length) << whole.left(length);
    QByteArray flipped = whole;
    // Inverts 64 bytes from the middle of the file, which lies inside the entropy-coded scan.
    for (int at = whole.size() / 2; at < whole.size() / 2 + 64; ++at)
        flipped[at] = char(~flipped[at]);
    QTest::newRow("scan bytes overwritten") << flipped;
    QByteArray marker = whole;
    // 0xFF 0xC4 is the marker that starts a Huffman table, placed where only scan data belongs.
    marker[whole.size() / 2] = char(0xff);
    marker[whole.size() / 2 + 1] = char(0xc4);
    QTest::newRow("a table marker inside the scan") << marker;
    Encoding progressive;
    progressive.progressive = true;
    const QByteArray layered = encode(scene(QSize(320, 240)), progressive);
    QTest::newRow("progressive cut after its first scans") << layered.left(layered.size() / 2);
    QByteArray lying = whole;
    // This finds the first baseline frame header. The height's high byte sits five bytes after the
    // marker, after the two length bytes and the precision byte.
    const int sof = lying.indexOf("\xff\xc0");
    QVERIFY(sof > 0);
    // Setting that byte to 0x7f makes the height at least 0x7f00, 32512 rows, against 240 coded.
    lying[sof + 5] = char(0x7f); // a height far beyond the scan's data
    QTest::newRow("frame taller than its data") << lying;
}

// A damaged picture gets the toolkit's outcome, never uninitialised rows.
void tst_LmJpegDecoder::damagedSameAsToolkit()
{
    QFETCH(QByteArray, jpeg);
    const QString why = difference(ownRead(jpeg), toolkitRead(jpeg));
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// A large picture's rows are its own mapping: they last while any copy shares them, and
// a change made to one use leaves the others alone.
void tst_LmJpegDecoder::largePictureOutlivesItsUses()
{
    const QSize size(1600, 1200);
    const QByteArray jpeg = encode(scene(size), Encoding());
    // At 1600 x 1200 the limit is exactly the pixel count, as in sameAsToolkit.
    QImage picture = LmJpegDecoder::decode(jpeg, qint64(size.width()) * size.height());
    QCOMPARE(picture.size(), size);
    const QRgb stored = picture.pixel(5, 5);
    // Three uses share the decoded rows: a plain copy, a pixmap made from it, and a copy that is
    // then drawn on.
    const QImage shared = picture;
    const QPixmap shown = QPixmap::fromImage(picture);
    QImage drawn = picture;
    {
        // Painting on one copy detaches it, so only drawn turns red.
        QPainter painter(&drawn);
        painter.fillRect(0, 0, 10, 10, Qt::red);
    }
    // Dropping the first picture must not free rows that the other uses still share.
    picture = QImage();
    QCOMPARE(drawn.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(shared.pixel(5, 5), stored);
    QCOMPARE(shown.toImage().pixel(5, 5), stored);
    // The last pixel is checked against the toolkit, so the whole mapping must have stayed valid
    // to its end.
    QCOMPARE(shared.pixel(size.width() - 1, size.height() - 1), toolkitRead(jpeg).pixel(size.width() - 1, size.height() - 1));
}

QTEST_MAIN(tst_LmJpegDecoder)
#include "tst_lmjpegdecoder.moc"
