// The slide guide's compiled-in pictures: each one the guide names is there, has the size
// its layout relies on, and the step pictures fill their whole card.

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

class tst_SlideArt : public QObject
{
    Q_OBJECT
private slots:
    void rasters_data();
    void rasters();
    void stepFolders_data();
    void stepFolders();
    void stepPictures_data();
    void stepPictures();
};

void tst_SlideArt::rasters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // Covers at the tiles' picture area, so they are shown at their own size.
    QTest::newRow("dry") << ":/images/slide/DRY SLIDE.png" << QSize(330, 438);
    QTest::newRow("wet") << ":/images/slide/WET SLIDE.png" << QSize(330, 438);
    QTest::newRow("stain") << ":/images/slide/STAIN SLIDE.png" << QSize(330, 438);
    QTest::newRow("warning") << ":/images/slide/warning.png" << QSize(800, 45);
}

void tst_SlideArt::rasters()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    // Drawn, not blank: a cover or banner of one colour would be a broken render.
    const QImage small = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < small.height(); y += 3) {
        for (int x = 0; x < small.width(); x += 3)
            colours.insert(small.pixel(x, y));
    }
    QVERIFY(colours.size() > 20);
}

void tst_SlideArt::stepFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("dry") << ":/images/slide/dry";
    QTest::newRow("wet") << ":/images/slide/wet";
    QTest::newRow("stain") << ":/images/slide/stain";
}

// Exactly the four steps, in name order.
void tst_SlideArt::stepFolders()
{
    QFETCH(QString, folder);
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QCOMPARE(files, QStringList({"1.svg", "2.svg", "3.svg", "4.svg"}));
}

void tst_SlideArt::stepPictures_data()
{
    QTest::addColumn<QString>("path");
    for (const char* kind : {"dry", "wet", "stain"}) {
        for (int i = 1; i <= 4; ++i) {
            const QString path = QStringLiteral(":/images/slide/%1/%2.svg").arg(QLatin1String(kind)).arg(i);
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

// The step card has no background of its own: the picture covers all of it.
void tst_SlideArt::stepPictures()
{
    QFETCH(QString, path);

    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 260, 325));

    QImage image(260, 325, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        svg.render(&painter);
    }
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
    }
}

QTEST_MAIN(tst_SlideArt)
#include "tst_slideart.moc"
