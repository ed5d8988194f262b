/*
 * Checks LmMakerNote, which wraps outline data in a signed block, against a block written by hand:
 * LmScopeOutline::toMakerNote, build and buildBody must produce exactly those bytes, and split
 * must give the outline data back. split reports two results, whether the data could be taken out
 * and whether it checks out. The rows separate values it rejects from damaged values it still
 * reads. buildBody and splitBody work on the same block without its first 16 bytes.
 */
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutline.h"

#include <QtTest>

class tst_LmMakerNote : public QObject
{
    Q_OBJECT
private slots:
    void golden();
    void split_data();
    void split();
    void tooLarge();
};

namespace {

// Written by hand from the block layout: both signatures, MD5 of (size, data), size
// 36 + 48, and an outline section of scope kind 1 with one part, id 3, of two points.
QByteArray goldenBlock()
{
    // Compared byte for byte, so any change to the layout or to how the outline is encoded has to
    // be made here by hand as well.
    return QByteArray::fromHex("0d78f9549a0ac04988881fe8e570874a"
                               "e102a12ecf6bae4f90a77208805eade6"
                               "21a3549c0595c8b75c7e32aa6cdd7135"
                               "54000000010000000100000003000000"
                               "02000000000028410000a2410000803f"
                               "000000400000000000006040000080c0"
                               "01000000");
}

} // namespace

void tst_LmMakerNote::golden()
{
    LmScopeOutline outline;
    outline.setScopeKind(1);
    tagScopeOutlinePart part;
    part.part = eScopeFK;
    part.anchor = QPointF(10.5, 20.25);
    part.points = {{1.0f, 2.0f, 0}, {3.5f, -4.0f, 1}};
    outline.addPart(part);
    // Compared as hex so that a mismatch prints readable bytes.
    QCOMPARE(outline.toMakerNote().toHex(), goldenBlock().toHex());
    QCOMPARE(LmMakerNote::build(outline.toData()), goldenBlock());
    // The body is the same block without its first 16 bytes.
    QCOMPARE(LmMakerNote::buildBody(outline.toData()), goldenBlock().mid(16));

    QByteArray data;
    bool intact = false;
    QVERIFY(LmMakerNote::split(goldenBlock(), &data, &intact));
    QVERIFY(intact);
    QCOMPARE(data, outline.toData());
}

void tst_LmMakerNote::split_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("intact");

    const QByteArray good = goldenBlock();
    // Returns the golden block with one byte replaced, to damage a single field.
    const auto patched = [&](int at, char c) {
        QByteArray v = good;
        v[at] = c;
        return v;
    };
    QTest::newRow("golden") << good << true << true;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("kind signature only") << LmMakerNote::kindSignature() << false << false;
    QTest::newRow("17 bytes") << good.left(17) << false << false;
    // 51 bytes fails and 52 bytes succeeds with empty data, so the rows put the end of the header
    // at 52 bytes.
    QTest::newRow("header less one") << good.left(51) << false << false;
    QTest::newRow("header, empty data") << good.left(52) << true << false;
    QTest::newRow("foreign signature") << patched(3, 'x') << false << false;
    QTest::newRow("another maker's note") << QByteArray("Nikon\0\2\0\0\0MM\0*\0\0\0\10", 18) + good
                                          << false << false;
    // What the readers tolerate: the rest is read even though it does not check out.
    QTest::newRow("wrong format signature") << patched(20, 0) << true << false;
    QTest::newRow("wrong digest") << patched(40, 0) << true << false;
    QTest::newRow("wrong size field") << patched(48, 0x55) << true << false;
    QTest::newRow("changed data") << patched(60, 7) << true << false;
    // The extra bytes are returned as part of the data but spoil the check, so intact is false.
    QTest::newRow("trailing bytes") << good + "xy" << true << false;
}

void tst_LmMakerNote::split()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, ok);
    QFETCH(bool, intact);
    QByteArray data("untouched");
    // isIntact starts as the opposite of the expected value, so each row proves that split writes
    // it.
    bool isIntact = !intact;
    QCOMPARE(LmMakerNote::split(value, &data, &isIntact), ok);
    QCOMPARE(isIntact, intact);
    // On failure data must keep its old value; on success it is everything after the header.
    QCOMPARE(data, ok ? value.mid(LmMakerNote::kHeaderSize) : QByteArray("untouched"));
    if (ok)
        QCOMPARE(LmMakerNote::splitBody(value.mid(16), &data), true);
}

void tst_LmMakerNote::tooLarge()
{
    const QByteArray data(LmMakerNote::kMaxDataSize + 1, 'a');
    // Data one byte over kMaxDataSize gives an empty block, while empty data gives a block the
    // size of the header alone.
    QVERIFY(LmMakerNote::build(data).isEmpty());
    QCOMPARE(LmMakerNote::build(QByteArray()).size(), LmMakerNote::kHeaderSize);
}

QTEST_APPLESS_MAIN(tst_LmMakerNote)
#include "tst_lmmakernote.moc"
