#include "widgets/lmheldkeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <limits>

namespace {
// Shorter than anyone lets a key up and presses it again on purpose, longer than the
// time the program may take between the two halves of a repeat when it is busy.
constexpr int kMinUpTimeMs = 100;
// A press with no release since the last one (the release went to another window):
// a repeat when it comes within the usual delay before repeating starts.
constexpr int kRepeatDelayMs = 1000;
} // namespace

LmHeldKeyFilter::LmHeldKeyFilter(int key, QWidget* widget)
    : QObject(widget), key(key), widget(widget)
{
    clock.start();
    // The window gets each key event once, before any widget: a filter there sees every
    // press and release, whichever widget has the focus.
    qApp->installEventFilter(this);
}

LmHeldKeyFilter::~LmHeldKeyFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

int LmHeldKeyFilter::upTimeMs()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? qMax(kMinUpTimeMs, 1000 / rate) : kMinUpTimeMs;
}

LmHeldKeyFilter::Moment LmHeldKeyFilter::now(const QKeyEvent& event) const
{
    return Moment{event.timestamp(), clock.elapsed()};
}

qint64 LmHeldKeyFilter::elapsed(const Moment& from, const Moment& to)
{
    // The window system's times say when the key moved; ours only when we got to it,
    // which a busy program stretches. Ours serve when it gave none.
    if (from.stamp && to.stamp) {
        const unsigned long diff = to.stamp >= from.stamp
            ? to.stamp - from.stamp
            // X11 times are 32 bits and wrap.
            : static_cast<unsigned long>(static_cast<quint32>(to.stamp - from.stamp));
        return static_cast<qint64>(qMin<unsigned long>(diff, std::numeric_limits<qint32>::max()));
    }
    return to.clock - from.clock;
}

bool LmHeldKeyFilter::acceptPress(const QKeyEvent& event)
{
    const Moment at = now(event);
    bool repeat = event.isAutoRepeat();
    if (!repeat && seenPress) {
        repeat = releasedSincePress ? elapsed(lastRelease, at) <= upTimeMs()
                                    : elapsed(lastPress, at) <= kRepeatDelayMs;
    }
    seenPress = true;
    releasedSincePress = false;
    lastPress = at;
    return !repeat;
}

void LmHeldKeyFilter::noteRelease(const QKeyEvent& event)
{
    releasedSincePress = true;
    lastRelease = now(event);
}

bool LmHeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType() || !widget)
        return false;
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    if (keyEvent->key() != key || watched != widget->window()->windowHandle())
        return false;
    if (type == QEvent::KeyRelease) {
        noteRelease(*keyEvent);
        return false;
    }
    const bool fresh = acceptPress(*keyEvent);
    // A caption being renamed takes its own Delete key.
    const QWidget* focus = QApplication::focusWidget();
    if (fresh && !(focus && focus->testAttribute(Qt::WA_InputMethodEnabled)))
        emit pressed();
    return false;
}
