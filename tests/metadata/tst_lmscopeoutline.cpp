/*
 * Checks LmScopeOutline's serialised form: toData and fromData for the bare data section, and
 * toMakerNote and fromMakerNote for a whole block that LmMakerNote builds around it. Pack writes a
 * section by hand: the scope kind and part count, then for each part its id, point count and
 * anchor, then each point as x, y and a control int. All ints are little-endian and floats are
 * stored as their raw bits, so tests can write counts that do not match the records. The tests
 * cover a full round trip, every truncation, damaged counts, coordinate clamping, and a block
 * whose bytes were altered.
 */
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutline.h"

#include <QtTest>

#include <cstring>
#include <limits>

// Registers QList<int> so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Hand-packed data sections, so damaged counts can be written as they stand.
class Pack
{
public:
    Pack& i(qint32 v)
    {
        // Low byte first, whatever the host's byte order.
        for (int k = 0; k < 4; ++k)
            bytes.append(char((quint32(v) >> (8 * k)) & 0xff));
        return *this;
    }
    Pack& f(float v)
    {
        quint32 u;
        // memcpy copies the float's bit pattern into an int without breaking aliasing rules, so
        // NaN and infinity are written exactly.
        std::memcpy(&u, &v, 4);
        return i(qint32(u));
    }
    // A point is 12 bytes: x, y, then the control value.
    Pack& point(float x, float y, qint32 control = 0) { return f(x).f(y).i(control); }
    // A part header is 16 bytes: id, point count, then the anchor, which defaults to (5, 6).
    Pack& head(qint32 part, qint32 n, float ax = 5, float ay = 6) { return i(part).i(n).f(ax).f(ay); }
    QByteArray bytes;
};

LmScopeOutline sample()
{
    LmScopeOutline outline;
    outline.setScopeKind(0);
    tagScopeOutlinePart a;
    // The round trip expects the three parts back, in this order, with ids 5, 9 and 42.
    a.part = eScopeOL;
    a.anchor = QPointF(300.5, 410);
    // Two figures split by a break, the second with a curve.
    a.points = {{10, 10, 0}, {50, 10, 0}, {50, 40, 0}, {10, 10, 0}, {-0.36f, -0.36f, 0},
                {100, 100, 0}, {120, 90, 1}, {140, 110, 1}, {160, 100, 0}, {100, 100, 0}};
    // A part with no points must still be written and read back.
    tagScopeOutlinePart empty;
    empty.part = eScopeIL;
    empty.anchor = QPointF(1, 2);
    tagScopeOutlinePart foreign;
    // An id outside the enum is kept as its number.
    foreign.part = eScopePart(42);
    foreign.anchor = QPointF(7, 8);
    foreign.points = {{1, 1, 0}, {2, 2, 0}};
    outline.addPart(a);
    outline.addPart(empty);
    outline.addPart(foreign);
    return outline;
}

QList<int> partIds(const LmScopeOutline& o)
{
    QList<int> ids;
    for (const tagScopeOutlinePart& p : o.parts())
        ids.append(int(p.part));
    return ids;
}

} // namespace

class tst_LmScopeOutline : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void everyTruncationIsRefused();
    void damaged_data();
    void damaged();
    void pointsAndAnchorsAreRead();
    void coordinatesAreClamped();
    void wrongDigestIsReadAnyway();
};

void tst_LmScopeOutline::roundTrip()
{
    const LmScopeOutline in = sample();
    const LmScopeOutline out = LmScopeOutline::fromMakerNote(in.toMakerNote());
    QVERIFY(out.isValid());
    QCOMPARE(out.scopeKind(), 0);
    QCOMPARE(partIds(out), QList<int>({5, 9, 42}));
    for (int k = 0; k < in.parts().size(); ++k) {
        QCOMPARE(out.parts()[k].anchor, in.parts()[k].anchor);
        QVERIFY(out.parts()[k].points == in.parts()[k].points);
    }
}

void tst_LmScopeOutline::everyTruncationIsRefused()
{
    const QByteArray data = sample().toData();
    // Every prefix shorter than the whole section, the empty one included, must be refused.
    for (int len = 0; len < data.size(); ++len)
        QVERIFY2(!LmScopeOutline::fromData(data.left(len)).isValid(), qPrintable(QString::number(len)));
    // Bytes after the last record are tolerated.
    QCOMPARE(LmScopeOutline::fromData(data + "tail").parts().size(), 3);
}

void tst_LmScopeOutline::damaged_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("ids");

    const qint32 huge = std::numeric_limits<qint32>::max();
    const qint32 lowest = std::numeric_limits<qint32>::min();
    QTest::newRow("empty") << QByteArray() << false << QList<int>();
    QTest::newRow("scope kind only") << Pack().i(0).bytes << false << QList<int>();
    // Zero, negative and lowest part counts all read as a valid outline with no parts.
    QTest::newRow("no parts") << Pack().i(1).i(0).bytes << true << QList<int>();
    QTest::newRow("negative part count") << Pack().i(1).i(-3).bytes << true << QList<int>();
    QTest::newRow("lowest part count") << Pack().i(1).i(lowest).bytes << true << QList<int>();
    // A huge count with a single record is refused because the records run out.
    QTest::newRow("huge part count") << Pack().i(1).i(huge).head(0, 0).bytes << false << QList<int>();
    QTest::newRow("part count past the records") << Pack().i(0).i(2).head(3, 0).bytes << false
                                                 << QList<int>();
    QTest::newRow("zero points") << Pack().i(0).i(2).head(3, 0).head(4, 1).point(1, 1).bytes
                                 << true << QList<int>({3, 4});
    // A negative point count reads as zero points, so the next header is read straight after the
    // anchor.
    QTest::newRow("negative point count")
        << Pack().i(0).i(2).head(3, -5).head(4, 1).point(1, 1).bytes << true << QList<int>({3, 4});
    QTest::newRow("huge point count") << Pack().i(0).i(1).head(3, huge).point(1, 1).bytes << false
                                      << QList<int>();
    QTest::newRow("point count past the end")
        << Pack().i(0).i(1).head(3, 5).point(1, 1).point(2, 2).bytes << false << QList<int>();
    // Parts are neither merged nor sorted: duplicate ids stay, in file order.
    QTest::newRow("duplicate ids kept in order")
        << Pack().i(1).i(3).head(7, 1).point(1, 1).head(7, 1).point(2, 2).head(0, 0).bytes << true
        << QList<int>({7, 7, 0});
    // Neither the scope kind nor the part ids are range-checked.
    QTest::newRow("any scope kind and part id")
        << Pack().i(-99).i(2).head(-1, 0).head(lowest, 0).bytes << true << QList<int>({-1, lowest});
}

void tst_LmScopeOutline::damaged()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, valid);
    QFETCH(QList<int>, ids);
    const LmScopeOutline o = LmScopeOutline::fromData(data);
    QCOMPARE(o.isValid(), valid);
    QCOMPARE(partIds(o), ids);
    // The same section inside a whole block behaves alike.
    QCOMPARE(LmScopeOutline::fromMakerNote(LmMakerNote::build(data)).isValid(), valid);
}

void tst_LmScopeOutline::pointsAndAnchorsAreRead()
{
    // Distinct values for every field, so a swapped or shifted field would show.
    const QByteArray data = Pack().i(1).i(1).head(4, 2, 12.5f, -3).point(1.5f, 2.5f, 1).point(-1, 9, 0).bytes;
    const LmScopeOutline o = LmScopeOutline::fromData(data);
    QVERIFY(o.isValid());
    QCOMPARE(o.scopeKind(), 1);
    QCOMPARE(o.parts().size(), 1);
    QCOMPARE(o.parts()[0].anchor, QPointF(12.5, -3));
    QVERIFY(o.parts()[0].points == QList<tagSPOINT>({{1.5f, 2.5f, 1}, {-1, 9, 0}}));
}

void tst_LmScopeOutline::coordinatesAreClamped()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QByteArray data =
        Pack().i(0).i(1).head(0, 3, nan, -inf).point(inf, nan).point(-1e30f, 1e30f).point(3, 4).bytes;
    const LmScopeOutline o = LmScopeOutline::fromData(data);
    QVERIFY(o.isValid());
    const float lim = LmScopeOutline::kCoordLimit;
    QCOMPARE(o.parts()[0].anchor, QPointF(0, -lim));
    QVERIFY(o.parts()[0].points == QList<tagSPOINT>({{lim, 0, 0}, {-lim, lim, 0}, {3, 4, 0}}));
}

void tst_LmScopeOutline::wrongDigestIsReadAnyway()
{
    QByteArray value = sample().toMakerNote();
    // Three bytes inside the block are changed; the parts must still read back.
    value[35] = char(value[35] ^ 0xff);
    value[20] = 0;
    value[48] = 1;
    QCOMPARE(partIds(LmScopeOutline::fromMakerNote(value)), QList<int>({5, 9, 42}));
}

QTEST_APPLESS_MAIN(tst_LmScopeOutline)
#include "tst_lmscopeoutline.moc"
