#include "platform/EarlyWindow.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

// What SDL selects on the windows it makes. The input method's filter
// events, which SDL adds to these, are key presses and releases for
// Xlib's own compose handling and for the XIM servers alike, and so are
// already in.
constexpr long SDL_WINDOW_EVENTS = FocusChangeMask | EnterWindowMask | LeaveWindowMask |
                                   ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                   PointerMotionMask | KeyPressMask | KeyReleaseMask |
                                   PropertyChangeMask | StructureNotifyMask | KeymapStateMask;

std::unique_ptr<EarlyWindow>& Waiting() {
    static std::unique_ptr<EarlyWindow> waiting;
    return waiting;
}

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
    NET_FRAME_EXTENTS,
    ATOM_COUNT
};

constexpr const char* ATOM_NAMES[ATOM_COUNT] = {"WM_DELETE_WINDOW",
                                                "WM_TAKE_FOCUS",
                                                "_NET_WM_PING",
                                                "_NET_WM_PID",
                                                "_NET_WM_NAME",
                                                "UTF8_STRING",
                                                "_NET_WM_WINDOW_TYPE",
                                                "_NET_WM_WINDOW_TYPE_NORMAL",
                                                "_NET_WM_BYPASS_COMPOSITOR",
                                                "_NET_FRAME_EXTENTS"};

// The class SDL gives its windows: its environment override, else the
// executable's name.
std::string ClassName() {
    if (const char* name = std::getenv("SDL_VIDEO_X11_WMCLASS"); name != nullptr && *name != 0) {
        return name;
    }
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "SDL_App";
    }
    path[length] = 0;
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The primary monitor's rectangle (the first where none is primary), or
// the whole screen.
XRectangle MonitorBounds(Display* display) {
    const int screen = DefaultScreen(display);
    XRectangle bounds{0, 0, static_cast<unsigned short>(DisplayWidth(display, screen)),
                      static_cast<unsigned short>(DisplayHeight(display, screen))};
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return bounds;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (monitors == nullptr) {
        return bounds;
    }
    for (int i = 0; i < count; ++i) {
        if (i == 0 || monitors[i].primary) {
            bounds = {static_cast<short>(monitors[i].x), static_cast<short>(monitors[i].y),
                      static_cast<unsigned short>(monitors[i].width),
                      static_cast<unsigned short>(monitors[i].height)};
        }
        if (monitors[i].primary) {
            break;
        }
    }
    XRRFreeMonitors(monitors);
    return bounds;
}

// WM_NAME is Latin-1; the few code page 1252 letters outside it become '?'.
std::string Latin1(std::string_view cp1252) {
    std::string text(cp1252);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xA0) {
            c = '?';
        }
    }
    return text;
}

} // namespace

bool EarlyWindow::SdlWouldUseX11(const char* videoDriver, const char* display,
                                 const char* waylandDisplay) {
    if (display == nullptr || *display == 0) {
        return false;
    }
    if (videoDriver != nullptr && *videoDriver != 0) {
        return strcasecmp(videoDriver, "x11") == 0;
    }
    return waylandDisplay == nullptr || *waylandDisplay == 0;
}

bool EarlyWindow::Open(int clientWidth, int clientHeight, std::string_view title) {
    Discard();
    if (clientWidth < 1 || clientHeight < 1 ||
        !SdlWouldUseX11(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                        std::getenv("WAYLAND_DISPLAY"))) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        NRV::DebugPrint("EarlyWindow::Open No display; the window waits for SDL");
        return false;
    }
    std::unique_ptr<EarlyWindow> early(new EarlyWindow());
    early->display_ = display;
    early->clientWidth_ = clientWidth;
    early->clientHeight_ = clientHeight;
    early->title_ = std::string(title);

    const int screen = DefaultScreen(display);
    const XRectangle monitor = MonitorBounds(display);
    // The same arithmetic as SDL's centring.
    const int x = monitor.x + (monitor.width - clientWidth) / 2;
    const int y = monitor.y + (monitor.height - clientHeight) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    early->window_ = XCreateWindow(
        display, RootWindow(display, screen), x, y, unsigned(clientWidth), unsigned(clientHeight),
        0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel, &attributes);

    Atom atoms[ATOM_COUNT];
    XInternAtoms(display, const_cast<char**>(ATOM_NAMES), ATOM_COUNT, False, atoms);

    std::string latin1 = Latin1(title);
    char* nameList[] = {latin1.data()};
    XTextProperty name{};
    XStringListToTextProperty(nameList, 1, &name);
    XSizeHints size{};
    size.flags = USPosition;
    size.x = x;
    size.y = y;
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    std::string className = ClassName();
    XClassHint classHint{className.data(), className.data()};
    XSetWMProperties(display, early->window_, &name, nullptr, nullptr, 0, &size, &hints,
                     &classHint);
    if (name.value != nullptr) {
        XFree(name.value);
    }
    const std::string utf8 = Cp1252ToUtf8(title);
    XChangeProperty(display, early->window_, atoms[NET_WM_NAME], atoms[UTF8_STRING], 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    int(utf8.size()));
    const long pid = getpid();
    XChangeProperty(display, early->window_, atoms[NET_WM_PID], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom normal = atoms[NET_WM_WINDOW_TYPE_NORMAL];
    XChangeProperty(display, early->window_, atoms[NET_WM_WINDOW_TYPE], XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&normal), 1);
    const char* bypass = std::getenv("SDL_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR");
    if (bypass == nullptr || std::strcmp(bypass, "0") != 0) {
        const long one = 1;
        XChangeProperty(display, early->window_, atoms[NET_WM_BYPASS_COMPOSITOR], XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
    }
    Atom protocols[] = {atoms[WM_DELETE_WINDOW], atoms[WM_TAKE_FOCUS], atoms[NET_WM_PING]};
    XSetWMProtocols(display, early->window_, protocols, 3);

    XMapWindow(display, early->window_);
    XFlush(display);
    Waiting() = std::move(early);
    return true;
}

std::unique_ptr<EarlyWindow> EarlyWindow::Take(int clientWidth, int clientHeight,
                                               std::string_view title) {
    std::unique_ptr<EarlyWindow> early = std::move(Waiting());
    if (early != nullptr && (early->clientWidth_ != clientWidth ||
                             early->clientHeight_ != clientHeight || early->title_ != title)) {
        NRV::DebugPrint("EarlyWindow::Take The window asked for is not the one opened");
        early.reset();
    }
    return early;
}

void EarlyWindow::Discard() {
    Waiting().reset();
}

EarlyWindow::~EarlyWindow() {
    if (display_ == nullptr) {
        return;
    }
    if (window_ != 0) {
        XDestroyWindow(display_, window_);
    }
    XCloseDisplay(display_);
}

SDL_Window* EarlyWindow::AdoptIntoSdl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        NRV::DebugPrint("EarlyWindow::AdoptIntoSdl SDL's video is not on X11");
        return nullptr;
    }
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window_));
    if (sdl == nullptr) {
        NRV::DebugPrint("EarlyWindow::AdoptIntoSdl %s", SDL_GetError());
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        NRV::DebugPrint("EarlyWindow::AdoptIntoSdl No X11 display behind SDL's window");
        SDL_DestroyWindow(sdl);
        return nullptr;
    }
    HandTo(info.info.x11.display);
    // SDL takes in the position and frame told above before it is asked to
    // change anything.
    SDL_PumpEvents();
    // An adopted window counts as fixed in size, and SDL would pin it to
    // each size it is given.
    SDL_SetWindowResizable(sdl, SDL_TRUE);
    return sdl;
}

void EarlyWindow::HandTo(_XDisplay* sdlDisplay) {
    sdlDisplay_ = sdlDisplay;
    XSelectInput(sdlDisplay, window_, SDL_WINDOW_EVENTS);
    XSync(sdlDisplay, False);

    // Where a window manager framed the window before SDL saw it, SDL
    // missed the frame's extents and counts the position from the frame.
    // Tell it both the way a window manager would: the extents changed,
    // and a synthetic configure notice in root coordinates.
    Atom extents = XInternAtom(display_, ATOM_NAMES[NET_FRAME_EXTENTS], False);
    XWindowAttributes attributes;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    if (!XGetWindowAttributes(display_, window_, &attributes) ||
        !XTranslateCoordinates(display_, window_, attributes.root, 0, 0, &rootX, &rootY, &child)) {
        return;
    }
    // Put back in reverse: each goes to the head of the queue.
    XEvent configure{};
    configure.xconfigure.type = ConfigureNotify;
    configure.xconfigure.send_event = True;
    configure.xconfigure.display = sdlDisplay;
    configure.xconfigure.event = window_;
    configure.xconfigure.window = window_;
    configure.xconfigure.x = rootX;
    configure.xconfigure.y = rootY;
    configure.xconfigure.width = attributes.width;
    configure.xconfigure.height = attributes.height;
    XPutBackEvent(sdlDisplay, &configure);
    XEvent property{};
    property.xproperty.type = PropertyNotify;
    property.xproperty.send_event = True;
    property.xproperty.display = sdlDisplay;
    property.xproperty.window = window_;
    property.xproperty.atom = extents;
    property.xproperty.time = CurrentTime;
    property.xproperty.state = PropertyNewValue;
    XPutBackEvent(sdlDisplay, &property);
}

void EarlyWindow::ForwardClientMessages() {
    if (sdlDisplay_ == nullptr || XEventsQueued(display_, QueuedAfterReading) == 0) {
        return;
    }
    std::vector<XEvent> messages;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.window == window_) {
            event.xclient.display = sdlDisplay_;
            messages.push_back(event);
        }
    }
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        XPutBackEvent(sdlDisplay_, &*it);
    }
}

} // namespace Platform
