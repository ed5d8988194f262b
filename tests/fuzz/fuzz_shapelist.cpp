// Feeds arbitrary bytes to the shape-list reader, both as a maker-note block without its
// kind signature (what the shape store hands it) and as a bare list, and checks what it
// accepts.
#include "annotation/lmshapelist.h"
#include "annotation/lmstickerpath.h"
#include "metadata/lmmakernote.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Compares two record lists field by field and in order, for the round trip at the end of check.
bool sameRecords(const QList<tagShapeRecord>& a, const QList<tagShapeRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].style != b[i].style || a[i].width != b[i].width
            || a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue
            || a[i].points != b[i].points || a[i].text != b[i].text || a[i].pattern != b[i].pattern)
            return false;
    }
    return true;
}

void check(const QByteArray& data)
{
    QList<tagShapeRecord> records;
    // A rejected input must not leave any partly read records behind.
    if (!LmShapeList::fromData(data, &records)) {
        if (!records.isEmpty())
            __builtin_trap();
        return;
    }
    for (const tagShapeRecord& r : records) {
        if (!LmShapeList::fitsKind(r.kind, r.points.size()))
            __builtin_trap();
        for (const QPointF& p : r.points) {
            if (qAbs(p.x()) > LmShapeList::kCoordLimit || qAbs(p.y()) > LmShapeList::kCoordLimit)
                __builtin_trap();
        }
        // Text records use width as the font size and style as the font family index; every other
        // kind uses them as line width and line style.
        if (r.kind == eShapeText) {
            if (r.width < LmShapeList::kMinFontSize || r.width > LmShapeList::kMaxFontSize
                || r.style < 0 || r.style >= LmShapeList::kFontFamilyCount)
                __builtin_trap();
        } else if (r.width < LmShapeList::kMinLineWidth || r.width > LmShapeList::kMaxLineWidth
                   || r.style < 0 || r.style >= LmShapeList::kLineStyleCount) {
            __builtin_trap();
        }
        // A stamp record must carry a sticker path that LmStickerPath accepts.
        if (r.kind == eShapeStamp && !LmStickerPath::isValid(r.text))
            __builtin_trap();
        if (r.text.contains(QChar(0)))
            __builtin_trap();
        if (r.pattern < 0 || r.pattern >= LmShapeList::kBorderPatternCount)
            __builtin_trap();
    }
    // What was read writes back and reads again the same.
    const QByteArray again = LmShapeList::toData(records);
    // dataSize must predict exactly how many bytes toData writes.
    if (again.size() != LmShapeList::dataSize(records))
        __builtin_trap();
    QList<tagShapeRecord> back;
    if (!LmShapeList::fromData(again, &back) || !sameRecords(records, back))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 16 MiB are skipped, which also keeps the int(size) cast below from overflowing.
    if (size > (1u << 24))
        return 0;
    // fromRawData wraps the fuzzer's buffer without copying; the buffer stays valid for the whole
    // call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QByteArray section;
    // The section is checked only when splitBody finds a body; the raw bytes are checked as a bare
    // list every time.
    if (LmMakerNote::splitBody(bytes, &section))
        check(section);
    check(bytes);
    return 0;
}
