#pragma once

// Test helper: a connection of its own to the test's X display, to look at
// windows from outside the program as a window manager or another client
// would. Kept apart from the tests: Xlib's headers define macros (None,
// Bool, Status) that clash with GoogleTest's names. Window ids are X ids;
// 0 means none.

#include <cstdint>
#include <string>

struct _XDisplay;

namespace Testkit {

class XObserver {
public:
    // Connects to $DISPLAY and listens for what clients send to the root
    // window (where a ping is answered). Connected() is false without one.
    XObserver();
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // A viewable top-level window with this name (WM_NAME); 0 when none.
    unsigned long FindViewable(const std::string& name);
    bool Exists(unsigned long window);
    // "name.class" from WM_CLASS; empty when unset.
    std::string ClassOf(unsigned long window);
    // The largest width the size hints allow; -1 when they set none.
    long MaxWidthHint(unsigned long window);
    // 0xRRGGBB at window coordinates.
    std::uint32_t Pixel(unsigned long window, int x, int y);
    // Sends WM_PROTOCOLS with this protocol atom as a window manager does.
    void SendProtocol(unsigned long window, const char* protocol);
    // Whether the answer to a _NET_WM_PING for `window` reached the root
    // within `ms` milliseconds.
    bool PingAnswered(unsigned long window, int ms);
    void WarpPointer(unsigned long window, int x, int y);
    // Presses and releases the key that gives this keysym name, as the
    // server would deliver it to the window; a keysym the keyboard lacks
    // is first put on a spare key.
    void Type(unsigned long window, const char* keysym);

private:
    _XDisplay* display_ = nullptr;
};

} // namespace Testkit
