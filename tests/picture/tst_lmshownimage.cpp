#include "picture/lmshownimage.h"

#include <QPainter>
#include <QtTest>

#include <cstring>
#include <vector>

namespace {

// Every pixel different from its neighbours, so any sampling slip shows.
QImage noise(const QSize& size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 v = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            v = v * 1103515245u + 12345u;
            line[x] = 0xff000000u | (v >> 8);
        }
    }
    return image.convertToFormat(format);
}

// What the picture widget paints: the toolkit's own unsmoothed scaled drawing.
// Window surfaces are 32-bit, with or without alpha.
QImage::Format surface = QImage::Format_RGB32;

QImage drawnByToolkit(const QImage& picture, const QRectF& target, const QSize& canvas, const QRegion& clip)
{
    QImage out(canvas, surface);
    out.fill(QColor(1, 2, 3));
    QPainter p(&out);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(target, picture, QRectF(0, 0, picture.width(), picture.height()));
    return out;
}

QImage drawnSampled(const QImage& picture, const QRectF& target, const QSize& canvas, const QRegion& clip)
{
    QImage out(canvas, surface);
    out.fill(QColor(1, 2, 3));
    LmShownImage shown;
    if (!shown.prepare(picture, target))
        return QImage();
    QPainter p(&out);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(shown.origin(), shown.pixels());
    return out;
}

// A row of the table below; sets the surface format it names.
struct Case
{
    QSize picture;
    QRectF target;
    QRegion clip;
};

template <typename T>
T fetched(const char* column)
{
    return *static_cast<const T*>(QTest::qData(column, qMetaTypeId<T>()));
}

Case fetchCase()
{
    surface = QImage::Format(fetched<int>("format"));
    return {fetched<QSize>("picture"), fetched<QRectF>("target"), fetched<QRegion>("clip")};
}

} // namespace

class tst_LmShownImage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void sameAsToolkit_data();
    void sameAsToolkit();
    void paintedIntoTheSurface_data();
    void paintedIntoTheSurface();
    void oddSizes_data();
    void oddSizes();
    void followsThePicture();
    void othersAreLeftToTheToolkit();
};

void tst_LmShownImage::init()
{
    // The processor's own choice, as the program runs.
    LmShownImage::setLoop(LmShownImage::Loop::Vector);
}

void tst_LmShownImage::sameAsToolkit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRegion>("clip");
    QTest::addColumn<int>("format");
    // The live view's fits at the two window sizes, and awkward fractions.
    QTest::newRow("5 MP, large window") << QSize(2592, 1944) << QRectF(0, 0.375, 1220, 915)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("5 MP, small window") << QSize(2592, 1944) << QRectF(3.3333, 0, 782, 586)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("full HD") << QSize(1920, 1080) << QRectF(0, 98.4375, 1220, 686)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("odd fractions") << QSize(1366, 771) << QRectF(17.77, 5.51, 999, 563)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("magnified") << QSize(97, 61) << QRectF(10.5, 20.25, 1000, 628)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("one to one") << QSize(640, 480) << QRectF(100, 50, 640, 480)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("half pixel") << QSize(640, 480) << QRectF(100.5, 50.5, 639, 479)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("past the edge") << QSize(2592, 1944) << QRectF(-40.6, -12.2, 1400, 1050)
                 << QRegion() << int(QImage::Format_RGB32);
    QTest::newRow("rectangle clip") << QSize(2592, 1944) << QRectF(0, 0.375, 1220, 915)
                                    << QRegion(300, 200, 411, 317) << int(QImage::Format_RGB32);
    QTest::newRow("two rectangles") << QSize(2592, 1944) << QRectF(0, 0.375, 1220, 915)
                                    << (QRegion(10, 10, 100, 80) + QRegion(500, 600, 333, 111))
                                    << int(QImage::Format_RGB32);
    QTest::newRow("5 MP, surface with alpha") << QSize(2592, 1944) << QRectF(0, 0.375, 1220, 915) << QRegion()
                                              << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("odd, surface with alpha") << QSize(1366, 771) << QRectF(17.77, 5.51, 999, 563)
                                             << QRegion(30, 40, 500, 300)
                                             << int(QImage::Format_ARGB32_Premultiplied);
}

void tst_LmShownImage::sameAsToolkit()
{
    const Case c = fetchCase();
    const QSize& picture = c.picture;
    const QRectF& target = c.target;
    const QRegion& clip = c.clip;
    const QSize canvas(1280, 960);
    const QImage rgb32 = noise(picture, QImage::Format_RGB32);
    // A rectangle clip is what the toolkit's scaled drawing knows; compare with that.
    const QImage expected = drawnByToolkit(rgb32, target, canvas, clip.rectCount() > 1 ? QRegion() : clip);
    QImage wanted = expected;
    if (clip.rectCount() > 1) {
        // Outside the clip the canvas stays as it was.
        QImage blank(canvas, surface);
        blank.fill(QColor(1, 2, 3));
        QPainter p(&blank);
        p.setClipRegion(clip);
        p.drawImage(0, 0, expected);
        p.end();
        wanted = blank;
    }
    QCOMPARE(drawnSampled(rgb32, target, canvas, clip), wanted);
    const QImage padded = noise(picture, QImage::Format_RGB888);
    QCOMPARE(drawnSampled(padded, target, canvas, clip), wanted);
    // Packed rows in a buffer of exactly their size, as the camera's frames are: nothing
    // past the last pixel may be read (the sanitizer build checks).
    const int rowBytes = picture.width() * 3;
    std::vector<uchar> exact(size_t(rowBytes) * picture.height());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(exact.data() + size_t(y) * rowBytes, padded.constScanLine(y), size_t(rowBytes));
    const QImage packed(exact.data(), picture.width(), picture.height(), rowBytes, QImage::Format_RGB888);
    QCOMPARE(drawnSampled(packed, target, canvas, clip), wanted);
}

void tst_LmShownImage::paintedIntoTheSurface_data()
{
    sameAsToolkit_data();
}

// Straight into the surface, inside the painted region only: at a picture's first paint
// (sampled in place) and at the paints after it (copied from the kept sampling), the
// same pixels as the sampled copy drawn there.
void tst_LmShownImage::paintedIntoTheSurface()
{
    const Case c = fetchCase();
    const QRect canvas(0, 0, 1280, 960);
    const QRegion region = c.clip.isEmpty() ? QRegion(canvas) : c.clip;
    for (const QImage::Format kind : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        const QImage source = noise(c.picture, kind);
        const QImage wanted = drawnSampled(source, c.target, canvas.size(), c.clip);
        LmShownImage shown;
        for (int paint = 0; paint < 3; ++paint) {
            QImage out(canvas.size(), surface);
            out.fill(QColor(1, 2, 3));
            QVERIFY(shown.paintInto(source, c.target, out, region));
            QCOMPARE(out, wanted);
        }
    }
    // Surfaces of other kinds are drawn by the toolkit.
    LmShownImage shown;
    QImage other(canvas.size(), QImage::Format_RGB888);
    QVERIFY(!shown.paintInto(noise(c.picture, QImage::Format_RGB888), c.target, other, region));
}

// Tiny pictures, widths that are no multiple of four, one-pixel rows and columns, up and
// down, on both paths, each with the plain and the vector sampling loop.
void tst_LmShownImage::oddSizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRegion>("clip");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("loop");
    const int rgb32 = int(QImage::Format_RGB32);
    const int alpha = int(QImage::Format_ARGB32_Premultiplied);
    const struct
    {
        const char* name;
        QSize picture;
        QRectF target;
        QRegion clip;
        int format;
    } rows[] = {
        {"1x1 to 1x1", QSize(1, 1), QRectF(3, 4, 1, 1), QRegion(), rgb32},
        {"1x1 magnified", QSize(1, 1), QRectF(0.5, 0.25, 37, 23), QRegion(), rgb32},
        {"3x2 to 1x1", QSize(3, 2), QRectF(7, 7, 1, 1), QRegion(), rgb32},
        {"5x3 magnified", QSize(5, 3), QRectF(1.3, 2.7, 13, 7), QRegion(), rgb32},
        {"one row", QSize(999, 1), QRectF(0, 10, 333, 1), QRegion(), rgb32},
        {"one column", QSize(1, 777), QRectF(10, 0.5, 5, 301), QRegion(), rgb32},
        {"7 wide, shrunk", QSize(7, 9), QRectF(2, 2, 6, 5), QRegion(), rgb32},
        {"tall, shrunk", QSize(61, 1001), QRectF(4.4, 0, 23, 377), QRegion(), rgb32},
        {"wide, grown", QSize(203, 17), QRectF(0, 30.1, 1237, 103), QRegion(), rgb32},
        // Past four times smaller the vector loop leaves the row to the plain one.
        {"shrunk five times", QSize(1003, 41), QRectF(0.3, 1, 200.6, 8), QRegion(), rgb32},
        {"odd 5 MP, odd part", QSize(2591, 1943), QRectF(1.7, 0.2, 1219, 913), QRegion(3, 5, 1201, 899), rgb32},
        {"odd full HD, alpha", QSize(1919, 1081), QRectF(0.6, 98.9, 1221, 687), QRegion(), alpha},
    };
    for (const auto& row : rows) {
        for (const LmShownImage::Loop loop : {LmShownImage::Loop::Plain, LmShownImage::Loop::Vector}) {
            QTest::addRow("%s, %s loop", row.name, loop == LmShownImage::Loop::Plain ? "plain" : "vector")
                << row.picture << row.target << row.clip << row.format << int(loop);
        }
    }
}

void tst_LmShownImage::oddSizes()
{
    QFETCH(int, loop);
    if (!LmShownImage::setLoop(LmShownImage::Loop(loop)))
        QSKIP("this processor has no vector loop");
    QCOMPARE(int(LmShownImage::loop()), loop);
    sameAsToolkit();
    if (QTest::currentTestFailed())
        return;
    paintedIntoTheSurface();
}

void tst_LmShownImage::followsThePicture()
{
    QImage picture = noise(QSize(400, 300), QImage::Format_RGB888);
    const QRectF target(0, 0.5, 200, 150);
    LmShownImage shown;
    QVERIFY(shown.prepare(picture, target));
    const QImage first = shown.pixels().copy();
    QVERIFY(shown.prepare(picture, target));
    QCOMPARE(shown.pixels(), first);
    // A change to the picture's pixels shows at the next prepare.
    picture.fill(Qt::red);
    QVERIFY(shown.prepare(picture, target));
    QCOMPARE(shown.pixels().pixel(10, 10), qRgb(255, 0, 0));
    // So does another target.
    QVERIFY(shown.prepare(picture, QRectF(0, 0, 100, 75)));
    QCOMPARE(shown.pixels().size(), QSize(100, 75));
}

void tst_LmShownImage::othersAreLeftToTheToolkit()
{
    LmShownImage shown;
    QImage alpha(40, 30, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    QVERIFY(!LmShownImage::canSample(alpha));
    QVERIFY(!shown.prepare(alpha, QRectF(0, 0, 20, 15)));
    const QImage rgb = noise(QSize(40, 30), QImage::Format_RGB32);
    QVERIFY(!shown.prepare(rgb, QRectF(0, 0, 40000, 30000)));
    QVERIFY(!shown.prepare(rgb, QRectF(0, 0, 0, 15)));
}

QTEST_MAIN(tst_LmShownImage)
#include "tst_lmshownimage.moc"
