#ifndef XTESTINPUT_H
#define XTESTINPUT_H

// Real input through the X server's XTest extension, kept apart from the toolkit's
// headers, which Xlib's macros (KeyPress, None, ...) would break.
class XTestInput
{
public:
    enum Key { Delete, F12, Control, Shift, A, Z };

    // Opens the display; false when there is none or it lacks XTest.
    bool open(const char* display);
    ~XTestInput();

    // Whether the server repeats held keys.
    bool autoRepeatOn() const;
    void moveTo(int x, int y);
    // The server takes the event afterMs after the one before it, so the times it gives
    // the events show that spacing however late the test itself runs.
    void key(Key key, bool down, unsigned long afterMs = 0);
    // The left mouse button, where the pointer is.
    void leftButton(bool down);

private:
    void* display = nullptr;
};

#endif
