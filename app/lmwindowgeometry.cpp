/*
 * Works out the window size and interface factor from plain screen sizes. compute fits a 16:9
 * window against the narrowest screen's width and the lowest screen's height. placement centres a
 * window horizontally at the top of an available area.
 */
#include "app/lmwindowgeometry.h"

namespace {
constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;
constexpr double kAspect = 16.0 / 9.0;
} // namespace

LmWindowGeometry LmWindowGeometry::compute(const QVector<Screen>& screens, int titleBarHeight)
{
    LmWindowGeometry result;
    if (screens.isEmpty()) {
        result.size = QSize(0, 0);
        return result;
    }

    // The narrowest and the lowest screen may differ; a later screen only wins when
    // strictly smaller.
    int narrowest = 0;
    int lowest = 0;
    for (int i = 1; i < screens.size(); ++i) {
        if (screens[i].full.width() < screens[narrowest].full.width())
            narrowest = i;
        if (screens[i].full.height() < screens[lowest].full.height())
            lowest = i;
    }

    // A screen below 1920x1080 gets a fixed 1280x720 window at factor 2/3, whatever its available
    // area.
    if (screens[narrowest].full.width() < kDesignWidth
        || screens[lowest].full.height() < kDesignHeight) {
        result.size = QSize(1280, 720);
        result.ratio = 2.0f / 3.0f;
        return result;
    }

    const double wa = screens[narrowest].available.width();
    const double ht = double(screens[lowest].available.height()) - titleBarHeight;
    if (ht <= 0 || wa <= 0) { // nothing usable left; keep the design factor
        result.size = QSize(0, 0);
        return result;
    }

    // A wider-than-16:9 area is limited by its height. For example, 1920x1050 available with a 30
    // title bar leaves ht 1020, giving 1813x1020 at a ratio of about 0.944.
    if (wa / ht > kAspect) {
        result.size = QSize(int(ht * kAspect), int(ht));
        result.ratio = float(ht / kDesignHeight);
    } else {
        result.size = QSize(int(wa), int(wa / kAspect));
        result.ratio = float(wa / kDesignWidth);
    }
    return result;
}

QPoint LmWindowGeometry::placement(const QRect& available, const QSize& window)
{
    return QPoint(available.left() + (available.width() - window.width()) / 2, available.top());
}
