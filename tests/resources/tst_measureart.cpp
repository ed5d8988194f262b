// The shape chooser and the sticker chooser list their resource folders by name and
// map a thumbnail's position to a shape kind or a sticker, so the artwork must be
// complete, in this order, and drawable by QSvgRenderer.

#include <QtTest>
#include <QSvgRenderer>
#include <QImage>
#include <QPainter>

namespace {

const char* const kShapeDir = ":/images/main/measure/shape";
const char* const kStampDir = ":/images/main/measure/stamp";
const char* const kMeasureDir = ":/images/main/measure";

// Same order as the geometric kinds of the shape chooser (circle first).
const QStringList kShapes = {
    "01circle.svg", "02square.svg", "03rect.svg", "04triangle.svg",
    "05pentagon.svg", "06star.svg", "07ellipse.svg", "08roundrect.svg"};

const QStringList kStamps = {
    "00_happyface.svg", "01_happytears.svg", "02_happyfacetongue.svg", "03_happywink.svg",
    "04_happytongueout.svg", "05_surprised.svg", "06_cryingface.svg", "07_angryface.svg",
    "08_heart.svg", "09_okhand.svg", "10_pointhand.svg", "11_thumbsuphand.svg",
    "12_victoryhand.svg", "13_poophappy.svg", "14_poopsing.svg", "15_poopcool.svg",
    "16_atom.svg", "17_bacteria.svg", "18_beaker.svg", "19_beakers.svg",
    "20_DNA.svg", "21_magnifyinggerms.svg", "22_microorganisms.svg", "23_molecule.svg",
    "24_magnet.svg", "25_gears.svg", "26_lightbulb.svg", "27_pencil.svg",
    "28_camera.svg", "29_globe.svg", "30_ant.svg", "31_butterfly.svg",
    "32_caterpillar.svg", "33_grasshopper.svg", "34_honeybee.svg", "35_ladybug.svg",
    "36_monkey.svg", "37_piggie.svg", "38_giraffe.svg", "39_starfish.svg",
    "40_leaves.svg", "41_autumn.svg", "42_flower.svg", "43_apple.svg",
    "44_strawberry.svg", "45_watermelon.svg", "46_cupcake.svg", "47_icecream.svg",
    "48_rainbow.svg", "49_sun.svg"};

// The tool bar's twelve icons and the three line styles, in name order.
const QStringList kToolIcons = {
    "arrow.svg", "border.svg", "compare.svg", "line.svg", "pen.svg", "print.svg",
    "redo.svg", "select.svg", "shape.svg", "sticker.svg", "styledash.svg", "styledot.svg",
    "stylesolid.svg", "text.svg", "undo.svg"};

// The renderer reports elements and attributes it cannot draw as warnings.
QStringList* g_warnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg)
        g_warnings->append(msg);
    else if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

int opaquePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++count;
    return count;
}

} // namespace

class tst_MeasureArt : public QObject
{
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void picture_data();
    void picture();
};

void tst_MeasureArt::listing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("shapes") << QString(kShapeDir) << kShapes;
    QTest::newRow("stickers") << QString(kStampDir) << kStamps;
    QTest::newRow("tool icons") << QString(kMeasureDir) << kToolIcons;
}

void tst_MeasureArt::listing()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, names);
    // The choosers list files only, without symbolic links, in the toolkit's name order.
    const QStringList listed =
        QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QCOMPARE(listed.size(), names.size());
    QCOMPARE(listed, names);
}

void tst_MeasureArt::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minCoverage");
    QTest::addColumn<int>("aspect");
    // Shape icons are outlines with a light fill; stickers are solid drawings.
    for (const QString& name : kShapes)
        QTest::newRow(qPrintable("shape/" + name)) << QString(kShapeDir) + '/' + name << 20 << 1;
    for (const QString& name : kStamps)
        QTest::newRow(qPrintable("stamp/" + name)) << QString(kStampDir) + '/' + name << 20 << 1;
    // Tool icons are white line drawings. A line style is one thin row drawn six
    // times as wide as high, as it sits in a wide strip beside its caption.
    for (const QString& name : kToolIcons) {
        const bool style = name.startsWith("style");
        QTest::newRow(qPrintable(name)) << QString(kMeasureDir) + '/' + name << (style ? 3 : 8)
                                        << (style ? 6 : 1);
    }
}

void tst_MeasureArt::picture()
{
    QFETCH(QString, path);
    QFETCH(int, minCoverage);
    QFETCH(int, aspect);

    QStringList warnings;
    g_warnings = &warnings;
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    QSvgRenderer renderer(path);

    // As a chooser thumbnail: stretched over a 45 x 45 item.
    QImage thumb(45, 45, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    {
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, 45, 45));
    }

    // As a sticker on a picture: drawn into a square in the middle of a larger area.
    // Nothing may spill outside that square, since the renderer does not clip.
    QImage large(600, 600, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    const QRect square(100, 100, 400, 400);
    {
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, square);
    }
    qInstallMessageHandler(g_previousHandler);
    g_warnings = nullptr;

    QVERIFY2(renderer.isValid(), qPrintable(path));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

    // The view box has the shape of the drawing's place, so nothing is distorted in it.
    const QRectF box = renderer.viewBoxF();
    QVERIFY(!box.isEmpty());
    QCOMPARE(box.width(), aspect * box.height());
    QCOMPARE(renderer.defaultSize().width(), aspect * renderer.defaultSize().height());

    const int covered = opaquePixels(thumb, thumb.rect());
    QVERIFY2(covered * 100 >= minCoverage * 45 * 45,
             qPrintable(QString("%1: %2 opaque pixels of 2025").arg(path).arg(covered)));

    const int inside = opaquePixels(large, square);
    const int outside = opaquePixels(large, large.rect()) - inside;
    QVERIFY(inside > 0);
    QVERIFY2(outside == 0, qPrintable(QString("%1 opaque pixels outside the box").arg(outside)));
}

// Drawing into images needs no window system, so no platform plugin is loaded.
QTEST_GUILESS_MAIN(tst_MeasureArt)
#include "tst_measureart.moc"
