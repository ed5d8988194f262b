/*
 * Tests the binary shape list format. toData packs records into 32-bit fields, low byte first, and
 * dataSize predicts the packed length. fromData reads bytes back, clamps out-of-range fields,
 * skips records unfit for their kind and refuses truncated or overlong input. Records made with
 * record go through toData, while Pack writes bytes by hand so that damaged fields can appear as
 * they stand. LmStickerPath::isValid accepts only files directly inside the sticker resource
 * folder.
 */
#include "annotation/lmshapelist.h"
#include "annotation/lmstickerpath.h"

#include <QtTest>

#include <limits>

// Lets data rows carry a QList<int> column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Colour is always 1, 2, 3, so round trips can check that the colour bytes survive.
tagShapeRecord record(qint32 kind, qint32 style, qint32 width, QList<QPointF> points,
                      const QString& text = QString(), qint32 pattern = 0)
{
    tagShapeRecord r;
    r.kind = kind;
    r.style = style;
    r.width = width;
    r.red = 1;
    r.green = 2;
    r.blue = 3;
    r.points = points;
    r.text = text;
    r.pattern = pattern;
    return r;
}

// Eight points: the four corners of an 8 x 4 box and then its four edge midpoints. This is the
// count the tests use for text and for kinds 4, 8 and 9.
QList<QPointF> box()
{
    return {{0, 0}, {8, 0}, {8, 4}, {0, 4}, {0, 2}, {4, 0}, {8, 2}, {4, 4}};
}

// n points (i, 2i), distinct so that order is checked too.
QList<QPointF> count(int n)
{
    QList<QPointF> pts;
    for (int i = 0; i < n; ++i)
        pts.append(QPointF(i, 2 * i));
    return pts;
}

// Hand-packed records, so damaged fields can be written as they stand.
class Pack
{
public:
    // Writes low byte first, so 1 becomes 01 00 00 00.
    Pack& i(qint32 v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.append(char((quint32(v) >> (8 * k)) & 0xff));
        return *this;
    }
    // Writes the fields fromData takes as a record header, with kind, style, width and point count
    // as given and the rest fixed. The colour word gives red 0x10, green 0x20 and blue 0x30 in the
    // clamped test.
    Pack& head(qint32 kind, qint32 n, qint32 style = 0, qint32 width = 2)
    {
        return i(kind).i(0).i(style).i(width).i(1).i(0).i(0x00302010).i(0).i(n);
    }
    // Point k is written as the integers (k, k).
    Pack& points(int n)
    {
        for (int k = 0; k < n; ++k)
            i(k).i(k);
        return *this;
    }
    // The declared length m is written independently of s, so tests can declare a length that
    // disagrees with the characters that follow. Each character is written as two bytes, low
    // first.
    Pack& text(const QString& s, qint32 m)
    {
        i(m);
        for (QChar c : s)
            bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        return *this;
    }
    QByteArray bytes;
};

// Reduces a parse result to its kinds for comparison.
QList<int> kinds(const QList<tagShapeRecord>& records)
{
    QList<int> out;
    for (const tagShapeRecord& r : records)
        out.append(r.kind);
    return out;
}

// A file directly in the sticker folder, which isValid accepts.
const QString kSticker = QStringLiteral(":/images/main/measure/stamp/08_heart.svg");

} // namespace

class tst_LmShapeList : public QObject
{
    Q_OBJECT
private slots:
    void golden();
    void sizes();
    void roundTrip();
    void everyTruncationIsRefused();
    void damaged_data();
    void damaged();
    void clamped();
    void stickerPaths_data();
    void stickerPaths();
};

void tst_LmShapeList::golden()
{
    tagShapeRecord line = record(0, 1, 5, {{10.9, 3.2}, {-4.7, 20}});
    line.red = 255;
    line.green = line.blue = 0;
    tagShapeRecord text = record(10, 15, 24, box(), "Hi");
    tagShapeRecord band = record(13, 0, 6, {}, QString(), 3);
    band.red = 0;
    band.green = 128;
    band.blue = 255;
    const QByteArray expected = QByteArray::fromHex(
        "03000000000000000000000001000000050000000100000000000000ff000000"
        "00000000020000000a00000003000000fcffffff140000000a00000000000000"
        "0f00000018000000010000000000000001020300000000000800000000000000"
        "0000000008000000000000000800000004000000000000000400000000000000"
        "0200000004000000000000000800000002000000040000000400000003000000"
        "4800690000000d00000000000000000000000600000001000000000000000080"
        "ff00000000000000000003000000");
    const QList<tagShapeRecord> list = {line, text, band};
    // The fixed bytes pin the format exactly; any change in field order or width fails here.
    QCOMPARE(LmShapeList::toData(list).toHex(), expected.toHex());
    // dataSize must match the real length of toData.
    QCOMPARE(LmShapeList::dataSize(list), qint64(expected.size()));

    QList<tagShapeRecord> back;
    QVERIFY(LmShapeList::fromData(expected, &back));
    QCOMPARE(kinds(back), QList<int>({0, 10, 13}));
    // Cut toward zero.
    QCOMPARE(back[0].points, QList<QPointF>({{10, 3}, {-4, 20}}));
    QCOMPARE(back[1].text, QString("Hi"));
    QCOMPARE(back[2].pattern, 3);
    QCOMPARE(back[2].blue, quint8(255));
}

// An eight-point text takes 4 (list count) + 36 (header) + 64 (8 points of 8 bytes) + 4 (text
// length) + 2, even when the text is empty. Each further character adds 2, so five characters add
// 10. A kind-13 record has no points and only a 4-byte pattern after its header.
void tst_LmShapeList::sizes()
{
    const qint64 bare = LmShapeList::dataSize({record(10, 0, 12, box())});
    QCOMPARE(bare, 4 + 36 + 64 + 4 + 2);
    QCOMPARE(LmShapeList::dataSize({record(10, 0, 12, box(), "12345")}), bare + 10);
    QCOMPARE(LmShapeList::dataSize({record(13, 0, 6, {})}), qint64(4 + 36 + 4));
    QCOMPARE(LmShapeList::dataSize({}), qint64(4));
}

// One record for each kind 0 to 13, each with a point count the reader keeps; every field must
// come back unchanged.
void tst_LmShapeList::roundTrip()
{
    const QList<tagShapeRecord> in = {
        record(0, 0, 2, count(2)), record(1, 1, 3, count(2)), record(2, 2, 4, count(2)),
        record(3, 0, 5, count(4)), record(4, 1, 6, box()), record(5, 2, 7, count(3)),
        record(6, 0, 8, count(5)), record(7, 1, 9, count(12)), record(8, 2, 10, box()),
        record(9, 0, 11, box()), record(10, 13, 30, box(), "a text"),
        record(11, 1, 20, count(40)), record(12, 0, 2, count(4), kSticker),
        record(13, 0, 6, {}, QString(), 9)};
    QList<tagShapeRecord> out;
    QVERIFY(LmShapeList::fromData(LmShapeList::toData(in), &out));
    QCOMPARE(out.size(), in.size());
    for (int k = 0; k < in.size(); ++k) {
        QCOMPARE(out[k].kind, in[k].kind);
        QCOMPARE(out[k].style, in[k].style);
        QCOMPARE(out[k].width, in[k].width);
        QCOMPARE(out[k].points, in[k].points);
        QCOMPARE(out[k].text, in[k].text);
        QCOMPARE(out[k].pattern, in[k].pattern);
        QCOMPARE(out[k].red, quint8(1));
        QCOMPARE(out[k].green, quint8(2));
        QCOMPARE(out[k].blue, quint8(3));
    }
}

void tst_LmShapeList::everyTruncationIsRefused()
{
    const QByteArray data = LmShapeList::toData(
        {record(10, 1, 12, box(), "text"), record(11, 0, 2, count(3)), record(13, 0, 6, {}, {}, 2)});
    QList<tagShapeRecord> out;
    // Every strict prefix is refused and leaves the output empty.
    for (int len = 0; len < data.size(); ++len) {
        QVERIFY2(!LmShapeList::fromData(data.left(len), &out), qPrintable(QString::number(len)));
        QVERIFY(out.isEmpty());
    }
    // Bytes after the last record are ignored.
    QVERIFY(LmShapeList::fromData(data + "tail", &out));
    QCOMPARE(out.size(), 3);
}

void tst_LmShapeList::damaged_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("kinds");

    // Rows show the reading rules. A negative list count reads as no records, but a huge count or
    // one past the data is refused. A negative point count, a count unfit for the kind, a pen with
    // no points, a frame band with points, kinds 14, 15 and negative kinds, and a sticker outside
    // its folder each drop only their record. A frame band with points still has its pattern read,
    // so the next record stays aligned. Text or pattern bytes past the end are refused.
    const qint32 huge = std::numeric_limits<qint32>::max();
    QTest::newRow("empty") << QByteArray() << false << QList<int>();
    QTest::newRow("no records") << Pack().i(0).bytes << true << QList<int>();
    QTest::newRow("negative count") << Pack().i(-1).head(0, 2).points(2).bytes << true << QList<int>();
    QTest::newRow("huge count") << Pack().i(huge).head(0, 2).points(2).bytes << false << QList<int>();
    QTest::newRow("count past the records") << Pack().i(2).head(0, 2).points(2).bytes << false
                                            << QList<int>();
    QTest::newRow("point count past the end") << Pack().i(1).head(11, 9).points(3).bytes << false
                                              << QList<int>();
    QTest::newRow("huge point count") << Pack().i(1).head(11, huge).points(3).bytes << false
                                      << QList<int>();
    QTest::newRow("negative point count skips the record")
        << Pack().i(2).head(0, -4).head(11, 2).points(2).bytes << true << QList<int>({11});
    QTest::newRow("point count unfit for the kind")
        << Pack().i(3).head(0, 3).points(3).head(7, 11).points(11).head(4, 8).points(8).bytes << true
        << QList<int>({4});
    QTest::newRow("pen without points") << Pack().i(1).head(11, 0).bytes << true << QList<int>();
    QTest::newRow("frame band with points")
        << Pack().i(2).head(13, 1).points(1).i(1).head(13, 0).i(2).bytes << true << QList<int>({13});
    QTest::newRow("selection, pasted picture and unknown kinds are skipped")
        << Pack().i(4).head(14, 8).points(8).head(15, 4).points(4).head(-7, 1).points(1)
               .head(0, 2).points(2).bytes
        << true << QList<int>({0});
    QTest::newRow("text length past the end") << Pack().i(1).head(10, 8).points(8).text("ab", 9).bytes
                                              << false << QList<int>();
    QTest::newRow("huge text length") << Pack().i(1).head(10, 8).points(8).text("ab", huge).bytes
                                      << false << QList<int>();
    QTest::newRow("negative text length") << Pack().i(1).head(10, 8).points(8).text("", -3).bytes
                                          << true << QList<int>({10});
    QTest::newRow("text tail missing") << Pack().i(1).head(10, 8).points(8).bytes << false
                                       << QList<int>();
    QTest::newRow("frame pattern missing") << Pack().i(1).head(13, 0).bytes << false << QList<int>();
    QTest::newRow("sticker outside the stickers")
        << Pack().i(2).head(12, 4).points(4).text(QString("/etc/passwd") + QChar(0), 12)
               .head(12, 4).points(4).text(kSticker + QChar(0), kSticker.size() + 1).bytes
        << true << QList<int>({12});
}

void tst_LmShapeList::damaged()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    QFETCH(QList<int>, kinds);
    // Pre-filled so the expected kinds show that fromData replaces the list, and leaves it empty
    // on failure.
    QList<tagShapeRecord> out = {record(0, 0, 2, count(2))};
    QCOMPARE(LmShapeList::fromData(data, &out), ok);
    QCOMPARE(::kinds(out), kinds);
}

// Out-of-range fields are clamped, not refused. Coordinates are held to plus or minus kCoordLimit.
// Line width 0 and 500 go to the minimum and maximum, and line styles 7 and -1 become 0. Text
// style 40 goes to the last font family and -2 to 0, while font sizes 2 and 99 go to the limits.
// Patterns 12 and -1 become 0.
void tst_LmShapeList::clamped()
{
    const qint32 big = std::numeric_limits<qint32>::max();
    const QByteArray data = Pack().i(6)
        .head(0, 2, 7, 0).i(big).i(-big).i(3).i(4)
        .head(0, 2, -1, 500).points(2)
        .head(10, 8, 40, 2).points(8).text(QString("ab") + QChar(0) + "cd" + QChar(0), 6)
        .head(10, 8, -2, 99).points(8).text("", 0)
        .head(13, 0).i(12)
        .head(13, 0).i(-1).bytes;
    QList<tagShapeRecord> out;
    QVERIFY(LmShapeList::fromData(data, &out));
    QCOMPARE(out.size(), 6);
    const double lim = LmShapeList::kCoordLimit;
    QCOMPARE(out[0].points, QList<QPointF>({{lim, -lim}, {3, 4}}));
    QCOMPARE(out[0].style, 0);
    QCOMPARE(out[0].width, LmShapeList::kMinLineWidth);
    QCOMPARE(out[1].style, 0);
    QCOMPARE(out[1].width, LmShapeList::kMaxLineWidth);
    QCOMPARE(out[2].style, LmShapeList::kFontFamilyCount - 1);
    QCOMPARE(out[2].width, LmShapeList::kMinFontSize);
    // A text comes back cut at its first 0 unit.
    QCOMPARE(out[2].text, QString("ab"));
    QCOMPARE(out[3].style, 0);
    QCOMPARE(out[3].width, LmShapeList::kMaxFontSize);
    QCOMPARE(out[3].text, QString());
    QCOMPARE(out[4].pattern, 0);
    QCOMPARE(out[5].pattern, 0);
    QCOMPARE(out[0].red, quint8(0x10));
    QCOMPARE(out[0].green, quint8(0x20));
    QCOMPARE(out[0].blue, quint8(0x30));
}

// Only a file name directly under the stamp folder passes. Other resources, .. steps, sub folders,
// the folder itself, a 300-character name and an empty string are refused.
void tst_LmShapeList::stickerPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::newRow("own sticker") << kSticker << true;
    QTest::newRow("file system") << "/home/pupil/picture.svg" << false;
    QTest::newRow("other resource") << ":/images/main/measure/sticker.svg" << false;
    QTest::newRow("climbing out") << ":/images/main/measure/stamp/../../x.svg" << false;
    QTest::newRow("sub folder") << ":/images/main/measure/stamp/a/b.svg" << false;
    QTest::newRow("folder itself") << ":/images/main/measure/stamp/" << false;
    QTest::newRow("too long") << ":/images/main/measure/stamp/" + QString(300, 'a') << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_LmShapeList::stickerPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QCOMPARE(LmStickerPath::isValid(path), ok);
}

// Runs without an application object, since nothing here paints.
QTEST_APPLESS_MAIN(tst_LmShapeList)
#include "tst_lmshapelist.moc"
