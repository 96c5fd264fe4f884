#pragma once

// The Xlib half of the early window (EarlyWindow.h): opens a display
// connection and maps the main window on it, with the properties SDL gives
// its own windows. It needs Xlib alone, so the program's launcher can show
// the window before it loads the game and, with it, SDL and the many
// libraries SDL brings. The connection and window then go to
// EarlyWindow::Receive, which owns them from there on.

#include <string_view>

struct _XDisplay;

namespace Platform {

struct EarlyWindowMap {
    // Null (and window 0) when nothing was mapped.
    _XDisplay* display = nullptr;
    unsigned long window = 0;

    // Whether SDL's video, started with these environment values (null:
    // unset), would run on X11: SDL_VIDEODRIVER unset or "x11", DISPLAY set,
    // and no Wayland display that SDL might prefer.
    static bool SdlWouldUseX11(const char* videoDriver, const char* display,
                               const char* waylandDisplay);

    // Opens the display and maps a window of this client size (pixels) and
    // title (code page 1252), black until drawn and centred on the primary
    // monitor, where the environment says SDL would use X11; empty where it
    // would not, or the display does not answer or refuses a request (Xlib
    // would otherwise end the process). The caller owns the result.
    static EarlyWindowMap Map(int clientWidth, int clientHeight, std::string_view title);
};

} // namespace Platform
