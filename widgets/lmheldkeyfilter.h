#ifndef LMHELDKEYFILTER_H
#define LMHELDKEYFILTER_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Reports one key once per physical press in a widget's window. Under X11 a held key
// arrives as release/press pairs, flagged as repeats only when the next press is already
// queued, so the flag alone lets a held key through many times. A press counts as a new
// one only when the key has been up for longer than the auto-repeat interval before it.
// Presses while a text field has the focus are the field's.
class LmHeldKeyFilter : public QObject
{
    Q_OBJECT
public:
    // Watches key in the window of widget (whatever window that is when the key comes).
    LmHeldKeyFilter(int key, QWidget* widget);
    ~LmHeldKeyFilter() override;

    // How long the key must have been up for the next press to be a new one, in ms.
    static int upTimeMs();

    // The decision on one event of the key, as the window received it: true for a press
    // that starts a new physical press. Public so the timing can be checked on its own.
    bool acceptPress(const QKeyEvent& event);
    void noteRelease(const QKeyEvent& event);

signals:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Moment
    {
        // The window system's time of the event (0 when it gave none) and ours.
        unsigned long stamp = 0;
        qint64 clock = 0;
    };
    Moment now(const QKeyEvent& event) const;
    static qint64 elapsed(const Moment& from, const Moment& to);

    const int key;
    QPointer<QWidget> widget;
    QElapsedTimer clock;
    bool seenPress = false;
    bool releasedSincePress = false;
    Moment lastPress;
    Moment lastRelease;
};

#endif
