/*
 * Tests the tile that stacks a thumbnail widget over a caption label. It checks how the
 * constructor lays the two out and sizes the caption from the global window ratio. It also checks
 * that the tile relays its children's press, remove and rename signals as its own, and how it
 * paints. Layout and hover tests show the tile and wait until it is exposed, so geometry has
 * settled. Paint tests render widgets offscreen onto white and compare pixels, sometimes against
 * text drawn alone with the caption's font. Fonts are loaded once in initTestCase, before any
 * caption is built or measured.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "picture/lmthumbimage.h"
#include "picture/lmthumbitem.h"
#include "picture/lmthumblabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_LmThumbItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void relays();
    void removeOnHover();
    void waitingTileHasTheFilledFrame_data();
    void waitingTileHasTheFilledFrame();
    void longCaptionEndsInEllipsis();
};

void tst_LmThumbItem::initTestCase()
{
    LmFont::instance().initFonts();
}

void tst_LmThumbItem::construction_data()
{
    QTest::addColumn<bool>("showCaption");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<int>("captionHeight");
    QTest::newRow("caption, factor 1") << true << 1.0f << 45;
    // A ratio of 2/3 turns the caption height of 45 into 30.
    QTest::newRow("caption, factor 2/3") << true << 2.0f / 3.0f << 30;
    // A hidden caption still keeps its fixed height of 45.
    QTest::newRow("no caption") << false << 1.0f << 45;
}

void tst_LmThumbItem::construction()
{
    QFETCH(bool, showCaption);
    QFETCH(float, ratio);
    QFETCH(int, captionHeight);
    g_windowRatio = ratio;
    LmThumbItem item(showCaption, nullptr);
    // The ratio is restored before any check, so the caption height the checks see must be fixed
    // at construction.
    g_windowRatio = 1.0f;
    QCOMPARE(item.thumbImage->parent(), &item);
    QCOMPARE(item.thumbLabel->parent(), &item);
    QCOMPARE(item.thumbLabel->isHidden(), !showCaption);
    QCOMPARE(item.thumbLabel->minimumHeight(), captionHeight);
    QCOMPARE(item.thumbLabel->maximumHeight(), captionHeight);

    item.resize(200, 245);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    // Picture over caption, no gaps.
    if (showCaption) {
        // The picture takes whatever the caption leaves: 245 − 45 = 200 at ratio 1.
        QCOMPARE(item.thumbImage->geometry(), QRect(0, 0, 200, 245 - captionHeight));
        QCOMPARE(item.thumbLabel->geometry(), QRect(0, 245 - captionHeight, 200, captionHeight));
    } else {
        QCOMPARE(item.thumbImage->geometry(), QRect(0, 0, 200, 245));
    }
}

void tst_LmThumbItem::relays()
{
    LmThumbItem item(true, nullptr);
    QSignalSpy clicked(&item, &LmThumbItem::itemImageClicked);
    QSignalSpy removed(&item, &LmThumbItem::itemImageRemoved);
    QSignalSpy renamed(&item, &LmThumbItem::itemTextChanged);

    item.resize(200, 245);
    // A press on the child widget reaches the tile's own clicked signal and nothing else.
    QTest::mousePress(item.thumbImage, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(removed.count(), 0);

    // Clicking the remove button relays even though it is hidden and removable is off.
    item.thumbImage->removeBtn->click();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(clicked.count(), 1);

    // editable must be set before setEditState for the line edit to open.
    item.thumbLabel->editable = true;
    item.thumbLabel->label->setText(QStringLiteral("IMG_1"));
    item.thumbLabel->setEditState(true);
    item.thumbLabel->lineEdit->setText(QStringLiteral("Onion"));
    // Return commits the edit, and the signal carries the new text, not the label's old one.
    QTest::keyClick(item.thumbLabel->lineEdit, Qt::Key_Return);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("Onion"));
}

void tst_LmThumbItem::removeOnHover()
{
    g_windowRatio = 1.0f;
    LmThumbItem item(false, nullptr);
    item.thumbImage->removable = true;
    item.resize(200, 200);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QEvent enter(QEvent::Enter);
    // Sent to the child widget, because the child owns the remove button and its hover handling.
    QApplication::sendEvent(item.thumbImage, &enter);
    QVERIFY(item.thumbImage->removeBtn->isVisible());
    // In the top-right corner, 8 in from both edges.
    QCOMPARE(item.thumbImage->removeBtn->geometry(), QRect(200 - 8 - 36, 8, 36, 36));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(item.thumbImage, &leave);
    QVERIFY(!item.thumbImage->removeBtn->isVisible());
}

namespace {

QImage shot(QWidget& w)
{
    QImage out(w.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    w.render(&out);
    return out;
}

// The smallest rectangle holding every dark pixel.
QRect inkBox(const QImage& image)
{
    // A null QRect united with a one-pixel rect yields that rect, so the box grows from nothing.
    // An image with no dark pixel returns a null rect.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

void tst_LmThumbItem::waitingTileHasTheFilledFrame_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("4:3 camera") << QSize(640, 480);
    QTest::newRow("16:9") << QSize(1920, 1080);
    QTest::newRow("portrait") << QSize(1944, 2592);
    QTest::newRow("square") << QSize(500, 500);
}

// A tile of the library's size, first waiting for its picture, then showing it: only
// the picture's own pixels change, the frame stays along the tile's edge.
void tst_LmThumbItem::waitingTileHasTheFilledFrame()
{
    QFETCH(QSize, picture);
    g_windowRatio = 1.0f;
    LmThumbItem item(true, nullptr);
    item.thumbLabel->label->setText(QStringLiteral("IMG_1"));
    item.resize(367, 251);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    LmThumbImage* tile = item.thumbImage;
    // The tile as drawn with no image set.
    const QImage waiting = shot(*tile);

    QImage green(picture, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    tile->image = green;
    const QImage filled = shot(*tile);

    const QRectF target = LmThumbImage::fittedRect(QSizeF(tile->size()), QSizeF(picture));
    // Shrunk by one pixel so the sample avoids the blended edge of the scaled picture.
    const QRect inside = target.toAlignedRect().adjusted(1, 1, -1, -1);
    QVERIFY(!inside.isEmpty());
    QCOMPARE(filled.pixelColor(inside.center()), QColor(0, 200, 0));
    // Grown by one pixel so blended edge pixels may differ. Any change outside this box means the
    // frame or background moved.
    const QRect picturePixels = target.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = 0; y < filled.height(); ++y) {
        for (int x = 0; x < filled.width(); ++x) {
            if (!picturePixels.contains(x, y) && filled.pixel(x, y) != waiting.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("the frame moved at %1, %2").arg(x).arg(y)));
        }
    }
    // The frame itself, in the middle of the left and right edges and of the top.
    const int midY = tile->height() / 2;
    // Checked on the waiting shot, which the loop above proved equal to the filled one outside the
    // picture.
    for (const QPoint& p : {QPoint(0, midY), QPoint(tile->width() - 1, midY), QPoint(tile->width() / 2, 0)})
        QVERIFY2(qGray(waiting.pixel(p)) < 160, qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
}

// A name too long for the tile shows its start and ends in an ellipsis; the whole name
// stays the caption's text, for renaming.
void tst_LmThumbItem::longCaptionEndsInEllipsis()
{
    g_windowRatio = 1.0f;
    const QString name = QStringLiteral("Pond water drop from the school garden, second try, seen at 40 times");
    LmThumbItem item(true, nullptr);
    item.thumbLabel->label->setText(name);
    item.resize(240, 245);
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QLabel* caption = item.thumbLabel->label;
    QCOMPARE(caption->text(), name);
    // right() is the last column inside, so it must be below the tile's width for the caption to
    // fit.
    QVERIFY2(caption->geometry().right() < item.width(), "the caption is wider than its tile");
    QVERIFY(caption->x() >= 0);

    // Where the ink is: it starts inside the caption's left edge and stops inside its right.
    const QImage ink = shot(*caption);
    const QRect box = inkBox(ink);
    QVERIFY2(box.left() > 0 && box.right() < ink.width() - 1,
             qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(box.left()).arg(box.right()).arg(ink.width())));
    // Ink over more than three quarters of the width means the text was elided to fill the space,
    // not cut short.
    QVERIFY2(box.width() > ink.width() * 3 / 4, "the caption does not use the width it has");

    // What it shows: the start of the name and the ellipsis, as wide as fits.
    const QFontMetrics metrics(caption->font());
    // contentsRect excludes the label's margins, so this is the width the text actually has.
    const QString shown = metrics.elidedText(name, Qt::ElideRight, caption->contentsRect().width());
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(shown.startsWith(QStringLiteral("Pond water")));
    QImage expected(caption->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(caption->font());
        painter.setPen(Qt::black);
        // Drawing centred here, and matching within a pixel below, checks that the label centres
        // the elided text the same way.
        painter.drawText(caption->contentsRect(), Qt::AlignCenter, shown);
    }
    const QRect wanted = inkBox(expected);
    // Each ink edge may differ by at most one pixel from the text drawn alone, to allow for
    // antialiasing.
    for (int d : {box.left() - wanted.left(), box.right() - wanted.right(), box.top() - wanted.top(),
                  box.bottom() - wanted.bottom()})
        QVERIFY2(qAbs(d) <= 1, qPrintable(QStringLiteral("ink %1,%2 %3x%4, drawn alone %5,%6 %7x%8")
                                              .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                              .arg(wanted.x()).arg(wanted.y()).arg(wanted.width()).arg(wanted.height())));

    // Renaming starts from the whole name.
    item.thumbLabel->editable = true;
    // The line edit starts from the label's full text, not from the elided string shown on screen.
    item.thumbLabel->setEditState(true);
    QCOMPARE(item.thumbLabel->lineEdit->text(), name);
}

QTEST_MAIN(tst_LmThumbItem)
#include "tst_lmthumbitem.moc"
