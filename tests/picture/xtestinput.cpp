/*
 * Drives an X server through its XTest extension: open connects to the named display and checks
 * that XTest is there, then each input call sends one fake pointer, key or button event and
 * flushes it at once. The connection is kept as a void pointer that dpy casts back, so the header
 * needs no Xlib. The other calls use it unchecked, so open must succeed first.
 */
#include "tests/picture/xtestinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}
} // namespace

bool XTestInput::open(const char* name)
{
    display = XOpenDisplay(name);
    if (!display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(dpy(display), &event, &error, &major, &minor);
}

XTestInput::~XTestInput()
{
    if (display)
        XCloseDisplay(dpy(display));
}

bool XTestInput::autoRepeatOn() const
{
    XKeyboardState keyboard;
    XGetKeyboardControl(dpy(display), &keyboard);
    return keyboard.global_auto_repeat == AutoRepeatModeOn;
}

void XTestInput::moveTo(int x, int y)
{
    // Screen -1 moves the pointer on whichever screen it is already on.
    XTestFakeMotionEvent(dpy(display), -1, x, y, CurrentTime);
    XFlush(dpy(display));
}

void XTestInput::key(Key key, bool down, unsigned long afterMs)
{
    // Only a starting value: each Key case sets its own keysym.
    KeySym sym = XK_F12;
    switch (key) {
    case Delete: sym = XK_Delete; break;
    case F12: sym = XK_F12; break;
    case Control: sym = XK_Control_L; break;
    case Shift: sym = XK_Shift_L; break;
    case A: sym = XK_a; break;
    case Z: sym = XK_z; break;
    }
    // The last argument is the server-side delay in milliseconds, so afterMs 0 sends the event
    // with no delay.
    XTestFakeKeyEvent(dpy(display), XKeysymToKeycode(dpy(display), sym), down ? True : False,
                      afterMs ? afterMs : CurrentTime);
    XFlush(dpy(display));
}

void XTestInput::leftButton(bool down)
{
    // Button 1 is the left button.
    XTestFakeButtonEvent(dpy(display), 1, down ? True : False, CurrentTime);
    XFlush(dpy(display));
}
