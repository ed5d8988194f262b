// The shell's compiled-in pictures: each one the pages name is there, has the natural
// size the layout relies on, and leaves free the places where text and tiles go.

#include "tools/artgen/lmartmanifest.h"
#include "tools/artgen/lmartrenderer.h"

#include <QtTest>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// Darkest luminance over a grid of samples in r; text drawn there must stay readable.
int darkestIn(const QImage& image, const QRect& r)
{
    int darkest = 255;
    for (int y = r.top(); y <= r.bottom(); y += 4) {
        for (int x = r.left(); x <= r.right(); x += 4)
            darkest = qMin(darkest, luminance(image.pixel(x, y)));
    }
    return darkest;
}

int mostOpaqueIn(const QImage& image, const QRect& r)
{
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); y += 3) {
        for (int x = r.left(); x <= r.right(); x += 3)
            most = qMax(most, qAlpha(image.pixel(x, y)));
    }
    return most;
}

QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_ShellArt : public QObject
{
    Q_OBJECT
private slots:
    void rasters_data();
    void rasters();
    void decodesAsRendered_data();
    void decodesAsRendered();
    void icons_data();
    void icons();
    void backgroundsAreOpaque_data();
    void backgroundsAreOpaque();
    void calmWhereTextGoes_data();
    void calmWhereTextGoes();
    void cornerPicturesKeepClear_data();
    void cornerPicturesKeepClear();
    void arrowsPointTheirWay();
    void closeMark();
};

void tst_ShellArt::rasters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("background") << ":/images/main/background.png" << QSize(1920, 1080);
    QTest::newRow("launchbackground") << ":/images/main/launchbackground.png" << QSize(1920, 1080);
    // Drawn by the content frame over its whole area: 1920 less two margins of 30 by
    // 1080 less the header, the tab page's top margin and the footer.
    QTest::newRow("inbackground") << ":/images/main/inbackground.png" << QSize(1860, 945);
    QTest::newRow("logo") << ":/images/main/logo.png" << QSize(826, 133);
    QTest::newRow("girl") << ":/images/main/girl.png" << QSize(483, 284);
    QTest::newRow("insert_camera") << ":/images/main/insert_camera.png" << QSize(630, 630);
    QTest::newRow("insert_people") << ":/images/main/insert_people.png" << QSize(800, 800);
    QTest::newRow("left") << ":/images/main/left.png" << QSize(60, 60);
    QTest::newRow("right") << ":/images/main/right.png" << QSize(60, 60);
    QTest::newRow("no") << ":/images/no.png" << QSize(72, 72);
}

void tst_ShellArt::rasters()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void tst_ShellArt::decodesAsRendered_data()
{
    QTest::addColumn<QString>("alias");

    // The launch screen's pictures and the shell's full-window background.
    QTest::newRow("launchbackground") << "images/main/launchbackground.png";
    QTest::newRow("insert_camera") << "images/main/insert_camera.png";
    QTest::newRow("insert_people") << "images/main/insert_people.png";
    QTest::newRow("logo") << "images/main/logo.png";
    QTest::newRow("background") << "images/main/background.png";
}

// However the build packs a picture, what the program decodes is exactly what its
// drawing renders, in the form the toolkit decodes a PNG to.
void tst_ShellArt::decodesAsRendered()
{
    QFETCH(QString, alias);
    LmArtManifest manifest;
    QVERIFY2(manifest.load(QStringLiteral(SCOPORA_ART_MANIFEST)), qPrintable(manifest.errorString()));
    const LmArtEntry* entry = manifest.find(alias);
    QVERIFY(entry);
    QString error;
    const QImage rendered = LmArtRenderer::render(
        *entry, QFileInfo(QStringLiteral(SCOPORA_ART_MANIFEST)).absoluteDir().filePath(entry->source), &error);
    QVERIFY2(!rendered.isNull(), qPrintable(error));

    const QImage decoded = QImageReader(QLatin1String(":/") + alias).read();
    QCOMPARE(decoded.format(), QImage::Format_ARGB32);
    QVERIFY(decoded == rendered.convertToFormat(QImage::Format_ARGB32));
}

void tst_ShellArt::icons_data()
{
    QTest::addColumn<QString>("path");

    // The menu writes its icon paths without the slash after the colon.
    QTest::newRow("microscope") << ":images/main/microscope.svg";
    QTest::newRow("slide") << ":images/main/slide.svg";
    QTest::newRow("camera") << ":images/main/camera.svg";
    QTest::newRow("sample") << ":images/main/sample.svg";
    QTest::newRow("library") << ":images/main/library.svg";
    QTest::newRow("start") << ":/images/main/start.svg";
    QTest::newRow("ok") << ":/images/main/ok.svg";
    QTest::newRow("cancel") << ":/images/main/cancel.svg";
}

// Every icon lies on a coloured tile or a teal button, so it must be mostly white.
void tst_ShellArt::icons()
{
    QFETCH(QString, path);

    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    QVERIFY(!svg.defaultSize().isEmpty());

    QImage image(90, 90, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();

    int opaque = 0;
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) < 250)
                continue;
            ++opaque;
            if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240)
                ++white;
        }
    }
    QVERIFY2(opaque > 90 * 90 / 20, "the icon draws almost nothing");
    QVERIFY2(white * 2 > opaque, "the icon is not mostly white");
}

void tst_ShellArt::backgroundsAreOpaque_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("background") << ":/images/main/background.png";
    QTest::newRow("launchbackground") << ":/images/main/launchbackground.png";
    QTest::newRow("inbackground") << ":/images/main/inbackground.png";
}

void tst_ShellArt::backgroundsAreOpaque()
{
    QFETCH(QString, path);
    const QImage image = load(path);
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (qAlpha(image.pixel(x, y)) != 255)
                QFAIL(qPrintable(QStringLiteral("see-through at %1, %2").arg(x).arg(y)));
        }
    }
}

void tst_ShellArt::calmWhereTextGoes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("lightest");

    const QString menu = QStringLiteral(":/images/main/background.png");
    const QString launch = QStringLiteral(":/images/main/launchbackground.png");
    // Black footer text, the purple title and the tiles sit on light ground.
    QTest::newRow("menu footer") << menu << QRect(100, 1038, 1200, 38) << 200;
    QTest::newRow("menu title") << menu << QRect(560, 30, 800, 70) << 215;
    QTest::newRow("menu tiles") << menu << QRect(390, 130, 1140, 760) << 215;
    QTest::newRow("launch text") << launch << QRect(520, 240, 880, 480) << 225;
    QTest::newRow("launch footer") << launch << QRect(480, 1038, 1400, 38) << 200;
    QTest::newRow("content sheet") << QStringLiteral(":/images/main/inbackground.png")
                                   << QRect(300, 20, 1200, 900) << 200;
}

void tst_ShellArt::calmWhereTextGoes()
{
    QFETCH(QString, path);
    QFETCH(QRect, area);
    QFETCH(int, lightest);
    const QImage image = load(path);
    QVERIFY(image.rect().contains(area));
    QVERIFY2(darkestIn(image, area) >= lightest, qPrintable(QString::number(darkestIn(image, area))));
}

void tst_ShellArt::cornerPicturesKeepClear_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("clear");
    QTest::addColumn<QPoint>("drawn");

    // insert_people fills the launch screen's top-right 800 x 800 from x = 1120; the
    // title and welcome lines reach into its lower left.
    QTest::newRow("insert_people") << ":/images/main/insert_people.png" << QRect(0, 480, 300, 320)
                                   << QPoint(700, 100);
    // insert_camera, shown 480 square in the bottom-left corner, stays out of the way of
    // the start button to its right.
    QTest::newRow("insert_camera") << ":/images/main/insert_camera.png" << QRect(560, 0, 70, 120)
                                   << QPoint(60, 520);
    QTest::newRow("girl") << ":/images/main/girl.png" << QRect(0, 0, 60, 40) << QPoint(360, 270);
    QTest::newRow("logo") << ":/images/main/logo.png" << QRect(812, 0, 14, 133) << QPoint(66, 66);
}

void tst_ShellArt::cornerPicturesKeepClear()
{
    QFETCH(QString, path);
    QFETCH(QRect, clear);
    QFETCH(QPoint, drawn);
    const QImage image = load(path);
    QVERIFY(image.rect().contains(clear));
    QCOMPARE(mostOpaqueIn(image, clear), 0);
    QCOMPARE(qAlpha(image.pixel(drawn)), 255);
}

void tst_ShellArt::arrowsPointTheirWay()
{
    const QImage left = load(QStringLiteral(":/images/main/left.png"));
    const QImage right = load(QStringLiteral(":/images/main/right.png"));
    QVERIFY(!left.isNull() && !right.isNull());
    // The tip of each chevron is white and opaque, the opposite side empty.
    QCOMPARE(left.pixel(20, 30), qRgba(255, 255, 255, 255));
    QCOMPARE(qAlpha(left.pixel(45, 30)), 0);
    QCOMPARE(right.pixel(40, 30), qRgba(255, 255, 255, 255));
    QCOMPARE(qAlpha(right.pixel(15, 30)), 0);
    // One is the mirror of the other, so the two buttons match.
    int differing = 0;
    const QImage mirrored = left.mirrored(true, false);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x)
            differing += qAbs(qAlpha(mirrored.pixel(x, y)) - qAlpha(right.pixel(x, y))) > 8;
    }
    QVERIFY2(differing < 60, qPrintable(QString::number(differing)));
}

void tst_ShellArt::closeMark()
{
    const QImage mark = load(QStringLiteral(":/images/no.png"));
    QVERIFY(!mark.isNull());
    QCOMPARE(qAlpha(mark.pixel(1, 1)), 0);           // round, corners empty
    QCOMPARE(mark.pixel(36, 35), qRgb(255, 255, 255)); // the cross
    const QRgb disc = mark.pixel(36, 14);              // red disc above the cross
    QCOMPARE(qAlpha(disc), 255);
    QVERIFY(qRed(disc) > 200 && qGreen(disc) < 80 && qBlue(disc) < 80);
}

QTEST_MAIN(tst_ShellArt)
#include "tst_shellart.moc"
