#ifndef LMSTARTUP_H
#define LMSTARTUP_H

#include "app/lmwindowgeometry.h"

class MainWindow;

// The program's start-up between the application object and the event loop, shared by
// main and the start-up benchmark so both run exactly the same steps.
class LmStartup
{
public:
    // Text tables, font registry, then the window size and scale for the attached screens.
    static LmWindowGeometry prepare();
    // Fixed size, then centred at the top of the primary screen's available area.
    static void place(MainWindow& window, const LmWindowGeometry& geometry);
};

#endif
