#ifndef LMWINDOWGEOMETRY_H
#define LMWINDOWGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Window size and interface scale worked out from the screens, kept free of the
// toolkit's screen objects so every case can be checked without a display.
struct LmWindowGeometry
{
    struct Screen
    {
        QSize full;      // QScreen::size()
        QSize available; // QScreen::availableSize()
    };

    QSize size;
    float ratio = 1.0f;

    static LmWindowGeometry compute(const QVector<Screen>& screens, int titleBarHeight);
    // Frame position: centred horizontally at the top of the available area.
    static QPoint placement(const QRect& available, const QSize& window);
};

#endif
