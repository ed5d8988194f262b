/*
 * Tests the thumbnail widget through its public members and its two static geometry helpers.
 * fittedRect places a picture inside an item without changing its shape, and croppedSource picks
 * the part of the picture that fills the item. Each paint test builds a fresh item, sets colours
 * and a picture, renders it offscreen into a transparent image and checks a few sample pixels
 * against colours with a tolerance, because scaled and antialiased edges blend. File-based tests
 * read one wide two-colour PNG that initTestCase writes into a temporary directory. initTestCase
 * also sets the global window ratio to 1 before any item is built.
 */
#include "core/globals.h"
#include "picture/lmthumbimage.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The three colours differ by far more than near()'s default tolerance in at least one channel, so
// a sample can only match one of them.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 200, 0);

// Left half red, right half blue.
QImage twoColours(const QSize& size)
{
    // RGB32 carries no alpha. Blue starts at x = width / 2, so a 1920-wide picture is red for x 0
    // to 959 and blue for x 960 to 1919, the split that paintsCroppedFromTopLeft relies on.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kRed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, kBlue.rgb());
    return image;
}

// Compares red, green and blue only, each within tol, and ignores alpha. Frame checks pass 60
// because a one-pixel line drawn on fractional coordinates blends with its neighbours.
bool near(const QColor& a, const QColor& b, int tol = 12)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
           && qAbs(a.blue() - b.blue()) <= tol;
}

QImage paint(LmThumbImage& item)
{
    // Starting from transparent premultiplied pixels means anything the item leaves unpainted
    // reads as transparent rather than as a colour under test. render() draws the widget and its
    // children without showing a window.
    QImage shot(item.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    item.render(&shot);
    return shot;
}

// The event is delivered straight to the widget's handler before this returns, so hover can be
// tested with no window shown and no pointer moving.
void enter(QWidget* w)
{
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

class tst_LmThumbImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void initialMembers();
    void fittedRect_data();
    void fittedRect();
    void croppedSource_data();
    void croppedSource();
    void emptySizesGiveNoRect_data();
    void emptySizesGiveNoRect();
    void paintsFittedWithHuggingFrame();
    void paintsCroppedFromTopLeft();
    void swatchFrameAlongEdge();
    void paintsSvg();
    void setImageSources();
    void unreadablePicture();
    void press_data();
    void press();
    void setSelected_data();
    void setSelected();
    void removeButtonOnHover_data();
    void removeButtonOnHover();

private:
    QTemporaryDir dir;
    QString widePicture;
};

void tst_LmThumbImage::initTestCase()
{
    // Set before any item is constructed, because this is a global that the other tests' items
    // share.
    g_windowRatio = 1.0f;
    QVERIFY(dir.isValid());
    widePicture = dir.filePath(QStringLiteral("wide.png"));
    // The .png suffix picks the format that save() writes.
    QVERIFY(twoColours(QSize(1920, 1080)).save(widePicture));
}

void tst_LmThumbImage::initialMembers()
{
    LmThumbImage item(nullptr);
    QCOMPARE(item.id, -1);
    QVERIFY(!item.removable);
    QVERIFY(!item.selectable);
    QVERIFY(!item.selected);
    QVERIFY(item.keepAspect);
    QCOMPARE(item.backgroundColor, QColor(Qt::transparent));
    QCOMPARE(item.frameColor, QColor(Qt::black));
    QCOMPARE(item.selectedFrameColor, QColor(Qt::black));
    QVERIFY(item.image.isNull());
    QVERIFY(!item.renderer);
    // The remove button exists from construction as the item's child and stays hidden until
    // hovered.
    QVERIFY(item.removeBtn);
    QCOMPARE(item.removeBtn->parent(), &item);
    QVERIFY(item.removeBtn->isHidden());
    QVERIFY(item.removeBtn->isFlat());
    QCOMPARE(item.removeBtn->size(), QSize(36, 36));
}

void tst_LmThumbImage::fittedRect_data()
{
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("expected");
    // Worked example: 45 / 1920 = 0.0234375, so the height is 1080 × 0.0234375 = 25.3125, centred
    // at (45 − 25.3125) / 2 = 9.84375.
    QTest::newRow("wide picture in a square") << QSizeF(45, 45) << QSizeF(1920, 1080)
                                              << QRectF(0, 9.84375, 45, 25.3125);
    QTest::newRow("tall picture in a square") << QSizeF(45, 45) << QSizeF(1080, 1920)
                                              << QRectF(9.84375, 0, 25.3125, 45);
    QTest::newRow("same shape") << QSizeF(160, 90) << QSizeF(1920, 1080)
                                << QRectF(0, 0, 160, 90);
    // Here the height limits the scale: 100 / 50 = 2 gives 100 × 100, centred at x = (200 − 100) /
    // 2 = 50.
    QTest::newRow("square in a wide item") << QSizeF(200, 100) << QSizeF(50, 50)
                                           << QRectF(50, 0, 100, 100);
    // Items that are not square: the drawn height follows the item's width.
    QTest::newRow("wide picture in a library tile") << QSizeF(200, 150) << QSizeF(1920, 1080)
                                                    << QRectF(0, 18.75, 200, 112.5);
    // 100 / 1920 gives a height of 1080 × 100 / 1920 = 56.25, centred at (200 − 56.25) / 2 =
    // 71.875.
    QTest::newRow("wide picture in a tall item") << QSizeF(100, 200) << QSizeF(1920, 1080)
                                                 << QRectF(0, 71.875, 100, 56.25);
}

void tst_LmThumbImage::fittedRect()
{
    QFETCH(QSizeF, item);
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, expected);
    QCOMPARE(LmThumbImage::fittedRect(item, picture), expected);
}

void tst_LmThumbImage::croppedSource_data()
{
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("expected");
    // The largest part of the picture that has the item's shape, anchored at the top-left corner
    // rather than centred: a square item on 1920 × 1080 takes the left 1080 × 1080.
    QTest::newRow("wide picture: left square") << QSizeF(45, 45) << QSizeF(1920, 1080)
                                               << QRectF(0, 0, 1080, 1080);
    QTest::newRow("tall picture: top square") << QSizeF(45, 45) << QSizeF(1080, 1920)
                                              << QRectF(0, 0, 1080, 1080);
    QTest::newRow("same shape: whole") << QSizeF(160, 90) << QSizeF(1920, 1080)
                                       << QRectF(0, 0, 1920, 1080);
    // A 2:1 item on a 50 × 50 picture keeps the full width of 50 and takes half of it, 25, as the
    // height, from the top.
    QTest::newRow("square in a wide item: top part") << QSizeF(200, 100) << QSizeF(50, 50)
                                                     << QRectF(0, 0, 50, 25);
}

void tst_LmThumbImage::croppedSource()
{
    QFETCH(QSizeF, item);
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, expected);
    QCOMPARE(LmThumbImage::croppedSource(item, picture), expected);
}

void tst_LmThumbImage::emptySizesGiveNoRect_data()
{
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QSizeF>("picture");
    // A zero width or height on either side makes both helpers return a null rectangle, which
    // callers can test with isNull().
    QTest::newRow("zero-sized item") << QSizeF(0, 0) << QSizeF(1920, 1080);
    QTest::newRow("item without height") << QSizeF(45, 0) << QSizeF(1920, 1080);
    QTest::newRow("item without width") << QSizeF(0, 45) << QSizeF(1920, 1080);
    QTest::newRow("null picture") << QSizeF(45, 45) << QSizeF(0, 0);
    QTest::newRow("picture without height") << QSizeF(45, 45) << QSizeF(10, 0);
}

void tst_LmThumbImage::emptySizesGiveNoRect()
{
    QFETCH(QSizeF, item);
    QFETCH(QSizeF, picture);
    QVERIFY(LmThumbImage::fittedRect(item, picture).isNull());
    QVERIFY(LmThumbImage::croppedSource(item, picture).isNull());
}

void tst_LmThumbImage::paintsFittedWithHuggingFrame()
{
    LmThumbImage item(nullptr);
    item.resize(90, 90);
    item.backgroundColor = kGreen;
    item.frameColor = Qt::white;
    item.setImage(widePicture, false, false);
    const QImage shot = paint(item);
    // Drawn 90 x 50.625 from y = 19.6875: background above and below, both halves inside.
    QVERIFY(near(shot.pixelColor(45, 5), kGreen));
    // Fitted height 90 × 1080 / 1920 = 50.625 spans y 19.6875 to 70.3125, so y 5 and y 85 lie in
    // the background.
    QVERIFY(near(shot.pixelColor(45, 85), kGreen));
    QVERIFY(near(shot.pixelColor(20, 45), kRed));
    QVERIFY(near(shot.pixelColor(70, 45), kBlue));
    // The frame runs along the drawn picture, not along the item.
    QVERIFY(near(shot.pixelColor(45, 20), Qt::white, 60));
    // The item's top edge lies about 19 pixels above the drawn picture, so it must show only
    // background.
    QVERIFY(near(shot.pixelColor(45, 0), kGreen));
}

void tst_LmThumbImage::paintsCroppedFromTopLeft()
{
    LmThumbImage item(nullptr);
    item.resize(45, 45);
    // With keepAspect off, the item draws croppedSource's part stretched over the whole item
    // instead of fitting the whole picture.
    item.keepAspect = false;
    item.setImage(widePicture, false, false);
    const QImage shot = paint(item);
    // The left 1080 square: red up to 960 of 1080, that is x < 40 of 45, then blue.
    QVERIFY(near(shot.pixelColor(5, 22), kRed));
    QVERIFY(near(shot.pixelColor(30, 22), kRed));
    QVERIFY(near(shot.pixelColor(42, 22), kBlue));
    QVERIFY(near(shot.pixelColor(22, 2), kRed));
}

void tst_LmThumbImage::swatchFrameAlongEdge()
{
    LmThumbImage item(nullptr);
    item.resize(36, 36);
    item.backgroundColor = kRed;
    item.frameColor = Qt::white;
    item.selectedFrameColor = Qt::black;
    // With no image set, only the background and a frame along the item's edge are drawn.
    // selectable is needed because setSelected ignores non-selectable items, as setSelected_data
    // shows.
    item.selectable = true;
    QImage shot = paint(item);
    QVERIFY(near(shot.pixelColor(18, 18), kRed));
    QVERIFY(near(shot.pixelColor(0, 18), Qt::white, 60));
    QVERIFY(near(shot.pixelColor(18, 35), Qt::white, 60));

    item.setSelected(true);
    shot = paint(item);
    QVERIFY(near(shot.pixelColor(18, 18), kRed));
    QVERIFY(near(shot.pixelColor(0, 18), Qt::black, 60));
    QVERIFY(near(shot.pixelColor(35, 18), Qt::black, 60));
}

void tst_LmThumbImage::paintsSvg()
{
    const QString path = dir.filePath(QStringLiteral("half.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A 20 × 10 drawing whose left half is blue. Stretched over a 40 × 40 item, x below 20 is blue
    // and the rest is background.
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
               "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    file.close();

    LmThumbImage item(nullptr);
    item.resize(40, 40);
    item.backgroundColor = kGreen;
    item.image = twoColours(QSize(4, 4));
    // The third argument loads the file as SVG into a renderer that the item parents, and paint
    // draws that renderer instead of the raster image.
    item.setImage(path, false, true);
    QVERIFY(item.renderer);
    QCOMPARE(item.renderer->parent(), &item);
    QVERIFY(!item.image.isNull()); // nothing else changes
    const QImage shot = paint(item);
    // Stretched over the whole item, drawn instead of the picture.
    QVERIFY(near(shot.pixelColor(10, 20), kBlue));
    QVERIFY(near(shot.pixelColor(30, 20), kGreen));
}

void tst_LmThumbImage::setImageSources()
{
    LmThumbImage item(nullptr);
    item.setImage(widePicture, false, false);
    QCOMPARE(item.image.size(), QSize(1920, 1080));
    // Without an Exif thumbnail the thumbnail is the picture scaled to 216 wide.
    item.setImage(widePicture, true, false);
    // 1080 × 216 / 1920 = 121.5, and the expected height is 121.
    QCOMPARE(item.image.size(), QSize(216, 121));

    // The format comes from the contents, not the suffix.
    const QString misnamed = dir.filePath(QStringLiteral("misnamed.jpg"));
    // The copy keeps the PNG bytes under a .jpg name, so only reading by content gives the full
    // size.
    QVERIFY(QFile::copy(widePicture, misnamed));
    item.setImage(misnamed, false, false);
    QCOMPARE(item.image.size(), QSize(1920, 1080));
}

void tst_LmThumbImage::unreadablePicture()
{
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile source(widePicture);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray half = source.read(source.size() / 2);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the first 40 bytes are written, so the file starts like a PNG but cannot be decoded,
    // and the image stays null.
    file.write(half.left(40));
    file.close();

    LmThumbImage item(nullptr);
    item.resize(20, 20);
    item.backgroundColor = kGreen;
    item.setImage(broken, false, false);
    QVERIFY(item.image.isNull());
    // A missing file on the thumbnail path also leaves a null image rather than failing in another
    // way.
    item.setImage(dir.filePath(QStringLiteral("missing.png")), true, false);
    QVERIFY(item.image.isNull());
    // With no picture and no renderer, only the background colour is painted.
    const QImage shot = paint(item);
    QVERIFY(near(shot.pixelColor(10, 10), kGreen));
}

void tst_LmThumbImage::press_data()
{
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("selectedBefore");
    QTest::addColumn<bool>("selectedAfter");
    QTest::newRow("selectable, not selected") << true << false << true;
    // A press never turns off a selection that is already on.
    QTest::newRow("selectable, already selected") << true << true << true;
    QTest::newRow("not selectable") << false << false << false;
}

void tst_LmThumbImage::press()
{
    QFETCH(bool, selectable);
    QFETCH(bool, selectedBefore);
    QFETCH(bool, selectedAfter);
    LmThumbImage item(nullptr);
    item.resize(36, 36);
    item.selectable = selectable;
    item.selected = selectedBefore;
    // Starts at the opposite of the expected value, so the check below passes only if the slot ran
    // and read the item.
    bool selectedInSlot = !selectedAfter;
    // The lambda reads item.selected while the signal is emitted, which shows whether selection
    // changed before or after emission.
    connect(&item, &LmThumbImage::imageClicked, this, [&] { selectedInSlot = item.selected; });
    QSignalSpy clicked(&item, &LmThumbImage::imageClicked);
    // A press alone, with no release, must emit imageClicked.
    QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(item.selected, selectedAfter);
    // The owner's slot already sees the new selection.
    QCOMPARE(selectedInSlot, selectedAfter);
}

void tst_LmThumbImage::setSelected_data()
{
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("expected");
    QTest::newRow("selectable on") << true << true << true;
    QTest::newRow("selectable off") << true << false << false;
    // A non-selectable item ignores setSelected(true). For selectable rows, toggling back checks
    // both directions.
    QTest::newRow("not selectable on") << false << true << false;
}

void tst_LmThumbImage::setSelected()
{
    QFETCH(bool, selectable);
    QFETCH(bool, on);
    QFETCH(bool, expected);
    LmThumbImage item(nullptr);
    item.selectable = selectable;
    item.setSelected(on);
    QCOMPARE(item.selected, expected);
    if (selectable) {
        item.setSelected(!on);
        QCOMPARE(item.selected, !on);
    }
}

void tst_LmThumbImage::removeButtonOnHover_data()
{
    QTest::addColumn<bool>("removable");
    QTest::newRow("removable") << true;
    QTest::newRow("not removable") << false;
}

void tst_LmThumbImage::removeButtonOnHover()
{
    QFETCH(bool, removable);
    LmThumbImage item(nullptr);
    item.resize(120, 120);
    item.removable = removable;
    QSignalSpy removed(&item, &LmThumbImage::imageRemoved);
    QVERIFY(item.removeBtn->isHidden());
    enter(&item);
    QCOMPARE(item.removeBtn->isHidden(), !removable);
    leave(&item);
    QVERIFY(item.removeBtn->isHidden());

    // click() works on a hidden button, and the count is 1 in both rows: removable only governs
    // visibility on hover, not the signal.
    item.removeBtn->click();
    QCOMPARE(removed.count(), 1);
}

QTEST_MAIN(tst_LmThumbImage)
#include "tst_lmthumbimage.moc"
