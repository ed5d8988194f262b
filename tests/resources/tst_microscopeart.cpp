// The microscope guide's compiled-in pictures: sizes, the part outlines their files carry
// (read through the program's own reader), and the hover over every part of the drawings.

#include "core/globals.h"
#include "core/lmfont.h"
#include "core/lmregularfile.h"
#include "core/maploader.h"
#include "guides/lmscopegraphwidget.h"
#include "guides/lmscopepresentwidget.h"
#include "guides/lmsimagewidget.h"
#include "guides/scopeinfowidget.h"
#include "metadata/lmexiffile.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutlinereader.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPainterPathStroker>
#include <QPropertyAnimation>
#include <QtTest>

#include "metadata/lmexiv2compat.h"

namespace {

const QString kRoot = QStringLiteral(":/images/microscope/");
const char* const kCompound = "COMPOUND MICROSCOPE.png";
const char* const kStereo = "STEREO MICROSCOPE.png";

// A point of the part that no part of lower id covers, as near its middle as the grid finds.
bool pointOf(const LmScopeGraphWidget& graph, eScopePart part, QPointF* found)
{
    const QPainterPath path = graph.paths.value(part);
    const QRectF box = path.boundingRect();
    const QPointF middle = box.center();
    double best = -1;
    for (double y = box.top(); y <= box.bottom(); y += 2) {
        for (double x = box.left(); x <= box.right(); x += 2) {
            const QPointF p(x, y);
            if (graph.searchPath(p) != part)
                continue;
            // Keep away from the outline, so antialiasing does not blur the probe.
            QPainterPathStroker edge;
            edge.setWidth(10);
            if (edge.createStroke(path).contains(p))
                continue;
            const double d = QLineF(p, middle).length();
            if (best < 0 || d < best) {
                best = d;
                *found = p;
            }
        }
    }
    return best >= 0;
}

} // namespace

class tst_MicroscopeArt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void pictures_data();
    void pictures();
    void outlines_data();
    void outlines();
    void cameraPictureHasNone();
    void thumbnailsSortAsPictures();
    void hoverEveryPart_data();
    void hoverEveryPart();
};

void tst_MicroscopeArt::initTestCase()
{
    qRegisterMetaType<eScopePart>("eScopePart");
    LmFont::instance().initFonts();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());
}

void tst_MicroscopeArt::cleanup()
{
    g_windowRatio = 1.0f;
}

void tst_MicroscopeArt::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("compound") << kRoot + kCompound << QSize(636, 1080);
    QTest::newRow("stereo") << kRoot + kStereo << QSize(618, 1080);
    QTest::newRow("camera") << kRoot + "DIGITAL CAMERA.png" << QSize(1080, 1080);
    for (const char* name : {"COMPOUND MICROSCOPE.png", "DIGITAL CAMERA.png", "STEREO MICROSCOPE.png"})
        QTest::newRow(name) << kRoot + "thumbnail/" + name << QSize(330, 438);
    for (int step = 1; step <= 4; ++step) {
        for (const char* k : {"a", "b"}) {
            const QString file = QStringLiteral("camera/%1%2.jpg").arg(step).arg(QLatin1String(k));
            QTest::newRow(qPrintable(file)) << kRoot + file << QSize(400, 400);
        }
    }
}

void tst_MicroscopeArt::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    QCOMPARE(reader.size(), size);
    QVERIFY(!reader.read().isNull());
}

void tst_MicroscopeArt::outlines_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("twoFigures");
    QTest::addColumn<float>("breakValue");

    QTest::newRow("compound") << kRoot + kCompound << 0 << QList<int>{0, 1, 2, 3, 5, 6, 7, 9, 10, 11}
                              << QList<int>{5, 7} << -0.36f;
    QTest::newRow("stereo") << kRoot + kStereo << 1 << QList<int>{0, 3, 4, 7, 8, 9, 10, 11}
                            << QList<int>{0, 7} << -0.283f;
}

void tst_MicroscopeArt::outlines()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, twoFigures);
    QFETCH(float, breakValue);

    const LmScopeOutline outline = LmScopeOutlineReader::read(path);
    QVERIFY(outline.isValid());
    QCOMPARE(outline.scopeKind(), kind);
    QList<int> found;
    for (const tagScopeOutlinePart& part : outline.parts())
        found << int(part.part);
    QCOMPARE(found, ids);

    const QSize size = QImageReader(path).size();
    for (const tagScopeOutlinePart& part : outline.parts()) {
        const QByteArray id = QByteArray::number(int(part.part));
        QVERIFY2(part.points.size() >= 7 && part.points.size() <= 55, id);
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(part.anchor), id);
        // The label's leader ends on its part, as the program builds the part's outline.
        LmScopeGraphWidget graph(nullptr);
        graph.addPath(part.part, part.points);
        QPainterPathStroker edge;
        edge.setWidth(1.0);
        const QPainterPath outline = graph.paths.value(part.part);
        QVERIFY2(outline.contains(part.anchor) || edge.createStroke(outline).contains(part.anchor), id);
        int breaks = 0;
        int start = 0;
        int controls = 0;
        for (int i = 0; i <= part.points.size(); ++i) {
            const bool end = i == part.points.size() || part.points.at(i).x < 0;
            if (!end) {
                const tagSPOINT& p = part.points.at(i);
                QVERIFY2(p.control == 0 || !(p.x == 0 && p.y == 0), id);
                if (i == start)
                    QVERIFY2(p.control == 0, id); // a figure starts with a plain point
                if (p.control != 0) {
                    ++controls;
                } else {
                    QVERIFY2(controls == 0 || controls == 2, id); // control points in pairs
                    controls = 0;
                }
                continue;
            }
            // A figure ends: closed on its first point.
            QVERIFY2(part.points.at(i - 1) == part.points.at(start), id);
            if (i < part.points.size()) {
                ++breaks;
                QCOMPARE(part.points.at(i).x, breakValue);
                QCOMPARE(part.points.at(i).y, breakValue);
            }
            start = i + 1;
        }
        QCOMPARE(breaks, twoFigures.contains(int(part.part)) ? 1 : 0);
    }

    // The block is intact, and no camera make sends the Exif library looking for a
    // maker note of its own in it.
    QByteArray value = LmExifFile::readValue(path, LmMakerNote::kExifKey);
    bool intact = false;
    QVERIFY(LmMakerNote::split(value, nullptr, &intact));
    QVERIFY(intact);
    QByteArray bytes;
    QVERIFY(LmRegularFile::readAll(path, &bytes));
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                           long(bytes.size()));
    image->readMetadata();
    QVERIFY(image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Make")) == image->exifData().end());
}

void tst_MicroscopeArt::cameraPictureHasNone()
{
    QVERIFY(!LmScopeOutlineReader::read(kRoot + "DIGITAL CAMERA.png").isValid());
}

void tst_MicroscopeArt::thumbnailsSortAsPictures()
{
    const QStringList pictures = QDir(kRoot).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    const QStringList covers = QDir(kRoot + "thumbnail").entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QCOMPARE(pictures, (QStringList{"COMPOUND MICROSCOPE.png", "DIGITAL CAMERA.png", "STEREO MICROSCOPE.png"}));
    QCOMPARE(covers, pictures);
}

void tst_MicroscopeArt::hoverEveryPart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QSize>("size");
    // The frame's content area at the two window sizes: 1920 x 1080 and 1280 x 720.
    QTest::newRow("compound") << kCompound << MapLoader::instance().value("id_cm") << 1.0f << QSize(1860, 945);
    QTest::newRow("stereo") << kStereo << MapLoader::instance().value("id_sm") << 1.0f << QSize(1860, 945);
    QTest::newRow("compound small") << kCompound << MapLoader::instance().value("id_cm") << 2.0f / 3 << QSize(1240, 630);
    QTest::newRow("stereo small") << kStereo << MapLoader::instance().value("id_sm") << 2.0f / 3 << QSize(1240, 630);
}

// As the program shows it in a 1920 x 1080 window: each part, hovered, is tinted exactly
// and named. SCOPORA_SCREENSHOTS names a folder for pictures of every state.
void tst_MicroscopeArt::hoverEveryPart()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(float, ratio);
    QFETCH(QSize, size);
    g_windowRatio = ratio;
    LmScopePresentWidget page(nullptr);
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.titleLabel->setText(title.toUpper());
    page.loadImage(kRoot + file);
    LmSImageWidget* image = page.imageWidget;
    LmScopeGraphWidget* graph = image->graphWidget;
    QVERIFY(image->scale > 0.5 * ratio);
    const QImage before = image->grab().toImage();
    const QString shots = qEnvironmentVariable("SCOPORA_SCREENSHOTS");

    const QList<eScopePart> parts = graph->paths.keys();
    QVERIFY(parts.size() >= 8);
    for (eScopePart part : parts) {
        const QByteArray id = QByteArray::number(int(part));
        QPointF p;
        QVERIFY2(pointOf(*graph, part, &p), "part " + id + " is hidden by lower ids");
        const QPoint w(qRound(p.x() * image->scale + image->offsetX), qRound(p.y() * image->scale + image->offsetY));
        QTest::mouseMove(graph, w);
        // On an X screen the pointer moves through the server, a little later.
        QTRY_COMPARE(graph->hoverPart, part);
        const QString name = page.parts.value(part).name;
        QVERIFY2(!name.isEmpty(), id);
        QVERIFY(page.curPopover);
        QCOMPARE(page.curPopover->findChild<QLabel*>()->text(), name);
        QCOMPARE(page.infoWidget->titleLabel->text(), name.toUpper());
        QVERIFY2(!page.infoWidget->textLabel->text().isEmpty(), id);
        // The explanation fits its box.
        QLabel* info = page.infoWidget->textLabel;
        QVERIFY2(info->heightForWidth(info->width()) <= info->height(), id);

        // Every pixel that changed lies on the part (its outline pen included); the name
        // bubble is a widget of its own and stays out of the comparison.
        page.curPopover->hide();
        const QImage after = image->grab().toImage();
        page.curPopover->show();
        QPainterPathStroker pen;
        pen.setWidth(4 / image->scale);
        const QPainterPath reach = graph->paths.value(part).united(pen.createStroke(graph->paths.value(part)));
        int changed = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                const QPointF q((x + 0.5 - image->offsetX) / image->scale, (y + 0.5 - image->offsetY) / image->scale);
                QVERIFY2(reach.contains(q), id + " tints outside itself");
                ++changed;
            }
        }
        QVERIFY2(changed > 100, id);
        if (!shots.isEmpty()) {
            // The bubble as it stands once faded in, without running the event loop, where
            // the real pointer of an X screen would move the hover on.
            for (auto* fade : page.curPopover->findChildren<QPropertyAnimation*>())
                fade->setCurrentTime(fade->duration());
            page.grab().save(QStringLiteral("%1/%2-%3-part%4.png")
                                 .arg(shots, QFileInfo(file).baseName(), QString::number(size.width()))
                                 .arg(int(part)));
        }
    }
}

QTEST_MAIN(tst_MicroscopeArt)
#include "tst_microscopeart.moc"
