/*
 * Tests for LmArtRenderer, which turns an SVG source into a picture with render() and stores that
 * picture with write(). Each test first writes an SVG into a fresh temporary folder and builds a
 * minimal manifest entry. It then renders the entry, writes the result and reads the file back
 * with QImageReader to check its format, size and pixels. Sources the renderer cannot draw as
 * written must come back as a null picture with a message, and write() must refuse that null
 * picture without leaving a file.
 */
#include "tools/artgen/lmartmanifest.h"
#include "tools/artgen/lmartrenderer.h"

#include <QtTest>

#include <QImageReader>

namespace {

// A 40 x 20 picture: left half blue, right half left open (transparent).
const QByteArray kHalfBlue =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
    "width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#2faadb\"/></svg>";

// Only alias and size vary between tests; source is always "a.svg", the name writeSource() uses.
LmArtEntry entry(const QString& alias, QSize size)
{
    LmArtEntry e;
    e.line = 1;
    e.collection = QStringLiteral("main");
    e.alias = alias;
    e.source = QStringLiteral("a.svg");
    e.size = size;
    return e;
}

} // namespace

class tst_LmArtRenderer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void rendersPngAtNaturalSize();
    void rendersJpegOnWhite();
    void pngKeepsEveryPixel_data();
    void pngKeepsEveryPixel();
    void rejectsSource_data();
    void rejectsSource();

private:
    QString writeSource(const QByteArray& svg);
    // Replaced in init() before every test, so each test starts with an empty folder and the
    // previous one is deleted along with its files.
    QScopedPointer<QTemporaryDir> dir;
};

void tst_LmArtRenderer::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

QString tst_LmArtRenderer::writeSource(const QByteArray& svg)
{
    // Always the same name, so a second call in one test overwrites the file. An empty return on a
    // failed open or a short write lets the callers' QVERIFY stop the test.
    const QString path = dir->filePath(QStringLiteral("a.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
        return QString();
    return path;
}

void tst_LmArtRenderer::rendersPngAtNaturalSize()
{
    const QString source = writeSource(kHalfBlue);
    QVERIFY(!source.isEmpty());
    // 80 x 40 keeps the viewBox's 2:1 aspect at twice its size.
    const LmArtEntry e = entry(QStringLiteral("images/main/half.png"), QSize(80, 40));
    QString error;
    const QImage image = LmArtRenderer::render(e, source, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));

    // The out/images/main folders are not created here, yet write() is expected to succeed.
    const QString out = dir->filePath(QStringLiteral("out/images/main/half.png"));
    QVERIFY2(LmArtRenderer::write(e, image, out, &error), qPrintable(error));
    QImageReader reader(out);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.size(), QSize(80, 40));
    // At twice the scale the blue rect covers x below 40, so (10, 20) is blue: #2faadb gives 47,
    // 170, 219. (70, 20) falls in the unpainted right half.
    QCOMPARE(back.pixel(10, 20), qRgba(47, 170, 219, 255)); // scaled up, not cropped
    QCOMPARE(back.pixel(70, 20), qRgba(0, 0, 0, 0));        // the open half stays clear
}

void tst_LmArtRenderer::rendersJpegOnWhite()
{
    const QString source = writeSource(kHalfBlue);
    QVERIFY(!source.isEmpty());
    // 200 x 100 is five times the viewBox, so the blue half ends at x = 100.
    LmArtEntry e = entry(QStringLiteral("images/slide/half.jpg"), QSize(200, 100));
    // Options are strings; the quality is given as text.
    e.options.insert(QStringLiteral("quality"), QStringLiteral("95"));
    QString error;
    const QImage image = LmArtRenderer::render(e, source, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    const QString out = dir->filePath(QStringLiteral("half.jpg"));
    QVERIFY2(LmArtRenderer::write(e, image, out, &error), qPrintable(error));

    QImageReader reader(out);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), QSize(200, 100));
    // JPEG has no alpha, so the open half must come out near white and not black. The thresholds
    // allow for lossy compression.
    const QRgb open = back.pixel(160, 50);
    QVERIFY(qRed(open) > 245 && qGreen(open) > 245 && qBlue(open) > 245);
    const QRgb blue = back.pixel(40, 50);
    QVERIFY(qAbs(qRed(blue) - 47) < 10 && qAbs(qBlue(blue) - 219) < 10);
}

void tst_LmArtRenderer::pngKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("image");

    // Every channel takes many values, so a swapped, premultiplied or rounded channel shows.
    QImage opaque(301, 7, QImage::Format_ARGB32);
    // Alpha (x + y * 64) & 0xff runs through all 256 values every four rows, including 0 and 255.
    QImage translucent(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgba(x & 0xff, (x * 3 + y * 40) & 0xff, (255 - x) & 0xff, 255));
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qPremultiply(qRgba(x * 4, y * 4, 200, (x + y * 64) & 0xff)));
    // X and Y differ so that a swapped resolution fails the comparison.
    opaque.setDotsPerMeterX(3937);
    opaque.setDotsPerMeterY(2835);
    QTest::newRow("opaque") << opaque;
    QTest::newRow("translucent, premultiplied as rendered") << translucent;
}

// What is written decodes to the very picture, in the form the toolkit's own PNG writer
// gave: not premultiplied, with the picture's resolution.
void tst_LmArtRenderer::pngKeepsEveryPixel()
{
    QFETCH(QImage, image);
    const QString out = dir->filePath(QStringLiteral("p.png"));
    QString error;
    QVERIFY2(LmArtRenderer::write(entry(QStringLiteral("images/p.png"), image.size()), image, out, &error),
             qPrintable(error));
    QImageReader reader(out);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    // Converted first, because premultiplied pixels at low alpha no longer hold their exact
    // colour. The written file is compared with the same conversion.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.format(), QImage::Format_ARGB32);
    QCOMPARE(back, expected);
    QCOMPARE(back.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(back.dotsPerMeterY(), image.dotsPerMeterY());
}

void tst_LmArtRenderer::rejectsSource_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QString>("message");

    // Each row's message is a substring the error text must contain.
    QTest::newRow("not svg") << QByteArray("hello") << "not a readable SVG";
    // The viewBox becomes 1:1 while the entry still asks for 40 x 20, which is 2:1.
    QTest::newRow("wrong aspect") << QByteArray(kHalfBlue).replace("viewBox=\"0 0 40 20\"", "viewBox=\"0 0 40 40\"")
                                  << "aspect";
    QTest::newRow("broken path")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">"
                      "<path d=\"M0 0 L10 Q\"/></svg>")
        << "path";
    QTest::newRow("unknown reference")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">"
                      "<rect width=\"4\" height=\"4\" fill=\"url(#none)\"/></svg>")
        << "#none";
    // The message names the element, so the error points at what would not be drawn.
    QTest::newRow("clip path dropped silently")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">"
                      "<clipPath id=\"c\"><rect width=\"4\" height=\"4\"/></clipPath>"
                      "<rect width=\"40\" height=\"20\" clip-path=\"url(#c)\"/></svg>")
        << "<clipPath>";
}

// Anything the renderer would draw differently from the source fails loudly.
void tst_LmArtRenderer::rejectsSource()
{
    QFETCH(QByteArray, svg);
    QFETCH(QString, message);
    const QString source = writeSource(svg);
    QVERIFY(!source.isEmpty());
    QString error;
    // The entry's 40 x 20 matches the 2:1 viewBox of every row except the aspect one.
    const QImage image = LmArtRenderer::render(entry(QStringLiteral("a.png"), QSize(40, 20)), source, &error);
    QVERIFY(image.isNull());
    QVERIFY2(error.contains(message), qPrintable(error));
    // The null picture from the failed render goes straight to write(), which must return false.
    QVERIFY2(!LmArtRenderer::write(entry(QStringLiteral("a.png"), QSize(40, 20)), image,
                                   dir->filePath(QStringLiteral("a.png")), &error),
             "a null picture was written");
    // A refused write must not leave a file behind.
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("a.png"))));
}

QTEST_MAIN(tst_LmArtRenderer)
#include "tst_lmartrenderer.moc"
