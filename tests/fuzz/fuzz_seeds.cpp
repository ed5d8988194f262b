// Writes a small seed corpus for one fuzzer: intact blocks and a few damaged ones.
//   scopora_fuzz_seeds outline|shapes|history <folder>
#include "annotation/lmshapelist.h"
#include "annotation/lmstickerpath.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmscopeoutline.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdio>

namespace {

// Builds one outline of four parts (ids 0, 5, 7 and 11) that all share one point list mixing plain
// points, control points and a (-0.36, -0.36) point, which the graph widget's tests treat as the
// start of a new figure; only the anchor changes with the id, e.g. id 5 gets (105, 195).
QList<QByteArray> outlineSeeds()
{
    LmScopeOutline outline;
    outline.setScopeKind(0);
    for (int id : {0, 5, 7, 11}) {
        tagScopeOutlinePart part;
        part.part = eScopePart(id);
        part.anchor = QPointF(100 + id, 200 - id);
        part.points = {{10, 10, 0}, {40, 12, 1}, {60, 30, 1}, {80, 80, 0},
                       {-0.36f, -0.36f, 0}, {5, 5, 0}, {10, 10, 0}};
        outline.addPart(part);
    }
    LmScopeOutline empty;
    empty.setScopeKind(1);
    const QByteArray whole = outline.toMakerNote();
    QByteArray wrongDigest = whole;
    // Flips bits in byte 40 of the intact block, so the reader gets a block whose bytes no longer
    // agree with what was written; the block must be longer than 40 bytes for this index.
    wrongDigest[40] = char(wrongDigest[40] ^ 0x5a);
    // Six seeds: the intact block, an empty outline of kind 1, the bare data section, the first
    // half of the block, the damaged block, and the kind signature alone.
    return {whole, empty.toMakerNote(), outline.toData(), whole.left(whole.size() / 2),
            wrongDigest, LmMakerNote::kindSignature()};
}

QList<QByteArray> shapeSeeds()
{
    QList<tagShapeRecord> records;
    // One point count per shape kind 0 to 13, looked up by kind in the loop below.
    const int counts[] = {2, 2, 2, 4, 8, 3, 5, 12, 8, 8, 8, 6, 4, 0};
    for (int kind = 0; kind < 14; ++kind) {
        tagShapeRecord r;
        r.kind = kind;
        // Text records get style 13 and width 24, used as font family and size; other kinds cycle
        // style 0 to 2 and grow wider with the kind.
        r.style = kind == eShapeText ? 13 : kind % 3;
        r.width = kind == eShapeText ? 24 : 2 + kind;
        r.red = quint8(20 * kind);
        r.green = 100;
        r.blue = 200;
        for (int i = 0; i < counts[kind]; ++i)
            r.points.append(QPointF(10 * i, 5 * i + kind));
        if (kind == eShapeText)
            r.text = QStringLiteral("Cell wall");
        if (kind == eShapeStamp)
            r.text = QString(LmStickerPath::kFolder) + "17_bacteria.svg";
        if (kind == eShapeBorder)
            r.pattern = 4;
        records.append(r);
    }
    const QByteArray list = LmShapeList::toData(records);
    const QByteArray body = LmMakerNote::buildBody(list);
    // Five seeds: the full body, the bare list, a body holding only record 10, a body with an
    // empty list, and the first third of the full body.
    return {body, list, LmMakerNote::buildBody(LmShapeList::toData({records[10]})),
            LmMakerNote::buildBody(LmShapeList::toData({})), body.left(body.size() / 3)};
}

// Programs for the history fuzzer: the first byte picks the mode (even: what a page
// sends, odd: stray arguments too), the rest are operations and their arguments.
QList<QByteArray> historySeeds()
{
    QList<QByteArray> seeds;
    // A fixed start state makes every run write the same corpus.
    quint32 state = 12345;
    for (int i = 0; i < 8; ++i) {
        QByteArray program(1, char(i));
        // Program lengths after the mode byte are 96, 192, 288 and 384 bytes, repeated for i from
        // 4 to 7.
        for (int j = 0; j < 96 * (1 + i % 4); ++j) {
            // Linear congruential step; char(state >> 16) keeps bits 16 to 23 of the state as the
            // next byte.
            state = state * 1103515245u + 12345u;
            program.append(char(state >> 16));
        }
        seeds.append(program);
    }
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means bad arguments; 1 means the folder or a file could not be written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s outline|shapes|history <folder>\n", argv[0]);
        return 2;
    }
    const QByteArray kind = argv[1];
    QList<QByteArray> seeds;
    if (kind == "outline")
        seeds = outlineSeeds();
    else if (kind == "shapes")
        seeds = shapeSeeds();
    else if (kind == "history")
        seeds = historySeeds();
    else {
        std::fprintf(stderr, "unknown seed kind %s\n", argv[1]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[2]));
    // mkpath(".") creates the folder and any missing parents, and also succeeds when it already
    // exists.
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 0; i < seeds.size(); ++i) {
        QFile file(dir.filePath(QString("seed_%1").arg(i)));
        // WriteOnly truncates an older seed of the same name; a short write counts as failure too.
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size()) {
            std::fprintf(stderr, "cannot write seed %d\n", i);
            return 1;
        }
    }
    return 0;
}
