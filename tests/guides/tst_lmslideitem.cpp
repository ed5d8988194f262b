/*
 * Tests LmSlideItem, the card for one step. The card keeps its number and colour, has a fixed 260
 * x 325 size, and owns an SVG renderer for its picture. Painting draws the picture, a frame in the
 * step's colour with rounded corners, and a badge holding the number in white. initTestCase writes
 * one good picture and one cut-off SVG; each data row renders a card off-screen into a transparent
 * image and probes its pixels.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "guides/lmslideitem.h"
#include "slidetesthelpers.h"

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using SlideTest::near;

namespace {
// The step colour whose frame and badge pixels the checks look for.
const QColor kStep(5, 168, 87);

// Renders into a transparent image of the card's size, so anything the card leaves unpainted keeps
// alpha 0; the empty-card and corner checks rely on that.
QImage paint(LmSlideItem& item)
{
    QImage image(item.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    item.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts bright, nearly opaque pixels in r with both edges inclusive; for example, QRect(W - 30,
// 8, 20, 24) spans 480 pixels.
int whitePixelsIn(const QImage& image, const QRect& r)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 235 && c.green() > 235 && c.blue() > 235 && c.alpha() > 240;
        }
    }
    return count;
}
} // namespace

class tst_LmSlideItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void paintsPictureFrameAndBadge_data();
    void paintsPictureFrameAndBadge();

private:
    QTemporaryDir dir;
};

void tst_LmSlideItem::initTestCase()
{
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
    QVERIFY(dir.isValid());
    QVERIFY(SlideTest::writeStepPicture(dir.filePath(QStringLiteral("good.svg")), QColor(255, 0, 255)));
    QFile broken(dir.filePath(QStringLiteral("broken.svg")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The SVG is cut off mid-element, so the renderer cannot read it.
    broken.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
}

void tst_LmSlideItem::construction()
{
    const QString path = dir.filePath(QStringLiteral("good.svg"));
    LmSlideItem item(3, path, kStep, nullptr);
    QCOMPARE(item.number, 3);
    QCOMPARE(item.color, kStep);
    QCOMPARE(item.size(), QSize(260, 325));
    // Parented to the card, so the renderer is deleted along with it.
    QCOMPARE(item.renderer->parent(), &item);
    QVERIFY(item.renderer->isValid());
}

void tst_LmSlideItem::paintsPictureFrameAndBadge_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");

    QTest::newRow("picture") << "good.svg" << true;
    // An unreadable picture leaves the card empty; frame and badge still say which step it is.
    QTest::newRow("broken picture") << "broken.svg" << false;
    // A missing file must paint like a broken one: an empty middle, with the frame and badge still
    // drawn.
    QTest::newRow("missing picture") << "none.svg" << false;
}

void tst_LmSlideItem::paintsPictureFrameAndBadge()
{
    QFETCH(QString, file);
    QFETCH(bool, readable);

    LmSlideItem item(2, dir.filePath(file), kStep, nullptr);
    const QImage image = paint(item);
    const int W = image.width();
    const int H = image.height();

    const QColor middle = image.pixelColor(W / 2, H / 2);
    if (readable)
        QVERIFY(near(middle, QColor(255, 0, 255)));
    else
        QCOMPARE(middle.alpha(), 0);

    // Frame in the step's colour along the edges.
    QVERIFY(near(image.pixelColor(1, H / 2), kStep));
    QVERIFY(near(image.pixelColor(W / 2, H - 2), kStep));
    // The card's corners are rounded off.
    QCOMPARE(image.pixelColor(0, H - 1).alpha(), 0);
    QCOMPARE(image.pixelColor(W - 1, 0).alpha(), 0);

    // The badge: a square of the step's colour at the top right, its number in white.
    QVERIFY(near(image.pixelColor(W - 37, 37), kStep));
    // Just inside the card's right edge at the badge's height, so the badge reaches the frame.
    QVERIFY(near(image.pixelColor(W - 4, 37), kStep));
    // Just outside the badge to its lower left, which is not the step's colour.
    QVERIFY(!near(image.pixelColor(W - 44, 44), kStep));
    QVERIFY(whitePixelsIn(image, QRect(W - 30, 8, 20, 24)) > 15);
    // A strip left of the number must hold no white, so the number's white stays inside the badge.
    QCOMPARE(whitePixelsIn(image, QRect(W - 40, 0, 6, 40)), 0);
}

QTEST_MAIN(tst_LmSlideItem)
#include "tst_lmslideitem.moc"
