/*
 * Tests LmImageWidget, which holds one picture and fits it into its own size. A fit computes a
 * uniform scale, the drawn size and the offsets that centre the picture, and painting draws it
 * there. Pictures arrive as a QImage, a file path, or a packed RGB frame given with its width and
 * height. Raw frames are copied into an RGB888 picture that is reused while the size stays the
 * same. CountingImageWidget counts calls to the virtual setInitSize, so tests can see when a new
 * picture triggers a fit.
 */
#include "widgets/lmimagewidget.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {
// A frame buffer of exactly width * height * 3 bytes, so a read past it shows under ASan.
std::vector<uchar> makeFrame(int width, int height, int seed)
{
    // Three bytes per pixel, with no padding between rows.
    std::vector<uchar> frame(size_t(width) * height * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uchar((i * 7 + size_t(seed)) % 251);
    return frame;
}

bool sameAsFrame(const QImage& image, const std::vector<uchar>& frame, int width, int height)
{
    if (image.width() != width || image.height() != height)
        return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel of the frame is three consecutive bytes, in red, green, blue order.
            const size_t at = (size_t(y) * width + x) * 3;
            if (image.pixel(x, y) != qRgb(frame[at], frame[at + 1], frame[at + 2]))
                return false;
        }
    }
    return true;
}

// Counts how often the virtual fit runs.
class CountingImageWidget : public LmImageWidget
{
public:
    using LmImageWidget::LmImageWidget;
    // Calls the base fit after counting, so the widget's computed values are unchanged.
    void setInitSize() override
    {
        ++fits;
        LmImageWidget::setInitSize();
    }
    int fits = 0;
};
} // namespace

class tst_LmImageWidget : public QObject
{
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void fitSkippedWithoutSizeOrPicture();
    void rawFrameNotMultipleOfFour();
    void rawFrameReusesPicture();
    void rawFrameOfAnotherSizeReallocates();
    void rawFrameIntoNonRgb888Picture();
    void rawFrameBadArguments();
    void fileAndNullImage();
    void paintsFittedPicture();
};

void tst_LmImageWidget::fit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("offsetY");
    // The scale is the smaller of 1000 / 1920 and 1000 / 1080. The height 1080 * 0.5208 = 562.5 is
    // drawn as 562, while the offset (1000 - 562.5) / 2 = 218.75 uses the unrounded height.
    QTest::newRow("wide picture, square widget")
        << QSize(1920, 1080) << QSize(1000, 1000) << QSize(1000, 562) << 1000.0 / 1920 << 0.0
        << 218.75;
    // Here the height limits the fit: 900 / 1080 gives 900 by 900, centred at (1600 - 900) / 2 =
    // 350.
    QTest::newRow("square picture, wide widget")
        << QSize(1080, 1080) << QSize(1600, 900) << QSize(900, 900) << 900.0 / 1080 << 350.0
        << 0.0;
    // A picture with the same aspect fills the widget with no offset.
    QTest::newRow("same aspect") << QSize(160, 90) << QSize(320, 180) << QSize(320, 180) << 2.0
                                 << 0.0 << 0.0;
}

void tst_LmImageWidget::fit()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, widget);
    QFETCH(QSize, drawn);
    QFETCH(double, scale);
    QFETCH(double, offsetX);
    QFETCH(double, offsetY);

    LmImageWidget view(nullptr);
    view.resize(widget);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::red);
    view.setImage(image);
    QCOMPARE(view.drawSize, drawn);
    QVERIFY(qAbs(view.scale - scale) < 1e-9);
    QVERIFY(qAbs(view.offsetX - offsetX) < 1e-9);
    QVERIFY(qAbs(view.offsetY - offsetY) < 1e-9);
}

void tst_LmImageWidget::fitSkippedWithoutSizeOrPicture()
{
    LmImageWidget view(nullptr);
    // A 0 by 0 widget has nothing to fit into, so the defaults stay and drawSize stays invalid.
    view.resize(0, 0);
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    view.setImage(image);
    QVERIFY(!view.image.isNull());
    QCOMPARE(view.scale, 1.0);
    QCOMPARE(view.offsetX, 0.0);
    QVERIFY(!view.drawSize.isValid());
    QVERIFY(std::isfinite(view.scale));
    view.grab(); // painting with no fit draws nothing and does not crash

    // Resizes of a shown widget refit; a zero-height one keeps the last good fit.
    QWidget window;
    window.resize(300, 300);
    auto* child = new LmImageWidget(&window);
    child->setImage(image);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The 64 by 32 picture fills 128 by 64 at scale 2.
    child->resize(128, 64);
    QCOMPARE(child->scale, 2.0);
    child->resize(128, 0);
    QCOMPARE(child->scale, 2.0);
    QCOMPARE(child->drawSize, QSize(128, 64));
    // Now the width limits the fit: 32 / 64 = 0.5, drawn 32 by 16 and centred at (64 - 16) / 2 =
    // 24.
    child->resize(32, 64);
    QCOMPARE(child->scale, 0.5);
    QCOMPARE(child->offsetY, 24.0);

    // Resizing with no picture changes nothing.
    LmImageWidget empty(nullptr);
    empty.resize(300, 200);
    QCOMPARE(empty.scale, 1.0);
    QVERIFY(!empty.drawSize.isValid());
    // Even a direct call to the fit leaves drawSize invalid when there is no picture.
    empty.setInitSize();
    QVERIFY(!empty.drawSize.isValid());
}

void tst_LmImageWidget::rawFrameNotMultipleOfFour()
{
    const int width = 1366;
    const int height = 7;
    std::vector<uchar> frame = makeFrame(width, height, 3);
    CountingImageWidget view(nullptr);
    view.resize(683, 400);
    view.setImage(frame.data(), width, height);

    QCOMPARE(view.image.format(), QImage::Format_RGB888);
    // A row of 1366 * 3 = 4098 bytes is padded to 4100, because QImage rows are aligned to four
    // bytes; so the frame must be copied row by row, not as one block.
    QCOMPARE(view.image.bytesPerLine(), 4100);
    QCOMPARE(view.fits, 1);
    // 683 / 1366 = 0.5 is smaller than 400 / 7, so the width limits the fit.
    QCOMPARE(view.scale, 0.5);
    QVERIFY(sameAsFrame(view.image, frame, width, height));
}

void tst_LmImageWidget::rawFrameReusesPicture()
{
    const int width = 33;
    const int height = 5;
    CountingImageWidget view(nullptr);
    view.resize(100, 100);
    std::vector<uchar> first = makeFrame(width, height, 1);
    view.setImage(first.data(), width, height);
    const uchar* bits = view.image.constBits();
    std::vector<uchar> second = makeFrame(width, height, 99);
    view.setImage(second.data(), width, height);
    // The second frame of the same size refits nothing and lands in the same picture.
    QCOMPARE(view.fits, 1);
    // The same buffer address shows that a same-sized frame is written into the existing picture.
    QCOMPARE(view.image.constBits(), bits);
    QVERIFY(sameAsFrame(view.image, second, width, height));
}

void tst_LmImageWidget::rawFrameOfAnotherSizeReallocates()
{
    CountingImageWidget view(nullptr);
    view.resize(200, 200);
    std::vector<uchar> small = makeFrame(10, 4, 5);
    view.setImage(small.data(), 10, 4);
    // The scale is min(200 / 10, 200 / 4) = 20.
    QCOMPARE(view.scale, 20.0);

    // A larger frame would overrun the old picture; a smaller one would be read past.
    std::vector<uchar> large = makeFrame(51, 9, 6);
    view.setImage(large.data(), 51, 9);
    // Each change of frame size reallocates the picture and fits again.
    QCOMPARE(view.fits, 2);
    QVERIFY(sameAsFrame(view.image, large, 51, 9));
    QVERIFY(qAbs(view.scale - 200.0 / 51) < 1e-9);

    std::vector<uchar> tiny = makeFrame(3, 2, 7);
    view.setImage(tiny.data(), 3, 2);
    QCOMPARE(view.fits, 3);
    QVERIFY(sameAsFrame(view.image, tiny, 3, 2));
}

void tst_LmImageWidget::rawFrameIntoNonRgb888Picture()
{
    LmImageWidget view(nullptr);
    view.resize(100, 100);
    QImage picture(13, 3, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    view.setImage(picture);
    std::vector<uchar> frame = makeFrame(13, 3, 11);
    view.setImage(frame.data(), 13, 3);
    // The frame lands in a new RGB888 picture, not in the ARGB32 one that was set before.
    QCOMPARE(view.image.format(), QImage::Format_RGB888);
    QVERIFY(sameAsFrame(view.image, frame, 13, 3));
    // The caller's picture was shared, not written to.
    QCOMPARE(picture.pixel(0, 0), QColor(Qt::green).rgba());
}

void tst_LmImageWidget::rawFrameBadArguments()
{
    CountingImageWidget view(nullptr);
    view.resize(100, 100);
    std::vector<uchar> frame = makeFrame(4, 4, 0);
    view.setImage(nullptr, 4, 4);
    view.setImage(frame.data(), 0, 4);
    view.setImage(frame.data(), 4, -1);
    // Null data, a zero width and a negative height are each ignored: no picture is made and no
    // fit runs.
    QVERIFY(view.image.isNull());
    QCOMPARE(view.fits, 0);
}

void tst_LmImageWidget::fileAndNullImage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(path));

    CountingImageWidget view(nullptr);
    view.resize(80, 80);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::black);
    view.setPalette(palette);
    view.setImage(path);
    QCOMPARE(view.image.size(), QSize(40, 20));
    QCOMPARE(view.fits, 1);
    // 40 by 20 at scale 2 is 80 by 40, placed (80 - 40) / 2 = 20 rows from the top.
    QCOMPARE(view.drawSize, QSize(80, 40));
    // The picture fills the middle band, rows 20 to 59.
    QImage shot = view.grab().toImage();
    QCOMPARE(shot.pixelColor(40, 40), QColor(Qt::yellow));
    QCOMPARE(shot.pixelColor(40, 10), QColor(Qt::black));
    // The first grab delivers the pending resize, which fits once more.
    const int fitted = view.fits;

    // A file that does not load leaves nothing to paint, not the last picture.
    view.setImage(dir.filePath(QStringLiteral("missing.png")));
    // The failed load clears the picture without calling setInitSize.
    QVERIFY(view.image.isNull());
    QCOMPARE(view.fits, fitted);
    shot = view.grab().toImage();
    QCOMPARE(shot.size(), QSize(80, 80));
    QCOMPARE(shot.pixelColor(40, 40), QColor(Qt::black));

    view.setImage(path);
    QImage none;
    view.setImage(none);
    QVERIFY(view.image.isNull());
    // Reloading the file fits once more; setting the null image adds no fit.
    QCOMPARE(view.fits, fitted + 1);
    shot = view.grab().toImage();
    // Black everywhere, including points that lay inside the old picture band, rows 20 to 59.
    for (const QPoint& p : {QPoint(40, 40), QPoint(1, 21), QPoint(78, 58)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::black));
}

void tst_LmImageWidget::paintsFittedPicture()
{
    LmImageWidget view(nullptr);
    view.resize(200, 100);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::black);
    view.setPalette(palette);
    // Left half red, right half blue; fitted 100 x 100 in the middle.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    view.setImage(picture);
    // The 2 by 2 picture is scaled by 50 to 100 by 100 and centred at (200 - 100) / 2 = 50.
    QCOMPARE(view.offsetX, 50.0);

    const QImage shot = view.grab().toImage();
    // Columns 50 to 99 show the left pixels and columns 100 to 149 the right ones; everything
    // outside them is background.
    QCOMPARE(shot.pixelColor(70, 50), QColor(255, 0, 0));
    QCOMPARE(shot.pixelColor(130, 50), QColor(0, 0, 255));
    QCOMPARE(shot.pixelColor(20, 50), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(180, 50), QColor(Qt::black));
}

QTEST_MAIN(tst_LmImageWidget)
#include "tst_lmimagewidget.moc"
