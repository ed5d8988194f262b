#ifndef WIDGETTESTHELPERS_H
#define WIDGETTESTHELPERS_H

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

// Helpers shared by the widget kit's tests.
namespace WidgetTest {

// An opaque pixel within tol of b in each channel: painted in that colour, away from edges.
inline bool near(QColor a, QColor b, int tol = 10)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
           && qAbs(a.blue() - b.blue()) <= tol && a.alpha() > 245;
}

inline void enter(QWidget* w)
{
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

inline void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The one running animation owned by object; null when none or more than one runs.
inline QPropertyAnimation* runningAnimation(QObject* object)
{
    QPropertyAnimation* found = nullptr;
    for (auto* a : object->findChildren<QPropertyAnimation*>()) {
        if (a->state() == QAbstractAnimation::Running) {
            if (found)
                return nullptr;
            found = a;
        }
    }
    return found;
}

} // namespace WidgetTest

#endif
