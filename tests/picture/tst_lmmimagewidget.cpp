/*
 * Drives LmMImageWidget through Qt Test. It covers the measure canvas child that fills the widget,
 * the aspect-keeping fit shared with the LmMeasureBuffer singleton, the copying of raw RGB frames,
 * saving the current picture, and how kept frames reach the screen. Each test builds its own view,
 * often shows it and waits for exposure, feeds pictures through setImage or setFrame, and then
 * reads the public members image, offsetX, offsetY and drawSize. Pixel checks rebuild the expected
 * result by drawing the same picture with QPainter. The Backdrop parent records the region it is
 * asked to repaint, so a test can tell what was painted beneath the picture.
 */
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "picture/lmmimagewidget.h"
#include "tests/testtime.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {
// Exactly width * height * 3 bytes, so a read past the frame shows under ASan.
std::vector<uchar> makeFrame(int width, int height, int seed)
{
    // The size is computed in size_t from the first factor, so large frames cannot overflow int,
    // and the vector holds three tightly packed bytes per pixel with no row padding.
    std::vector<uchar> frame(size_t(width) * height * 3);
    // Bytes step by 13, are shifted by the seed and wrap below 253, so two seeds give different
    // frames: at seed 1, byte 0 is 1 and byte 1 is 14.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uchar((i * 13 + size_t(seed)) % 253);
    return frame;
}

// A parent that paints a pattern in which every pixel differs from its neighbours, and
// notes what it was asked to paint.
class Backdrop : public QWidget
{
public:
    // Union of every region this widget was asked to paint since a test last cleared it;
    // paintEvent only ever adds to it.
    QRegion painted;

    static void paintPattern(QPainter& p, const QRect& r)
    {
        // Built once on first use and reused by every paint and by the expected image in
        // onlyTheMarginsBeneath, so both sides see the same pixels; 1600x1200 covers the 1280x960
        // window used there.
        static const QImage pattern = [] {
            QImage made(1600, 1200, QImage::Format_RGB32);
            quint32 v = 99;
            for (int y = 0; y < made.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(made.scanLine(y));
                for (int x = 0; x < made.width(); ++x) {
                    // Each pixel takes the next value of a running multiply-add sequence, so
                    // neighbouring pixels differ and any shift or smoothing of the backdrop
                    // changes the compared pixels.
                    v = v * 1103515245u + 12345u;
                    // The top byte is forced to 0xff so every pixel is opaque, and the colour
                    // comes from the value shifted down by 8.
                    line[x] = 0xff000000u | (v >> 8);
                }
            }
            return made;
        }();
        // Source and target share the same rectangle, so the widget's pixel (x, y) is always
        // pattern pixel (x, y), whatever part is painted.
        p.drawImage(r.topLeft(), pattern, r);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The painter is clipped to the event's region, so painting the full rect below still
        // changes only what was asked, and that region is what gets recorded.
        painted += event->region();
        QPainter p(this);
        paintPattern(p, rect());
    }
};

QImage surfaceOf(QWidget& window)
{
    // Reads pixels back from the screen the window lies on, through its native id, so the result
    // is the composed window surface rather than a single widget's own grab.
    return window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
}
} // namespace

class tst_LmMImageWidget : public QObject
{
    Q_OBJECT
private slots:
    void canvasCoversPicture();
    void fitReachesCanvasAndBuffer_data();
    void fitReachesCanvasAndBuffer();
    void framesKeepEveryPixel_data();
    void framesKeepEveryPixel();
    void framesRefitOnlyOnNewSize();
    void saveCurrentImage();
    void framesShowAsTheToolkitDrawsThem_data();
    void framesShowAsTheToolkitDrawsThem();
    void onlyTheMarginsBeneath_data();
    void onlyTheMarginsBeneath();
};

void tst_LmMImageWidget::canvasCoversPicture()
{
    // Shown and exposed first, so the child's geometry reflects the widget's real size.
    LmMImageWidget view(nullptr);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.measureWidget);
    QCOMPARE(view.measureWidget->parentWidget(), &view);
    // The canvas must fill the whole widget, here 400x300 at its origin.
    QCOMPARE(view.measureWidget->geometry(), view.rect());
}

void tst_LmMImageWidget::fitReachesCanvasAndBuffer_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("rect");
    // Wide: 400/800 limits the fit to 0.5, giving a 400x200 picture centred with (400 - 200) / 2 =
    // 100 above it. Tall: 400/100 and 200/200 leave 1.0, and the 100-wide picture sits at (400 -
    // 100) / 2 = 150.
    QTest::newRow("wide") << QSize(800, 400) << QSize(400, 400) << 0.5 << QRectF(0, 100, 400, 200);
    QTest::newRow("tall") << QSize(100, 200) << QSize(400, 200) << 1.0 << QRectF(150, 0, 100, 200);
}

void tst_LmMImageWidget::fitReachesCanvasAndBuffer()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, widget);
    QFETCH(double, scale);
    QFETCH(QRectF, rect);

    LmMImageWidget view(nullptr);
    view.resize(widget);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::green);
    view.setImage(image);
    QCOMPARE(view.measureWidget->scale(), scale);
    QCOMPARE(view.measureWidget->displayRect(), rect);
    // The measure buffer is one process-wide instance, so its picture size and screen2img reflect
    // whichever view set a picture last.
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    QCOMPARE(buffer.imgW, picture.width());
    QCOMPARE(buffer.imgH, picture.height());
    QCOMPARE(buffer.screen2img, scale);

    // A resize refits, and the canvas follows.
    view.resize(widget * 2);
    // Doubling the widget doubles the fit in both rows: 800x800 gives 1.0 for the wide picture,
    // and 800x400 gives 2.0 for the tall one.
    QCOMPARE(view.measureWidget->scale(), scale * 2);
    QCOMPARE(LmMeasureBuffer::instance().screen2img, scale * 2);
}

void tst_LmMImageWidget::framesKeepEveryPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Seven pixels of three bytes make 21-byte source rows, while a QImage row is padded to a
    // multiple of four bytes, so a copy that ignored the stride would shift every row after the
    // first.
    QTest::newRow("odd width") << 7 << 3;
    QTest::newRow("camera") << 640 << 480;
}

void tst_LmMImageWidget::framesKeepEveryPixel()
{
    QFETCH(int, width);
    QFETCH(int, height);
    LmMImageWidget view(nullptr);
    view.resize(320, 240);
    // A picture of another kind first: the frame must not be written into it.
    QImage opened(5, 5, QImage::Format_RGB888);
    opened.fill(Qt::red);
    view.setImage(opened);
    // Two seeds in turn check that a second frame of the same size replaces every pixel of the
    // first.
    for (int seed : {1, 2}) {
        std::vector<uchar> frame = makeFrame(width, height, seed);
        view.setImage(frame.data(), width, height);
        QCOMPARE(view.image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Offset of the pixel in the tightly packed source frame, three bytes per pixel in
                // red, green, blue order.
                const size_t at = (size_t(y) * width + x) * 3;
                QCOMPARE(view.image.pixel(x, y), qRgb(frame[at], frame[at + 1], frame[at + 2]));
            }
    }
    // Nothing to copy leaves the picture alone.
    const QImage before = view.image;
    // A null pointer and a zero width are each expected to return without touching the stored
    // picture.
    view.setImage(nullptr, width, height);
    view.setImage(makeFrame(1, 1, 0).data(), 0, 1);
    QCOMPARE(view.image, before);
}

// The buffer is shared with every canvas: a frame of the same size leaves what it holds.
void tst_LmMImageWidget::framesRefitOnlyOnNewSize()
{
    LmMImageWidget view(nullptr);
    view.resize(400, 400);
    QImage wide(800, 400, QImage::Format_RGB888);
    wide.fill(Qt::green);
    view.setFrame(wide);
    // The 800x400 frame in the 400x400 view fits at 400/800 = 0.5.
    QCOMPARE(view.measureWidget->scale(), 0.5);
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    QCOMPARE(buffer.imgW, 800);

    // Sentinel values planted in the shared buffer and canvas: if the next same-size frame
    // refitted, imgW would become 800 again and scale 0.5.
    buffer.imgW = 1;
    view.measureWidget->setPictureGeometry(9, view.measureWidget->displayRect());
    QImage next(wide.size(), QImage::Format_RGB888);
    next.fill(Qt::blue);
    view.setFrame(next);
    // The pixels still change, even though the geometry is left as planted.
    QCOMPARE(view.image.pixel(0, 0), QColor(Qt::blue).rgb());
    QCOMPARE(buffer.imgW, 1);
    QCOMPARE(view.measureWidget->scale(), 9.0);

    QImage tall(100, 200, QImage::Format_RGB888);
    tall.fill(Qt::red);
    view.setFrame(tall);
    QCOMPARE(buffer.imgW, 100);
    QCOMPARE(buffer.imgH, 200);
    // A new size refits: 100x200 in 400x400 gives min(4, 2) = 2, a 200x400 picture centred at x =
    // (400 - 200) / 2 = 100.
    QCOMPARE(view.measureWidget->scale(), 2.0);
    QCOMPARE(view.measureWidget->displayRect(), QRectF(100, 0, 200, 400));
}

void tst_LmMImageWidget::saveCurrentImage()
{
    QTemporaryDir dir;
    LmMImageWidget view(nullptr);
    QVERIFY(!view.saveCurrentImage(dir.filePath(QStringLiteral("none.png")))); // no picture yet
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    view.setImage(image);
    // An empty path is refused even with a picture present.
    QVERIFY(!view.saveCurrentImage(QString()));
    const QString path = dir.filePath(QStringLiteral("shown.png"));
    QVERIFY(view.saveCurrentImage(path));
    // The PNG may load in another format, so it is converted before being compared pixel for pixel
    // with the source.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), image);
}

void tst_LmMImageWidget::framesShowAsTheToolkitDrawsThem_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("widget");
    // Rows cover shrinking a large frame, sizes that do not divide evenly, and enlarging a small
    // frame.
    QTest::newRow("5 MP") << QSize(2592, 1944) << QSize(1220, 885);
    QTest::newRow("odd sizes") << QSize(1366, 771) << QSize(777, 555);
    QTest::newRow("magnified") << QSize(95, 61) << QSize(640, 400);
}

// A kept frame paints the pixels that the toolkit's unsmoothed drawing of its 32-bit
// form gives, and burns, saves and prints as that 32-bit form.
void tst_LmMImageWidget::framesShowAsTheToolkitDrawsThem()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, widget);
    std::vector<uchar> bytes = makeFrame(frame.width(), frame.height(), 7);
    // The QImage wraps the vector's bytes without copying them, which lets the check below compare
    // data pointers.
    const QImage picture(bytes.data(), frame.width(), frame.height(), frame.width() * 3, QImage::Format_RGB888);
    QWidget window;
    // The window is larger than the view and the view sits at (17, 11), so the surface check below
    // must translate by the view's position.
    window.resize(widget + QSize(40, 30));
    LmMImageWidget view(&window);
    view.setGeometry(QRect(QPoint(17, 11), widget));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view.setFrame(picture);
    QCOMPARE(view.image.constBits(), picture.constBits()); // kept, not copied

    const QImage wide = picture.convertToFormat(QImage::Format_RGB32);
    // fullImage is expected to hand out the RGB32 conversion of the kept RGB888 frame.
    QCOMPARE(view.fullImage(), wide);
    QImage expected(widget, QImage::Format_RGB32);
    // A black background and the same fit rectangle drawn with antialiasing on mirror the widget's
    // own paint for the pixels compared.
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QRectF(view.offsetX, view.offsetY, view.drawSize.width(), view.drawSize.height()), wide,
                    QRectF(0, 0, wide.width(), wide.height()));
    }
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The rectangle starts at the rounded-up offset and is one pixel short on each side, so edge
    // pixels only partly covered by a fractional offset are left out of the comparison.
    const QRect inside = QRect(qCeil(view.offsetX), qCeil(view.offsetY), view.drawSize.width() - 1,
                               view.drawSize.height() - 1);
    QCOMPARE(shown.copy(inside), expected.copy(inside));
    // The same on the window's own surface, where the widget sits at an offset.
    view.repaint();
    const QImage surface = window.windowHandle()->screen()->grabWindow(window.winId()).toImage()
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(surface.copy(inside.translated(view.pos())), expected.copy(inside));
    // A new frame in the same buffer shows at the next paint.
    std::vector<uchar> next = makeFrame(frame.width(), frame.height(), 8);
    // grab repaints the view, so the result must differ from the first frame inside the compared
    // area.
    view.setImage(next.data(), frame.width(), frame.height());
    const QImage again = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(again.copy(inside) != shown.copy(inside));
}

void tst_LmMImageWidget::onlyTheMarginsBeneath_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("opaque");
    // Two camera-sized RGB888 frames, an odd-sized opaque 32-bit picture and a translucent one.
    QTest::newRow("5 MP frame") << QSize(2592, 1944) << int(QImage::Format_RGB888) << true;
    QTest::newRow("full HD frame") << QSize(1920, 1080) << int(QImage::Format_RGB888) << true;
    QTest::newRow("odd 32-bit picture") << QSize(1367, 771) << int(QImage::Format_RGB32) << true;
    QTest::newRow("translucent picture") << QSize(640, 480) << int(QImage::Format_ARGB32) << false;
}

// Beneath an opaque picture the widgets below paint only the margins around it, and the
// window shows what it showed when they painted everything: frame after frame, also when
// a frame is only scheduled for painting. Beneath a translucent one they paint it all.
void tst_LmMImageWidget::onlyTheMarginsBeneath()
{
    QFETCH(QSize, picture);
    QFETCH(int, format);
    QFETCH(bool, opaque);
    const auto pictureOf = [&](int seed) {
        QImage made(picture, QImage::Format_ARGB32);
        for (int y = 0; y < made.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(made.scanLine(y));
            // Alpha is 255 in opaque rows; otherwise it runs (x + y) & 255, so many pixels let the
            // backdrop show through.
            for (int x = 0; x < made.width(); ++x)
                line[x] = qRgba((x * 7 + seed) & 255, (y * 5 + x) & 255, (x ^ y) & 255, opaque ? 255 : (x + y) & 255);
        }
        return made.convertToFormat(QImage::Format(format));
    };
    Backdrop window;
    window.resize(1280, 960);
    LmMImageWidget view(&window);
    view.setGeometry(QRect(QPoint(17, 11), QSize(1220, 885)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int seed = 0; seed < 2; ++seed) {
        const QImage shown = pictureOf(seed);
        // Cleared before each frame, so painted holds only what this frame's paint asked of the
        // backdrop.
        window.painted = QRegion();
        view.setFrame(shown);
        // The first frame is painted at once; the second is left to the event loop, which must
        // spare the picture's area just the same.
        if (seed == 0)
            view.repaint();
        else
            QTRY_VERIFY_WITH_TIMEOUT(!window.painted.isEmpty(), LmTestTime::ms(5000)); // painted when the loop gets to it
        const QRectF target(view.offsetX, view.offsetY, view.drawSize.width(), view.drawSize.height());
        // The pixels the picture paints, each in full.
        QImage coverage(view.size(), QImage::Format_ARGB32);
        coverage.fill(Qt::transparent);
        {
            QPainter p(&coverage);
            p.drawImage(target, QImage(picture, QImage::Format_RGB32), QRectF(QPoint(0, 0), picture));
        }
        QRect drawn;
        for (int y = 0; y < coverage.height(); ++y) {
            for (int x = 0; x < coverage.width(); ++x) {
                // QRect's union is the bounding rectangle, so drawn becomes the smallest rectangle
                // holding every fully covered pixel.
                if (qAlpha(coverage.pixel(x, y)) == 255)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        // Moved into window coordinates, like painted and the view's geometry.
        drawn.translate(view.pos());
        const QRegion margins = QRegion(view.geometry()) - drawn;
        // Every margin pixel must have been asked of the backdrop.
        QVERIFY((margins - window.painted).isEmpty());
        // With an opaque picture, nothing beneath it is asked of the backdrop; with a translucent
        // one, some of it must be.
        QCOMPARE((window.painted & drawn).isEmpty(), opaque);

        QImage expected(window.size(), surfaceOf(window).format());
        {
            QPainter p(&expected);
            Backdrop::paintPattern(p, expected.rect());
            p.translate(view.pos());
            p.setRenderHint(QPainter::Antialiasing);
            // RGB888 pictures are expected to be drawn from their RGB32 form, the other formats as
            // they are.
            const QImage drawnForm = format == QImage::Format_RGB888 ? shown.convertToFormat(QImage::Format_RGB32) : shown;
            p.drawImage(target, drawnForm, QRectF(drawnForm.rect()));
        }
        // Only the view's area is compared, and it must match the backdrop with the picture drawn
        // over it.
        QCOMPARE(surfaceOf(window).copy(view.geometry()), expected.copy(view.geometry()));
    }
}

QTEST_MAIN(tst_LmMImageWidget)
#include "tst_lmmimagewidget.moc"
