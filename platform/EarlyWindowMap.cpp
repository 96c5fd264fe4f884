/*
 * Opens an Xlib display connection and maps one black, centred window that carries the
 * window-manager properties SDL would set on its own windows, so SDL can adopt it later. Map first
 * checks the environment through SdlWouldUseX11, then installs a counting error handler, places
 * the window on the rectangle MonitorBounds gives, interns every atom in one request, sets names,
 * class, process id, type and protocols, and finally maps and syncs. Any X error counted in that
 * span closes the connection and gives an empty result; otherwise the caller receives the display
 * and window and owns both.
 */
#include "platform/EarlyWindowMap.h"

#include "platform/CodePage1252.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform {

namespace {

// Indexes both ATOM_NAMES and the atoms array that XInternAtoms fills in the same order;
// ATOM_COUNT must stay last because it sizes both.
enum AtomIndex {
    WM_DELETE_WINDOW,
    WM_TAKE_FOCUS,
    NET_WM_PING,
    NET_WM_PID,
    NET_WM_NAME,
    UTF8_STRING,
    NET_WM_WINDOW_TYPE,
    NET_WM_WINDOW_TYPE_NORMAL,
    NET_WM_BYPASS_COMPOSITOR,
    ATOM_COUNT
};

// Must list the names in AtomIndex order, since each atom comes back at the position of its name.
constexpr const char* ATOM_NAMES[ATOM_COUNT] = {"WM_DELETE_WINDOW",
                                                "WM_TAKE_FOCUS",
                                                "_NET_WM_PING",
                                                "_NET_WM_PID",
                                                "_NET_WM_NAME",
                                                "UTF8_STRING",
                                                "_NET_WM_WINDOW_TYPE",
                                                "_NET_WM_WINDOW_TYPE_NORMAL",
                                                "_NET_WM_BYPASS_COMPOSITOR"};

// The class SDL gives its windows: its environment override, else the
// executable's name.
std::string ClassName() {
    if (const char* name = std::getenv("SDL_VIDEO_X11_WMCLASS"); name != nullptr && *name != 0) {
        return name;
    }
    char path[PATH_MAX];
    // readlink does not write a terminating zero, so one byte is kept free for the one written
    // below; a failed or empty read falls back to "SDL_App".
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "SDL_App";
    }
    path[length] = 0;
    const char* slash = std::strrchr(path, '/');
    // Only the last path component is used: for /usr/bin/game the class is "game"; a path without
    // a slash is used whole.
    return slash != nullptr ? slash + 1 : path;
}

// The primary monitor's rectangle (the first where none is primary), or
// the whole screen.
XRectangle MonitorBounds(Display* display) {
    const int screen = DefaultScreen(display);
    // Starts as the whole default screen, which is the answer whenever RandR is missing, older
    // than 1.5, or lists no monitors.
    XRectangle bounds{0, 0, static_cast<unsigned short>(DisplayWidth(display, screen)),
                      static_cast<unsigned short>(DisplayHeight(display, screen))};
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitors came with RandR 1.5; an older server would answer the
    // request with an error.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
        return bounds;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (monitors == nullptr) {
        return bounds;
    }
    for (int i = 0; i < count; ++i) {
        // The first monitor is the fallback, a primary one overwrites it, and the loop stops
        // there: with monitors A, B (primary) and C the result is B and C is never read.
        if (i == 0 || monitors[i].primary) {
            bounds = {static_cast<short>(monitors[i].x), static_cast<short>(monitors[i].y),
                      static_cast<unsigned short>(monitors[i].width),
                      static_cast<unsigned short>(monitors[i].height)};
        }
        if (monitors[i].primary) {
            break;
        }
    }
    // Freed only after its values have been copied into bounds.
    XRRFreeMonitors(monitors);
    return bounds;
}

// WM_NAME is Latin-1; the few code page 1252 letters outside it become '?'.
std::string Latin1(std::string_view cp1252) {
    std::string text(cp1252);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F hold code page 1252's extra letters but only control codes in
        // Latin-1; every other byte means the same in both, so 0xE9 stays while 0x80 becomes '?'.
        if (byte >= 0x80 && byte < 0xA0) {
            c = '?';
        }
    }
    return text;
}

// Xlib's default answer to an error is to end the process; here one only
// means there is no early window.
int mapErrors = 0;

// Returning 0 lets Xlib carry on; the count sits in a file-wide variable because an Xlib error
// handler receives no pointer of the caller's.
int CountError(Display*, XErrorEvent*) {
    ++mapErrors;
    return 0;
}

} // namespace

// An unset or empty DISPLAY always gives false. A driver that is set decides alone, compared
// without case, so "X11" counts. With no driver, any Wayland display gives false: DISPLAY ":0"
// with WAYLAND_DISPLAY "wayland-0" is refused.
bool EarlyWindowMap::SdlWouldUseX11(const char* videoDriver, const char* display,
                                    const char* waylandDisplay) {
    if (display == nullptr || *display == 0) {
        return false;
    }
    if (videoDriver != nullptr && *videoDriver != 0) {
        return strcasecmp(videoDriver, "x11") == 0;
    }
    return waylandDisplay == nullptr || *waylandDisplay == 0;
}

EarlyWindowMap EarlyWindowMap::Map(int clientWidth, int clientHeight, std::string_view title) {
    // Both checks run before any connection opens, so a refused call costs nothing.
    if (clientWidth < 1 || clientHeight < 1 ||
        !SdlWouldUseX11(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                        std::getenv("WAYLAND_DISPLAY"))) {
        return {};
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    // Reset before the handler goes in, so only errors from this map are counted.
    mapErrors = 0;
    const XErrorHandler previous = XSetErrorHandler(CountError);
    EarlyWindowMap early;
    early.display = display;

    const int screen = DefaultScreen(display);
    const XRectangle monitor = MonitorBounds(display);
    // The same arithmetic as SDL's centring.
    const int x = monitor.x + (monitor.width - clientWidth) / 2;
    // A monitor at x 1920, width 2560, with client width 1280 gives x = 1920 + 640 = 2560; a
    // window larger than the monitor gets an offset before the monitor's edge.
    const int y = monitor.y + (monitor.height - clientHeight) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    // Only the background and border pixel are sent; depth and visual come from the root, so the
    // window stays black until drawn.
    early.window = XCreateWindow(display, RootWindow(display, screen), x, y, unsigned(clientWidth),
                                 unsigned(clientHeight), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWBorderPixel, &attributes);

    Atom atoms[ATOM_COUNT];
    // One round trip for all nine atoms; False creates those the server lacks. The const_cast only
    // meets Xlib's char** parameter.
    XInternAtoms(display, const_cast<char**>(ATOM_NAMES), ATOM_COUNT, False, atoms);

    std::string latin1 = Latin1(title);
    char* nameList[] = {latin1.data()};
    XTextProperty name{};
    // This allocates name.value, which is freed once XSetWMProperties has used it.
    XStringListToTextProperty(nameList, 1, &name);
    XSizeHints size{};
    // USPosition marks the position as the user's, so the window manager should keep the centred
    // place.
    size.flags = USPosition;
    size.x = x;
    size.y = y;
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    std::string className = ClassName();
    XClassHint classHint{className.data(), className.data()};
    // Sets WM_NAME and the size, window-manager and class hints; name and class both get the class
    // name, and the null arguments leave icon name and command line unset.
    XSetWMProperties(display, early.window, &name, nullptr, nullptr, 0, &size, &hints, &classHint);
    if (name.value != nullptr) {
        XFree(name.value);
    }
    const std::string utf8 = Cp1252ToUtf8(title);
    // Carries the full title in UTF-8, so letters that became '?' in WM_NAME still show wherever a
    // window manager reads this property.
    XChangeProperty(display, early.window, atoms[NET_WM_NAME], atoms[UTF8_STRING], 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    int(utf8.size()));
    // Xlib takes format-32 property data as long values, so the pid and the values below are held
    // in long or Atom.
    const long pid = getpid();
    XChangeProperty(display, early.window, atoms[NET_WM_PID], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom normal = atoms[NET_WM_WINDOW_TYPE_NORMAL];
    XChangeProperty(display, early.window, atoms[NET_WM_WINDOW_TYPE], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);
    const char* bypass = std::getenv("SDL_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR");
    // Only the exact value "0" leaves the hint out; unset or any other value sets it.
    if (bypass == nullptr || std::strcmp(bypass, "0") != 0) {
        const long one = 1;
        XChangeProperty(display, early.window, atoms[NET_WM_BYPASS_COMPOSITOR], XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
    }
    Atom protocols[] = {atoms[WM_DELETE_WINDOW], atoms[WM_TAKE_FOCUS], atoms[NET_WM_PING]};
    // The count 3 must match the array above.
    XSetWMProtocols(display, early.window, protocols, 3);

    XMapWindow(display, early.window);
    // Waits until the server has handled every request above, so all their errors reach CountError
    // before the old handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (mapErrors != 0) {
        // Closing the connection also destroys the window it made, so nothing stays mapped.
        XCloseDisplay(display);
        return {};
    }
    return early;
}

} // namespace Platform
