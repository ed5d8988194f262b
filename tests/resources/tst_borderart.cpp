// The border chooser's previews as compiled in: listed in pattern order, each showing
// exactly the frame that LmBorder paints with that pattern.

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebuffer.h"
#include "core/globals.h"
#include "tools/artgen/lmartborder.h"

#include <QPainter>
#include <QtTest>

namespace {

const char* const kBorderDir = ":/images/main/measure/border";

// The stand-in picture framed by a fresh LmBorder with the given pattern, painted as
// the burner paints it, at the preview's size and band width.
QImage framedByShape(int pattern)
{
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    buffer.imgW = LmArtBorder::kSide;
    buffer.imgH = LmArtBorder::kSide;
    buffer.setScreen2img(1.0);
    LmBorder border;
    border.lineWidth = LmArtBorder::kBandWidth;
    border.setBorderStyle(eBorderStyle(pattern));
    QImage image(LmArtBorder::kSide, LmArtBorder::kSide, QImage::Format_ARGB32);
    image.fill(LmArtBorder::pictureColor());
    QPainter painter(&image);
    border.paintShape(painter);
    painter.end();
    return image;
}

QImage preview(int pattern)
{
    return QImage(QStringLiteral("%1/%2.png").arg(kBorderDir).arg(pattern))
        .convertToFormat(QImage::Format_ARGB32);
}

int differing(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class tst_BorderArt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listing();
    void matchesFrame_data();
    void matchesFrame();
    void noFrameSign();
};

void tst_BorderArt::initTestCase()
{
    g_windowRatio = 1.0f;
}

void tst_BorderArt::listing()
{
    // The chooser lists the folder by name and takes a thumbnail's index as its pattern.
    QStringList names;
    for (int pattern = 0; pattern <= eBorderDiagCross; ++pattern)
        names << QStringLiteral("%1.png").arg(pattern);
    QCOMPARE(QDir(kBorderDir).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name), names);
}

void tst_BorderArt::matchesFrame_data()
{
    QTest::addColumn<int>("pattern");
    for (int pattern = eBorderSolid; pattern <= eBorderDiagCross; ++pattern)
        QTest::newRow(qPrintable(QString::number(pattern))) << pattern;
}

void tst_BorderArt::matchesFrame()
{
    QFETCH(int, pattern);
    const QImage shown = preview(pattern);
    QCOMPARE(shown.size(), QSize(LmArtBorder::kSide, LmArtBorder::kSide));
    const QImage framed = framedByShape(pattern);
    QCOMPARE(differing(shown, framed, shown.rect()), 0);
    // And not any frame: its neighbour's pattern looks different.
    const int other = pattern == eBorderDiagCross ? eBorderSolid : pattern + 1;
    QVERIFY(differing(shown, framedByShape(other), shown.rect()) > 0);
}

void tst_BorderArt::noFrameSign()
{
    const QImage shown = preview(eBorderNone);
    QCOMPARE(shown.size(), QSize(LmArtBorder::kSide, LmArtBorder::kSide));
    const QImage framed = framedByShape(eBorderNone);
    const int band = LmArtBorder::kBandWidth;
    const QRect inside(band, band, LmArtBorder::kSide - 2 * band, LmArtBorder::kSide - 2 * band);
    // The edge is as bare as the frame leaves it...
    const int all = differing(shown, framed, shown.rect());
    const int middle = differing(shown, framed, inside);
    QCOMPARE(all - middle, 0);
    // ...and the middle holds a "no" sign in the frame's colour.
    int signed_ = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            signed_ += shown.pixel(x, y) == LmArtBorder::frameColor().rgb();
    QVERIFY2(signed_ > inside.width() * inside.height() / 5, qPrintable(QString::number(signed_)));
    QCOMPARE(shown.pixel(inside.center()), LmArtBorder::frameColor().rgb()); // the bar across
}

QTEST_GUILESS_MAIN(tst_BorderArt)
#include "tst_borderart.moc"
