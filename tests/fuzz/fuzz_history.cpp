// Drives an annotation document through its editor and mouse gesture, without a widget,
// with a program read from the bytes, and checks the history: every step changes what is
// shown, and undoing everything and redoing everything walks the same states.
//
// The first byte picks the mode. Even: only what a page sends (tools, choosers, mouse,
// keys, undo and redo). Odd: the public entries are also called with arguments no page
// sends (shapes only a step holds, strangers, the band, wrong points, values out of
// range), which must be refused without a trace.
#include "annotation/commandaddshape.h"
#include "annotation/lmannotationdocument.h"
#include "annotation/lmannotationeditor.h"
#include "annotation/lmannotationsession.h"
#include "annotation/lmborder.h"
#include "annotation/lmcanvasgesture.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmundocommand.h"
#include "core/lmfont.h"

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>
#include <QImage>
#include <QSize>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// Picture size handed to the session; coord() draws within 0..W and 0..H inclusive.
constexpr int kPictureW = 1600;
constexpr int kPictureH = 1200;
// Caps the ops per input, which bounds both run time and the history checkHistory walks.
constexpr int kMaxOps = 400;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "history fuzzer: %s\n", why);
    // Traps so the fuzzer records this input as a crash, after printing the reason.
    __builtin_trap();
}

class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool atEnd() const { return pos >= size; }
    // Past the end every read gives 0, so a short input still runs with all-zero choices.
    int byte() { return pos < size ? data[pos++] : 0; }
    // Gives 0..n-1, for example byte 23 with n 20 gives 3. When n is 0 or less, no byte is read.
    int upTo(int n) { return n > 0 ? byte() % n : 0; }
    bool flag() { return byte() & 1; }
    // Two bytes make a value up to 65535, reduced modulo limit+1 so that both 0 and limit are
    // reachable.
    double coord(int limit) { return (byte() << 8 | byte()) % (limit + 1); }
    // Mostly inside the picture; now and then far off it, or not a number at all.
    double wild(int limit)
    {
        // Three of the sixteen outcomes give NaN, infinity or a large negative; the other thirteen
        // give a coordinate.
        switch (upTo(16)) {
        case 0: return std::nan("");
        case 1: return HUGE_VAL;
        case 2: return -1e9;
        default: return coord(limit);
        }
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

QByteArray exactState(const LmShape& shape)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // Every field serialised here must match for two states to compare equal; colour is compared
    // through rgba().
    s << shape.shapeType << shape.pts << shape.labelOffset << shape.color.rgba()
      << shape.lineStyle << shape.lineWidth << shape.fontFamily << shape.fontSize << shape.text;
    if (shape.shapeType == eShapeImageRect)
        s << static_cast<const LmImageRect&>(shape).image.size();
    return out;
}

// What is shown: the listed shapes in painting order and the band.
QByteArray snapshot(const LmAnnotationDocument& doc)
{
    QByteArray out;
    for (const LmShape* shape : doc.shapes())
        out += exactState(*shape) + '|';
    // The band is not in shapes(), so it is appended here together with its pattern, which
    // exactState does not record.
    out += exactState(*doc.border()) + QByteArray::number(doc.border()->borderStyle);
    return out;
}

// Holds one session per input plus the shapes the fuzzer made itself. doc, editor and gesture are
// references into annotations, so they must be declared after it to be initialised from it.
struct Session
{
    Session() { annotations.setPicture(QSize(kPictureW, kPictureH), 0.5); }

    // Every shape alive now that a stray call may name: owned here, named by a step, or
    // a stranger of the fuzzer's.
    std::vector<LmShape*> candidates() const
    {
        // Besides the listed shapes, this includes shapes a stray call must be refused for: the
        // band, the stroke, the selection, targets held only by undo steps, and a trailing null.
        std::vector<LmShape*> out(doc.shapes().begin(), doc.shapes().end());
        out.push_back(doc.border());
        if (doc.stroke())
            out.push_back(doc.stroke());
        if (doc.selection())
            out.push_back(doc.selection());
        const QUndoStack* stack = doc.undoStack();
        for (int i = 0; i < stack->count(); ++i) {
            // Only LmUndoCommand steps contribute a target; other commands on the stack add
            // nothing.
            if (auto* step = dynamic_cast<const LmUndoCommand*>(stack->command(i)))
                out.push_back(step->target());
        }
        for (const auto& s : strangers)
            out.push_back(s.get());
        out.push_back(nullptr);
        return out;
    }

    LmShape* pick(Bytes& in) const
    {
        const std::vector<LmShape*> all = candidates();
        // The range covers the whole list, including the trailing null.
        return all.at(size_t(in.upTo(int(all.size()))));
    }

    // A stranger the document took over is no longer the fuzzer's to free.
    void settleStrangers()
    {
        for (auto it = strangers.begin(); it != strangers.end();) {
            // release() before erase makes the unique_ptr give up the shape without deleting it,
            // because the document now holds it.
            if (doc.holdsShape(it->get())) {
                it->release();
                it = strangers.erase(it);
            } else {
                ++it;
            }
        }
    }

    QList<QPointF> points(Bytes& in)
    {
        QList<QPointF> pts;
        // 0..13 points, each coordinate from wild(), so a list may be empty, contain NaN, or lie
        // far off the picture.
        const int n = in.upTo(14);
        for (int i = 0; i < n; ++i)
            pts.append(QPointF(in.wild(kPictureW), in.wild(kPictureH)));
        return pts;
    }

    void pageOp(Bytes& in);
    void strayOp(Bytes& in);
    void checkInvariants() const;
    void checkHistory();

    // The canvas's session; placing its labels after each event stands for the repaint.
    LmAnnotationSession annotations;
    LmAnnotationDocument& doc = *annotations.document();
    LmAnnotationEditor& editor = *annotations.editor();
    LmCanvasGesture& gesture = *annotations.gesture();
    // The buttons the fuzzer treats as down; this set goes with every press, move and release.
    Qt::MouseButtons held;
    // Shapes made by stray ops that the document does not hold; they are freed with the session
    // unless settleStrangers hands them over.
    std::vector<std::unique_ptr<LmShape>> strangers;
};

QColor colour(int i)
{
    static const QColor colours[] = {Qt::red, Qt::blue, Qt::green, Qt::black, Qt::white};
    // The modulo keeps any byte inside the five colours.
    return colours[i % 5];
}

void Session::pageOp(Bytes& in)
{
    const QList<LmShape*>& list = doc.shapes();
    // Twenty outcomes: presses take two and moves three, so drags are frequent. Outcome 19 falls
    // to default.
    switch (in.upTo(20)) {
    case 0:
        editor.createShape(eShapeType(in.upTo(13)), nullptr);
        break;
    case 1:
        editor.setPening(in.flag());
        break;
    case 2:
        editor.setSelection(in.flag());
        break;
    case 3:
    case 4: {
        // One press in six is middle; of the rest, one in eight is right.
        const Qt::MouseButton b = in.upTo(6) == 0 ? Qt::MiddleButton
                                  : in.upTo(8) == 0 ? Qt::RightButton
                                                    : Qt::LeftButton;
        held |= b;
        gesture.press(QPointF(in.coord(kPictureW), in.coord(kPictureH)), b, held);
        break;
    }
    case 5:
    case 6:
    case 7:
        gesture.move(QPointF(in.coord(kPictureW), in.coord(kPictureH)), held);
        break;
    case 8: {
        const Qt::MouseButton b = in.upTo(6) == 0 ? Qt::MiddleButton : Qt::LeftButton;
        held &= ~Qt::MouseButtons(b);
        if (in.upTo(8) != 0) // else the release went to someone else
            gesture.release(held);
        break;
    }
    case 9:
        editor.undo();
        break;
    case 10:
        editor.redo();
        break;
    case 11: {
        const int which = in.upTo(7);
        QVariant value;
        switch (which) {
        case eValueColor: value = colour(in.byte()); break;
        case eValueLineStyle: value = in.upTo(3); break;
        case eValueLineWidth: value = 1 + in.upTo(20); break;
        case eValueFontFamily: value = in.upTo(16); break;
        case eValueFontSize: value = 8 + in.upTo(43); break;
        // Zero to two copies of a, b or c, so an empty text is also tried.
        case eValueText: value = QString(in.upTo(3), QChar('a' + in.upTo(3))); break;
        default: value = in.upTo(10); break;
        }
        editor.setValue(eShapeValue(which), value);
        break;
    }
    case 12:
        editor.removeCurrent();
        break;
    case 13:
        // Null when the list is empty or on one pick in four, otherwise any listed shape.
        editor.setCurShape(list.isEmpty() || in.upTo(4) == 0 ? nullptr
                                                               : list.at(in.upTo(list.size())));
        break;
    case 14: {
        QImage image(1 + in.upTo(60), 1 + in.upTo(60), QImage::Format_RGB32);
        image.fill(Qt::gray);
        // One paste in six gives an empty image.
        editor.paste(in.upTo(6) == 0 ? QImage() : image);
        break;
    }
    case 15:
        editor.reset(in.flag() ? eResetUndoAll : eResetRemoveAll);
        break;
    case 16:
        editor.clearFocus();
        break;
    case 17:
        annotations.endTextEdit();
        break;
    case 18:
        if (LmShape* cur = doc.curShape()) {
            QList<QPointF> pts = cur->pts;
            for (QPointF& p : pts)
                p += QPointF(in.upTo(40) - 20, in.upTo(40) - 20);
            editor.setValue(eValuePts, QVariant::fromValue(pts));
        }
        break;
    default:
        // Offsets range over -40..39 on each axis.
        editor.setValue(eValueLabelOffset, QPointF(in.upTo(80) - 40, in.upTo(80) - 40));
        break;
    }
}

void Session::strayOp(Bytes& in)
{
    switch (in.upTo(9)) {
    case 0:
        editor.setCurShape(pick(in));
        break;
    case 1:
        editor.makeCurrent(pick(in));
        break;
    case 2:
        doc.makeCurrent(pick(in));
        break;
    case 3:
        editor.addStep(pick(in));
        break;
    case 4: {
        // A stranger of any kind, with the points a store or a caller might give it.
        std::unique_ptr<LmShape> shape(LmShapeFactory::createShape(eShapeType(in.upTo(15)), nullptr));
        if (!shape)
            shape = std::make_unique<LmSelection>();
        if (in.flag())
            shape->pts = points(in);
        strangers.push_back(std::move(shape));
        break;
    }
    case 5: {
        LmShape* shape = pick(in);
        // Some picks get backupPts first, so stepPts sees shapes both with and without a backup.
        if (shape && in.flag())
            shape->backupPts();
        editor.stepPts(shape, points(in));
        break;
    }
    case 6: {
        LmShape* shape = pick(in);
        editor.stepLabelOffset(shape, QPointF(in.wild(200), in.wild(200)));
        break;
    }
    case 7: {
        const int which = in.upTo(9);
        QVariant value;
        switch (in.upTo(4)) {
        // An integer from -128 to 127, given to any of nine value indices, beyond the seven page
        // ops use.
        case 0: value = in.byte() - 128; break;
        case 1: value = QVariant::fromValue(points(in)); break;
        case 2: value = QPointF(in.wild(100), in.wild(100)); break;
        default: value = QString(); break;
        }
        editor.setValue(eShapeValue(which), value);
        break;
    }
    default:
        if (in.flag())
            editor.addShape(pick(in));
        else
            editor.removeShape(pick(in));
        break;
    }
    // Runs after every stray op, so any stranger the document now holds leaves the vector before
    // the session would free it.
    settleStrangers();
}

void Session::checkInvariants() const
{
    const QList<LmShape*>& list = doc.shapes();
    for (int i = 0; i < list.size(); ++i) {
        const LmShape* s = list.at(i);
        // Searching from i+1 finds a later duplicate of the same pointer.
        if (!s || list.indexOf(const_cast<LmShape*>(s), i + 1) != -1)
            fail("a listed shape is null or listed twice");
        if (s == doc.border() || s == doc.stroke() || s == doc.selection()
            || s->shapeType == eShapeBorder || s->shapeType == eShapeSelection)
            fail("the band, the stroke or a selection is listed");
        if (!LmAnnotationDocument::fitsPoints(s, s->pts))
            fail("a listed shape has points its kind cannot have");
    }
    if (doc.curShape() && !doc.ownsShape(doc.curShape()))
        fail("the current shape is not owned");
    if (!doc.border()->pts.isEmpty())
        fail("the band has points");
    // The pattern must lie in 0..9.
    if (doc.border()->borderStyle < 0 || doc.border()->borderStyle > 9)
        fail("the band's pattern is no pattern");
}

void Session::checkHistory()
{
    // The drag in progress ends with its own step, as before any undo.
    gesture.end();
    held = {};
    QUndoStack* stack = doc.undoStack();
    // Redoes everything first, so the walk starts from the newest state and covers every step.
    while (stack->canRedo())
        editor.redo();
    // The same states back and forth, each step changing what is shown.
    const QByteArray last = snapshot(doc);
    std::vector<QByteArray> walk = {last};
    while (stack->canUndo()) {
        editor.undo();
        walk.push_back(snapshot(doc));
        // Compared with the state just before this undo. After an undo, index() names the command
        // just undone, so its class name is printed.
        if (walk.back() == walk.at(walk.size() - 2)) {
            const QUndoCommand* step = stack->command(stack->index());
            std::fprintf(stderr, "step %d of %d: %s\n", stack->index(), stack->count(),
                         typeid(*step).name());
            fail("a step changes nothing shown");
        }
    }
    // at walks back through walk; with three steps, walk holds four states and redo checks entries
    // 2, 1 and 0.
    size_t at = walk.size() - 1;
    while (stack->canRedo()) {
        editor.redo();
        if (snapshot(doc) != walk.at(--at))
            fail("redo does not give the state undo left");
    }
    if (snapshot(doc) != last || stack->index() != stack->count())
        fail("redo does not come back to the newest state");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Set before the application is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so one application lives across all inputs.
    static QGuiApplication app(*argc, *argv);
    LmFont::instance().initFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    // The first byte's low bit selects stray mode; it is consumed, so the ops start at the second
    // byte.
    const bool stray = in.byte() & 1;
    Session session;
    for (int op = 0; op < kMaxOps && !in.atEnd(); ++op) {
        // In stray mode, about one op in three is a stray call.
        if (stray && in.upTo(3) == 0)
            session.strayOp(in);
        else
            session.pageOp(in);
        session.annotations.placeLabels();
        // Checked after every op, so a broken state is caught at the op that made it.
        session.checkInvariants();
    }
    session.checkHistory();
    return 0;
}
