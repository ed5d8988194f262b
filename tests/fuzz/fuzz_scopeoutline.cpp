// Feeds arbitrary bytes to the outline reader, both as a whole maker-note value and as a
// bare data section, and checks what it accepts.
#include "metadata/lmscopeoutline.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool sane(double v)
{
    return std::isfinite(v) && std::fabs(v) <= LmScopeOutline::kCoordLimit;
}

void check(const LmScopeOutline& o)
{
    if (!o.isValid()) {
        if (!o.parts().isEmpty())
            __builtin_trap();
        return;
    }
    for (const tagScopeOutlinePart& part : o.parts()) {
        if (!sane(part.anchor.x()) || !sane(part.anchor.y()))
            __builtin_trap();
        for (const tagSPOINT& p : part.points) {
            if (!sane(p.x) || !sane(p.y))
                __builtin_trap();
        }
    }
    // What was read writes back and reads again the same.
    const LmScopeOutline again = LmScopeOutline::fromData(o.toData());
    if (!again.isValid() || again.scopeKind() != o.scopeKind()
        || again.parts().size() != o.parts().size())
        __builtin_trap();
    for (int i = 0; i < o.parts().size(); ++i) {
        if (again.parts()[i].part != o.parts()[i].part
            || again.parts()[i].anchor != o.parts()[i].anchor
            || !(again.parts()[i].points == o.parts()[i].points))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    check(LmScopeOutline::fromMakerNote(bytes));
    check(LmScopeOutline::fromData(bytes));
    return 0;
}
