/*
 * Tests LmExifManager, which burns shapes into a picture's pixels and stores a shape list in the
 * picture's Exif maker note, then reads it back. The Shapes helper builds shapes through the
 * factory and deletes them at the end; boxPts and ring give the point lists the stored kinds
 * expect. initTestCase sets the measure buffer to a 200 x 150 picture at scale 1, the size
 * picture() writes. init and cleanup start and stop Exiv2TestLog around each test, so each test
 * sees only the library log lines caused by its own calls. The tests cover burning, the byte
 * layout of the measure data, saving and loading PNG and JPEG, failed saves that must leave the
 * file's bytes alone, and damaged stored blocks.
 */
#include "annotation/lmborder.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmstamp.h"
#include "annotation/lmselection.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmexiffile.h"

#include "tests/picture/exiv2testlog.h"

#include <QtTest>

#include <memory>

namespace {

// Owns the shapes of a test.
struct Shapes
{
    ~Shapes() { qDeleteAll(list); }
    // For a text shape, style and width carry the font family and size; for every other kind they
    // are the line style and width. The shape is built with no property and is owned by list.
    LmShape* add(eShapeType kind, const QList<QPointF>& pts, const QColor& color, int style, int width)
    {
        LmShape* s = LmShapeFactory::createShape(kind, nullptr);
        s->setPts(pts);
        s->color = color;
        if (kind == eShapeText) {
            s->fontFamily = style;
            s->fontSize = width;
        } else {
            s->lineStyle = style;
            s->lineWidth = width;
        }
        list.append(s);
        return s;
    }
    QList<LmShape*> list;
};

// Eight points: the corners clockwise from the top-left, then the midpoints of the left, top,
// right and bottom edges. For example boxPts(0, 0, 80, 20) gives 0,0 80,0 80,20 0,20 0,10 40,0
// 80,10 40,20.
QList<QPointF> boxPts(double l, double t, double r, double b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, (t + b) / 2}, {(l + r) / 2, t}, {r, (t + b) / 2},
            {(l + r) / 2, b}};
}

// n points evenly on a circle, starting straight above the centre and going clockwise on screen,
// where y grows downward. ring(5, 100, 75, 40) starts at 100,35.
QList<QPointF> ring(int n, double cx, double cy, double r)
{
    QList<QPointF> pts;
    for (int k = 0; k < n; ++k)
        pts.append({cx + r * std::sin(k * 2 * M_PI / n), cy - r * std::cos(k * 2 * M_PI / n)});
    return pts;
}

const QString kSticker = QStringLiteral(":/images/main/measure/stamp/08_heart.svg");
const QColor kGrey(128, 128, 128);

} // namespace

class tst_LmExifManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void burnNothing();
    void burnContentNotHandles();
    void burnBorder();
    void measureData();
    void roundTrip_data();
    void roundTrip();
    void emptyListLeavesFile();
    void failedSaveLeavesFile_data();
    void failedSaveLeavesFile();
    void loadWithoutShapes();
    void damagedBlocks_data();
    void damagedBlocks();

private:
    QString picture(const QString& name, const QSize& size = QSize(200, 150));
    QTemporaryDir m_dir;
};

void tst_LmExifManager::initTestCase()
{
    LmMeasureBuffer::instance().imgW = 200;
    LmMeasureBuffer::instance().imgH = 150;
    LmMeasureBuffer::instance().setScreen2img(1.0);
}

void tst_LmExifManager::init()
{
    Exiv2TestLog::start();
}

void tst_LmExifManager::cleanup()
{
    Exiv2TestLog::stop();
}

QString tst_LmExifManager::picture(const QString& name, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGrey);
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    // QVERIFY returns from the function it is in, so it is wrapped in a lambda that returns void,
    // because picture returns a QString.
    [&] { QVERIFY(image.save(path)); }();
    return path;
}

void tst_LmExifManager::burnNothing()
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(kGrey);
    const QImage before = image;
    LmExifManager::instance().burn(image, {});
    QCOMPARE(image, before);
    Shapes shapes;
    shapes.add(eShapeBorder, {}, Qt::red, 0, 6);
    // A border at its default pattern 0 paints nothing either.
    LmExifManager::instance().burn(image, shapes.list);
    QCOMPARE(image, before);
}

void tst_LmExifManager::burnContentNotHandles()
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(kGrey);
    Shapes shapes;
    // Centre 100,75 and rim point 140,75 give a radius of 40, so 100,35 is also on the rim.
    LmShape* circle = shapes.add(eShapeCircle, {{100, 75}, {140, 75}}, Qt::blue, eLineSolid, 8);
    shapes.add(eShapeRect, boxPts(20, 20, 60, 130), QColor(255, 0, 0, 255), eLineSolid, 6);
    circle->selected = true;
    LmExifManager::instance().burn(image, shapes.list);

    QCOMPARE(image.pixel(140, 75), qRgb(0, 0, 255));  // on the rim
    QCOMPARE(image.pixel(100, 35), qRgb(0, 0, 255));  // top of the rim
    QCOMPARE(image.pixel(20, 75), qRgb(255, 0, 0));   // left edge of the box
    QCOMPARE(image.pixel(40, 20), qRgb(255, 0, 0));   // top edge
    QCOMPARE(image.pixel(40, 75), kGrey.rgb());       // inside the box: outline only
    // The selected circle's handle dot at its centre is not burned in, and it stays selected.
    QCOMPARE(image.pixel(100, 75), kGrey.rgb());
    // 2 pixels right of the centre is still grey, so no dot of any size is burned there.
    QCOMPARE(image.pixel(102, 75), kGrey.rgb());
    QVERIFY(circle->selected);
    QCOMPARE(image.pixel(180, 140), kGrey.rgb());
}

void tst_LmExifManager::burnBorder()
{
    // An 8-bit indexed picture whose table holds only grey must still come out with green pixels.
    QImage image(200, 150, QImage::Format_Indexed8);
    image.setColorTable({kGrey.rgb()});
    image.fill(0);
    Shapes shapes;
    LmShape* band = shapes.add(eShapeBorder, {}, Qt::green, 0, 6);
    static_cast<LmBorder*>(band)->setBorderStyle(eBorderSolid);
    LmExifManager::instance().burn(image, shapes.list);
    QCOMPARE(image.pixel(2, 75), QColor(Qt::green).rgb());
    // 2 pixels from the left and 3 from the bottom, both inside the 6-wide band.
    QCOMPARE(image.pixel(100, 147), QColor(Qt::green).rgb());
    QCOMPARE(image.pixel(100, 75), kGrey.rgb());
}

void tst_LmExifManager::measureData()
{
    Shapes shapes;
    LmShape* text = shapes.add(eShapeText, boxPts(0, 0, 80, 20), Qt::black, 13, 12);
    text->text = "12345";
    const int withText = LmExifManager::instance().getMeasureSize(shapes.list);
    QCOMPARE(withText, 4 + 36 + 8 * 8 + 4 + 12);
    text->text.clear();
    // The expected size above adds fixed parts together. Clearing the five characters of "12345"
    // drops it by 10 bytes.
    QCOMPARE(LmExifManager::instance().getMeasureSize(shapes.list), withText - 10);

    shapes.add(eShapeLine, {{10.9, 3.2}, {50, 60}}, QColor(10, 20, 30, 100), eLineDashed, 3);
    const QByteArray body = LmExifManager::instance().getMeasureData(shapes.list);
    // The body is the measure data plus 36 bytes in front, and it starts with the format
    // signature.
    QCOMPARE(body.size(), LmExifManager::instance().getMeasureSize(shapes.list) + 36);
    QVERIFY(body.startsWith(LmMakerNote::formatSignature()));
    bool intact = false;
    // The digest check is passed only through the intact flag, and the parts are not wanted here.
    QVERIFY(LmMakerNote::splitBody(body, nullptr, &intact));
    QVERIFY(intact);

    const QList<LmShape*> back = LmExifManager::instance().extractShapes(Exiv2Info{body});
    // Owned before the size compare, so a failed compare does not leak. value() gives null for a
    // missing index.
    std::unique_ptr<LmShape> a(back.value(0)), b(back.value(1));
    QCOMPARE(back.size(), 2);
    // 10.9,3.2 comes back as 10,3: coordinates are cut toward zero, not rounded.
    QCOMPARE(b->pts, QList<QPointF>({{10, 3}, {50, 60}}));
    // The colour comes back opaque.
    QCOMPARE(b->color, QColor(10, 20, 30));
}

void tst_LmExifManager::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "store.png";
    QTest::newRow("jpeg") << "store.jpg";
}

void tst_LmExifManager::roundTrip()
{
    QFETCH(QString, name);
    const QString path = picture(name);
    const QImage pixels(path);

    Shapes shapes;
    // Colours cycle through these four. The fourth is translucent, so the check for an opaque
    // colour later has something to catch.
    const QColor colours[] = {Qt::red, Qt::blue, QColor(1, 2, 3), QColor(200, 100, 50, 90)};
    int k = 0;
    const auto colour = [&] { return colours[k++ % 4]; };
    shapes.add(eShapeLine, {{10.9, 3.2}, {90, 40}}, colour(), eLineDashed, 3);
    shapes.add(eShapeArrow, {{5, 5}, {60, 70}}, colour(), eLineDotted, 7);
    shapes.add(eShapeCircle, {{100, 75}, {120, 75}}, colour(), eLineSolid, 20);
    shapes.add(eShapeSquare, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, colour(), eLineDashed, 1);
    shapes.add(eShapeRect, boxPts(10, 20, 90, 60), colour(), eLineDotted, 4);
    shapes.add(eShapeTriangle, {{50, 10}, {10, 90}, {90, 90}}, colour(), eLineSolid, 5);
    shapes.add(eShapePentagon, ring(5, 100, 75, 40), colour(), eLineDashed, 6);
    shapes.add(eShapeStar, ring(12, 100, 75, 30), colour(), eLineDotted, 8);
    shapes.add(eShapeEllipse, boxPts(30, 30, 170, 120), colour(), eLineSolid, 9);
    shapes.add(eShapeRoundRect, boxPts(40, 40, 160, 110), colour(), eLineDashed, 10);
    shapes.add(eShapeText, boxPts(20, 20, 180, 50), colour(), 10, 30)->text = "Onion cells";
    shapes.add(eShapePen, {{1, 1}, {2.5, 3.5}, {40, 41}, {80, 20}}, colour(), eLineSolid, 15);
    // Indexes in the list: 0 line through 11 pen, then 12 the stamp, 13 the border and 14 the
    // selection.
    LmShape* stamp = shapes.add(eShapeStamp, {{10, 10}, {40, 10}, {40, 40}, {10, 40}}, colour(), 0, 2);
    static_cast<LmStamp*>(stamp)->setImage(kSticker);
    LmShape* band = shapes.add(eShapeBorder, {}, colour(), eLineSolid, 6);
    static_cast<LmBorder*>(band)->setBorderStyle(eBorderFDiag);
    // Kinds the store does not bring back.
    LmShape* selection = new LmSelection;
    shapes.list.append(selection);

    QVERIFY(LmExifManager::instance().save(path, shapes.list));
    // The pixels are unchanged, so saving writes only metadata.
    QCOMPARE(QImage(path), pixels);
    QVERIFY(Exiv2TestLog::lines().isEmpty());

    const QList<LmShape*> loaded = LmExifManager::instance().load(path);
    Shapes owner;
    owner.list = loaded;
    // Everything except the selection comes back.
    QCOMPARE(loaded.size(), shapes.list.size() - 1);
    for (int i = 0; i < loaded.size(); ++i) {
        const LmShape* in = shapes.list[i];
        const LmShape* out = loaded[i];
        QCOMPARE(out->shapeType, in->shapeType);
        QList<QPointF> cut;
        for (const QPointF& p : in->pts)
            cut.append(QPointF(int(p.x()), int(p.y())));
        QCOMPARE(out->pts, cut);
        QCOMPARE(out->color, QColor(in->color.rgb()));
        if (in->shapeType == eShapeText) {
            QCOMPARE(out->fontFamily, in->fontFamily);
            QCOMPARE(out->fontSize, in->fontSize);
            QCOMPARE(out->text, in->text);
        } else {
            QCOMPARE(out->lineStyle, in->lineStyle);
            QCOMPARE(out->lineWidth, in->lineWidth);
        }
    }
    QCOMPARE(loaded[12]->text, kSticker);
    QCOMPARE(static_cast<LmBorder*>(loaded[13])->borderStyle, int(eBorderFDiag));
    QCOMPARE(static_cast<LmBorder*>(loaded[13])->brushStyle, Qt::FDiagPattern);

    // Saving again replaces the list.
    QVERIFY(LmExifManager::instance().save(path, {shapes.list[2]}));
    const QList<LmShape*> again = LmExifManager::instance().load(path);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0]->shapeType, int(eShapeCircle));
    qDeleteAll(again);
    // Only the picture is left in the folder, with no temporary or backup file beside it, hidden
    // ones included.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(name));
    QFile::remove(path);
}

void tst_LmExifManager::emptyListLeavesFile()
{
    const QString path = picture("kept.jpg");
    Shapes shapes;
    shapes.add(eShapeLine, {{1, 1}, {9, 9}}, Qt::red, 0, 2);
    QVERIFY(LmExifManager::instance().save(path, shapes.list));
    const QByteArray before = fileContents(path);
    // An empty list is refused, and the bytes on disk and the list stored earlier stay as they
    // were.
    QVERIFY(!LmExifManager::instance().save(path, {}));
    QCOMPARE(fileContents(path), before);
    const QList<LmShape*> back = LmExifManager::instance().load(path);
    QCOMPARE(back.size(), 1);
    qDeleteAll(back);
}

void tst_LmExifManager::failedSaveLeavesFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("penPoints");
    QTest::addColumn<int>("logLines");
    // Rows give the file name, the number of pen points and how many library log lines the failed
    // save leaves.
    QTest::newRow("bmp takes no Exif") << "pic.bmp" << 4 << 1;
    // Exif in a JPEG has to fit one 64 KiB segment.
    // The library drops the entry with only a warning of its own.
    QTest::newRow("too long for a jpeg") << "big.jpg" << 20000 << 0;
}

void tst_LmExifManager::failedSaveLeavesFile()
{
    QFETCH(QString, name);
    QFETCH(int, penPoints);
    QFETCH(int, logLines);
    const QString path = picture(name);
    const QByteArray before = fileContents(path);
    Shapes shapes;
    QList<QPointF> pts;
    for (int i = 0; i < penPoints; ++i)
        pts.append(QPointF(i % 200, i % 150));
    shapes.add(eShapePen, pts, Qt::red, 0, 2);
    QVERIFY(!LmExifManager::instance().save(path, shapes.list));
    // Byte for byte, the failed save changed nothing.
    QCOMPARE(fileContents(path), before);
    QCOMPARE(Exiv2TestLog::lines().size(), logLines);
    // No shape list was left behind either.
    QVERIFY(LmExifManager::instance().load(path).isEmpty());
    QFile::remove(path);
}

void tst_LmExifManager::loadWithoutShapes()
{
    // A picture with no metadata gives an empty list and logs nothing.
    QVERIFY(LmExifManager::instance().load(picture("none.png")).isEmpty());
    QVERIFY(Exiv2TestLog::lines().isEmpty());
    QVERIFY(LmExifManager::instance().load(m_dir.filePath("absent.jpg")).isEmpty());
    // A missing file gives one log line from the library, prefixed "Exiv2:".
    QCOMPARE(Exiv2TestLog::lines().size(), 1);
    QVERIFY(Exiv2TestLog::lines().constLast().startsWith(QLatin1String("Exiv2:")));

    const QString words = m_dir.filePath("words.jpg");
    QFile file(words);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just words");
    file.close();
    QVERIFY(LmExifManager::instance().load(words).isEmpty());
    // A file that is not a picture adds a second line.
    QCOMPARE(Exiv2TestLog::lines().size(), 2);

    // The outlines of a microscope picture are no shape list of any use.
    const QString other = picture("foreign.png");
    // 40 bytes under the maker note key without the format signature must not be read as shapes.
    QVERIFY(LmExifFile::writeValue(other, LmMakerNote::kExifKey, QByteArray(40, 'x')));
    QVERIFY(LmExifManager::instance().load(other).isEmpty());
}

void tst_LmExifManager::damagedBlocks_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    tagShapeRecord line;
    line.kind = eShapeLine;
    line.width = 2;
    line.points = {{1, 1}, {5, 5}};
    // Two identical line records built the same way save builds them.
    const QByteArray good = LmMakerNote::buildBody(LmShapeList::toData({line, line}));
    QByteArray wrongDigest = good;
    // Flips one bit at byte 20, inside the 36-byte header.
    wrongDigest[20] = char(wrongDigest[20] ^ 1);
    QByteArray negative = good;
    // The count starts at byte 36. Setting both its first and last byte to 0xff makes it negative
    // in either byte order.
    negative[36] = char(0xff);
    negative[39] = char(0xff);
    QTest::newRow("intact") << good << 2;
    // A digest mismatch does not stop the records from being read.
    QTest::newRow("wrong digest read anyway") << wrongDigest << 2;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("header only") << good.left(36) << 0;
    // Losing the last 3 bytes drops both records, not only the damaged one.
    QTest::newRow("cut in the second record") << good.left(good.size() - 3) << 0;
    QTest::newRow("negative count") << negative << 0;
}

void tst_LmExifManager::damagedBlocks()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    const QList<LmShape*> shapes = LmExifManager::instance().extractShapes(Exiv2Info{body});
    QCOMPARE(shapes.size(), count);
    qDeleteAll(shapes);
}

QTEST_MAIN(tst_LmExifManager)
#include "tst_lmexifmanager.moc"
