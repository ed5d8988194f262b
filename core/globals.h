#ifndef GLOBALS_H
#define GLOBALS_H

// Scale factor of the whole interface, fixed by MainWindow at start-up; a design
// length n is used as int(n * g_windowRatio).
extern float g_windowRatio;

#include <QString>
#include <QtGlobal>

// A design length scaled to the window, truncated toward zero.
inline int lmScaled(float designPixels)
{
    return int(designPixels * g_windowRatio);
}

// A design length scaled to the window as a real number, for drawn lengths and pens.
inline qreal lmScaledF(float designPixels)
{
    return qreal(designPixels * g_windowRatio);
}

// A design length as written into a style sheet: the decimal product with up to six
// significant digits and no trailing zeros (10 at factor 1, 6.66667 at 2/3).
inline QString lmStyleLength(float designPixels)
{
    return QString::number(double(designPixels * g_windowRatio), 'g', 6);
}

#endif
