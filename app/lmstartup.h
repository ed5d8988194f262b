#ifndef LMSTARTUP_H
#define LMSTARTUP_H

#include "app/lmpixmappreloader.h"
#include "app/lmwindowgeometry.h"

#include <memory>

class MainWindow;
class QThread;

// The program's start-up between the application object and the event loop, shared by
// main and the start-up benchmark so both run exactly the same steps.
class LmStartup
{
public:
    // The window size and scale for the attached screens, then text tables and font registry.
    // Meanwhile the launch screen's large pictures decode on worker threads, until the
    // launch screen is polished.
    LmStartup();
    // The same, with the launch pictures started before the application object.
    explicit LmStartup(std::unique_ptr<LmPixmapPreloader> launchPictures);
    ~LmStartup();

    // Starts decoding the launch screen's large pictures. Needs no application object:
    // started before it, the decode runs while the toolkit connects to the display.
    static std::unique_ptr<LmPixmapPreloader> startLaunchPictures();
    // Has the workers scale the launch pictures to the sizes they are drawn at in a window
    // of windowSize and ratio.
    static void scaleLaunchPictures(LmPixmapPreloader& pictures, const QSize& windowSize,
                                    float ratio);

    // What has to be settled before the application object is made: how the heap returns
    // memory, its attributes, the names it carries, and HOME (from the password database
    // when unset or not absolute).
    static void prepareApplication();

    const LmWindowGeometry& geometry() const { return windowGeometry; }

    // Fixed size, then centred at the top of the primary screen's available area. Once the
    // launch screen's first paint is over, the font files it does not draw are read.
    void place(MainWindow& window);

private:
    std::unique_ptr<LmPixmapPreloader> launchPictures;
    // Loads the toolkit's image plugins while the window is built.
    std::unique_ptr<QThread> imagePlugins;
    LmWindowGeometry windowGeometry;
};

#endif
