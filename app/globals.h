#ifndef GLOBALS_H
#define GLOBALS_H

// Scale factor of the whole interface, fixed by MainWindow at start-up; a design
// length n is used as int(n * g_windowRatio).
extern float g_windowRatio;

// A design length scaled to the window, truncated toward zero.
inline int lmScaled(float designPixels)
{
    return int(designPixels * g_windowRatio);
}

#endif
