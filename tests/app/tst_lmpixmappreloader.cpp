/*
 * Tests LmPixmapPreloader, which decodes a list of picture paths on worker threads and, once
 * finish() runs, puts the pixmaps into QPixmapCache under cacheKey(path). Both QPixmap(path) and a
 * style sheet's border-image then find them there. The tests cover these parts: finish() called
 * directly, or run when a widget whose style sheet names one of the paths is polished; destruction
 * before finish(); scaleTo() scaling a picture to a widget's size ahead of time; and packed pixel
 * files beside a picture being read in place of decoding it. init() clears the cache before every
 * test so that no entry from an earlier test satisfies a lookup.
 */
#include "app/lmpixmappreloader.h"
#include "core/lmpixelpack.h"
#include "widgets/lmlaunchwidget.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class tst_LmPixmapPreloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loadFindsPreloaded_data();
    void loadFindsPreloaded();
    void undecodableLeftToLoad();
    void finishesWhenANamingWidgetIsPolished();
    void styleSheetDrawsFromTheCache();
    void unfinishedJoinsItsWorkers();
    void scaledAsTheStyleSheetDrawsIt_data();
    void scaledAsTheStyleSheetDrawsIt();
    void packedPixelsReadInPlaceOfThePicture_data();
    void packedPixelsReadInPlaceOfThePicture();
    void launchPicturesReadFromTheirPacks();

private:
    // Shared by all tests; each test writes its own file names, and a name used by two tests or
    // rows is written again before each use.
    QTemporaryDir dir;
};

void tst_LmPixmapPreloader::init()
{
    // Runs before every test function and every data row.
    QPixmapCache::clear();
}

void tst_LmPixmapPreloader::loadFindsPreloaded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QImage::Format>("format");
    // A path starting with ':' is a compiled-in resource that already exists; its format column is
    // not used.
    QTest::newRow("compiled-in picture") << ":/images/main/insert_people.png"
                                         << QImage::Format_ARGB32;
    QTest::newRow("opaque file") << "opaque.png" << QImage::Format_RGB32;
    QTest::newRow("translucent file") << "translucent.png" << QImage::Format_ARGB32;
}

void tst_LmPixmapPreloader::loadFindsPreloaded()
{
    QFETCH(QString, path);
    QFETCH(QImage::Format, format);
    if (!path.startsWith(QLatin1Char(':'))) {
        QImage picture(37, 21, format);
        picture.fill(QColor(200, 30, 90, format == QImage::Format_RGB32 ? 255 : 120));
        path = dir.filePath(path);
        QVERIFY(picture.save(path));
    }

    LmPixmapPreloader preloader({path});
    // Building the preloader starts the work but does not fill the cache.
    QVERIFY(!preloader.isFinished());
    preloader.finish();
    QVERIFY(preloader.isFinished());
    QPixmap preloaded;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &preloaded));

    // Loading by name hands out the preloaded pixmap, not a new decode, and it is the
    // pixmap a load of its own would have made.
    const QPixmap loaded(path);
    // An equal cacheKey shows that QPixmap(path) handed out the cached pixmap rather than decoding
    // again.
    QCOMPARE(loaded.cacheKey(), preloaded.cacheKey());
    // With the cache cleared, QPixmap(path) decodes the file itself, giving a pixmap to compare
    // the preloaded one against pixel by pixel and by alpha flag.
    QPixmapCache::clear();
    const QPixmap fresh(path);
    QVERIFY(fresh.cacheKey() != preloaded.cacheKey());
    QCOMPARE(loaded.toImage(), fresh.toImage());
    QCOMPARE(loaded.hasAlphaChannel(), fresh.hasAlphaChannel());
}

void tst_LmPixmapPreloader::undecodableLeftToLoad()
{
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    {
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the first third of the PNG bytes is written, so the file cannot be decoded.
        file.write(bytes.left(bytes.size() / 3));
    }
    // Never created.
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    LmPixmapPreloader preloader({cut, missing});
    preloader.finish();
    QPixmap found;
    // A failed decode leaves no cache entry, so an ordinary load of the path goes ahead as it
    // would without the preloader.
    QVERIFY(!QPixmapCache::find(LmPixmapPreloader::cacheKey(cut), &found));
    QVERIFY(!QPixmapCache::find(LmPixmapPreloader::cacheKey(missing), &found));
    QVERIFY(QPixmap(missing).isNull());
    preloader.finish(); // a second call does nothing
}

void tst_LmPixmapPreloader::finishesWhenANamingWidgetIsPolished()
{
    const QString path = dir.filePath(QStringLiteral("named.png"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path));

    LmPixmapPreloader preloader({path});
    // A widget whose style sheet names no preloaded path leaves the preloader unfinished.
    QWidget other;
    other.setStyleSheet(QStringLiteral("background:red"));
    other.ensurePolished();
    QVERIFY(!preloader.isFinished());

    QWidget naming;
    // Polishing a widget whose border-image names the path is enough to finish the preloader.
    naming.setStyleSheet(QStringLiteral("border-image:url(%1)").arg(path));
    naming.ensurePolished();
    QVERIFY(preloader.isFinished());
    QPixmap found;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &found));
}

void tst_LmPixmapPreloader::styleSheetDrawsFromTheCache()
{
    // What the preloading is for: a style sheet's border image is looked up under the same
    // key. A stand-in put there shows instead of the file's own green.
    const QString path = dir.filePath(QStringLiteral("drawn.png"));
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(path));
    LmPixmapPreloader preloader({path});
    preloader.finish();
    QPixmap standIn(20, 20);
    standIn.fill(Qt::magenta);
    // Replaces the preloaded entry after finish(), so the colour drawn shows which pixmap the
    // style sheet used.
    QVERIFY(QPixmapCache::insert(LmPixmapPreloader::cacheKey(path), standIn));

    QWidget naming;
    naming.setStyleSheet(QStringLiteral("border-image:url(%1)").arg(path));
    naming.resize(40, 40);
    // Grabbing renders the 40x40 widget; its centre pixel (20, 20) lies inside the stretched
    // border image.
    const QImage drawn = naming.grab().toImage();
    QCOMPARE(drawn.pixelColor(20, 20), QColor(Qt::magenta));
}

void tst_LmPixmapPreloader::unfinishedJoinsItsWorkers()
{
    // Gone before finish(), while the workers still decode into it: it waits for them
    // (the sanitizer build would see a write into freed memory) and fills no cache.
    const QString path = QStringLiteral(":/images/main/launchbackground.png");
    {
        // The same path three times, so several workers decode at once when the preloader is
        // destroyed.
        LmPixmapPreloader preloader({path, path, path});
        QVERIFY(!preloader.isFinished());
    }
    QPixmap found;
    QVERIFY(!QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &found));
}

void tst_LmPixmapPreloader::scaledAsTheStyleSheetDrawsIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<bool>("scaled");
    const QString launch = QStringLiteral(":/images/main/launchbackground.png");
    // Format_Invalid rows use a compiled-in picture at its own size; the others write a 411x257
    // file in the given format.
    QTest::newRow("launch background, large window") << launch << QImage::Format_Invalid << QSize(1875, 1055) << true;
    QTest::newRow("launch background, small window") << launch << QImage::Format_Invalid << QSize(1280, 720) << true;
    QTest::newRow("opaque file, grown") << "opaque.png" << QImage::Format_RGB32 << QSize(901, 333) << true;
    QTest::newRow("opaque pixels with alpha") << "solid.png" << QImage::Format_ARGB32 << QSize(77, 190) << true;
    QTest::newRow("translucent file, grown") << "glass.png" << QImage::Format_ARGB32 << QSize(700, 390) << true;
    QTest::newRow("translucent file, shrunk") << "glass.png" << QImage::Format_ARGB32 << QSize(300, 200) << true;
    QTest::newRow("launch people") << ":/images/main/insert_people.png" << QImage::Format_Invalid
                                   << QSize(781, 781) << true;
    QTest::newRow("launch camera") << ":/images/main/insert_camera.png" << QImage::Format_Invalid
                                   << QSize(468, 468) << true;
}

// Scaled by its worker to the size of the widget whose style sheet stretches it, the
// picture draws there exactly as the style sheet draws the picture itself.
void tst_LmPixmapPreloader::scaledAsTheStyleSheetDrawsIt()
{
    QFETCH(QString, path);
    QFETCH(QImage::Format, format);
    QFETCH(QSize, widget);
    QFETCH(bool, scaled);
    QSize original = QImage(path).size();
    if (format != QImage::Format_Invalid) {
        original = QSize(411, 257);
        QImage picture(original, format);
        // A fixed seed gives the same pixel pattern on every run, and the file is written once, so
        // both draws below use the same picture.
        quint32 v = 7;
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                v = v * 1103515245u + 12345u;
                // Colour comes from the upper bits of v. For glass.png the alpha is v's low byte,
                // so it varies from pixel to pixel; every other file gets alpha 0xff, fully
                // opaque.
                line[x] = (v >> 8) | (path == QLatin1String("glass.png") ? v << 24 : 0xff000000u);
            }
        }
        path = dir.filePath(path);
        QVERIFY(picture.save(path));
    }
    // Over a pattern, which a translucent picture blends with as it is drawn.
    QImage pattern(widget, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    // A label shows the pattern, with a child of the same size stretching the picture over it
    // through its border-image, and the whole label is grabbed. It is called twice: once with the
    // style sheet loading the picture itself, and once after preloading.
    const auto drawn = [&] {
        QLabel beneath;
        beneath.setPixmap(QPixmap::fromImage(pattern));
        beneath.resize(widget);
        auto* naming = new QWidget(&beneath);
        naming->setStyleSheet(QStringLiteral("border-image:url(%1)").arg(path));
        naming->resize(widget);
        return beneath.grab().toImage();
    };
    const QImage byStyle = drawn();

    QPixmapCache::clear();
    LmPixmapPreloader preloader({path});
    preloader.scaleTo(path, widget);
    preloader.finish();
    QPixmap preloaded;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &preloaded));
    // Every row expects the worker's pixmap to have exactly the widget's size.
    QCOMPARE(preloaded.size(), scaled ? widget : original);
    // Pixel for pixel, the preloaded, already-scaled pixmap must draw just as the style sheet's
    // own scaling did.
    QCOMPARE(drawn(), byStyle);
}

void tst_LmPixmapPreloader::packedPixelsReadInPlaceOfThePicture_data()
{
    QTest::addColumn<QString>("pack"); // what lies beside the picture
    QTest::addColumn<bool>("used");
    QTest::newRow("whole") << "whole" << true;
    QTest::newRow("cut short") << "cut" << false;
    QTest::newRow("older than the picture") << "older" << false;
    QTest::newRow("not a pack") << "text" << false;
}

// The pack beside a picture stands in for its decode; one that is damaged or older than
// the picture is left aside and the picture itself decoded, so the screen still shows it.
void tst_LmPixmapPreloader::packedPixelsReadInPlaceOfThePicture()
{
    QFETCH(QString, pack);
    QFETCH(bool, used);
    // One picture file per row, so the packs of different rows never share a path.
    const QString path = dir.filePath(QStringLiteral("packed-%1.png").arg(pack));
    QImage picture(33, 17, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 40, 160));
    QVERIFY(picture.save(path));
    // A pack of other pixels shows which of the two was read.
    QImage other(picture.size(), QImage::Format_ARGB32);
    other.fill(QColor(250, 0, 250, 90));
    // Different colour and alpha from the picture, so the preloaded pixels show which of the two
    // sources was read.
    QByteArray bytes = LmPixelPack::pack(other);
    QVERIFY(!bytes.isEmpty());
    if (pack == QLatin1String("cut"))
        bytes.chop(9);
    if (pack == QLatin1String("text"))
        bytes = "not pixels at all";
    // The pack lives at the path packedPathOf derives from the picture's path.
    QFile file(LmPixelPack::packedPathOf(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    if (pack == QLatin1String("older")) {
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Dates the pack 60 seconds before the picture, making it older than the picture it would
        // replace.
        QVERIFY(file.setFileTime(QFileInfo(path).lastModified().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        file.close();
    }

    LmPixmapPreloader preloader({path});
    preloader.finish();
    QPixmap preloaded;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &preloaded));
    // Passed through QPixmap::fromImage and back, so the expected image has the format a pixmap
    // gives. When the pack is used, the expected pixels are the pack's; otherwise they are the
    // picture decoded from its file.
    const QImage expected = QPixmap::fromImage(used ? other : QImageReader(path).read()).toImage();
    QCOMPARE(preloaded.toImage(), expected);
}

namespace {
// A global, because the message handler is a plain function with no place to carry the list.
QStringList* g_messages = nullptr;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages->append(message);
}
} // namespace

// The build's packs of the launch pictures are whole and new enough to be read.
void tst_LmPixmapPreloader::launchPicturesReadFromTheirPacks()
{
    // The launch widget's own picture list; each one must have a pack beside it.
    const QStringList files = LmLaunchWidget::pictureFiles();
    for (const QString& file : files)
        QVERIFY2(QFile::exists(LmPixelPack::packedPathOf(file)), qPrintable(file));
    QStringList messages;
    g_messages = &messages;
    // Every Qt message while the preloader runs is captured, and any message at all fails the
    // test.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        LmPixmapPreloader preloader(files);
        preloader.finish();
    }
    // The previous handler is restored before checking, so the failure text goes out through the
    // normal handler.
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_LmPixmapPreloader)
#include "tst_lmpixmappreloader.moc"
