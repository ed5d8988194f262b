#ifndef STALLPROBE_H
#define STALLPROBE_H

#include <QElapsedTimer>
#include <QTimer>

// The longest the event loop could not have answered a click while the probe lives: the
// largest gap between the ticks of a 10 ms timer, or since the last tick.
class StallProbe
{
public:
    StallProbe()
    {
        sinceTick.start();
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start(10);
    }

    double longestMs()
    {
        tick();
        return longest;
    }

private:
    void tick()
    {
        longest = qMax(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    }

    QElapsedTimer sinceTick;
    QTimer timer;
    double longest = 0;
};

#endif
