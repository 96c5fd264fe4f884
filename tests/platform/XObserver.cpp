/*
 * Opens a second X connection to look at and drive the program's windows from outside. It finds
 * top-level windows by name, reads their WM properties, samples pixels, and sends window-manager
 * messages, key events and pointer warps. Call the other methods only when Connected() is true,
 * because none of them checks display_. A process-wide error handler swallows errors from windows
 * that vanish, so queries then return their empty results. Root substructure events are selected
 * so that ping answers sent to the root reach this connection's queue, where PingAnswered looks
 * for them.
 */
#include "tests/platform/XObserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstring>

namespace Testkit {

namespace {

// A window the program destroys while we look is no error of ours.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on after an error. The failing request's own result, such as 0
    // from XGetWindowAttributes, is what callers see.
    return 0;
}

} // namespace

XObserver::XObserver() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) {
        // XSetErrorHandler is global to Xlib, so this handler also covers every other connection
        // in the test process.
        XSetErrorHandler(IgnoreErrors);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    }
}

XObserver::~XObserver() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

unsigned long XObserver::FindViewable(const std::string& name) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are searched. A window reparented under a window manager's
    // frame is therefore not found.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return 0;
    }
    unsigned long found = 0;
    // Stops at the first child whose WM_NAME equals name exactly.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* text = nullptr;
        XWindowAttributes attributes;
        // XFetchName succeeds only when WM_NAME is set. The returned text must be released with
        // XFree.
        if (XFetchName(display_, children[i], &text) && text != nullptr) {
            // The name is compared first, so attributes are fetched only for a window that
            // matches.
            if (name == text && XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(text);
        }
    }
    // With no children, XQueryTree may leave the list null.
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool XObserver::Exists(unsigned long window) {
    XWindowAttributes attributes;
    // XSync first makes a round trip, so pending requests and their errors are handled before the
    // query. The query then gives 0 for a window that no longer exists.
    XSync(display_, False);
    return XGetWindowAttributes(display_, window, &attributes) != 0;
}

std::string XObserver::ClassOf(unsigned long window) {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) {
        return {};
    }
    // For example, res_name "game" and res_class "Game" give "game.Game". Both strings are copied
    // before they are freed.
    std::string text = std::string(hint.res_name) + "." + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return text;
}

long XObserver::MaxWidthHint(unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    // supplied reports which fields the client set. max_width is used only when PMaxSize is among
    // the flags; otherwise the result is -1.
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) || (hints.flags & PMaxSize) == 0) {
        return -1;
    }
    return hints.max_width;
}

std::uint32_t XObserver::Pixel(unsigned long window, int x, int y) {
    // XGetImage yields null for a point outside the window or for an unviewable window. The result
    // is then 0, which cannot be told apart from black.
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    // Only the low 24 bits are kept, which drops any byte above the colour.
    const auto pixel = std::uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

void XObserver::SendProtocol(unsigned long window, const char* protocol) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // This is the client message a window manager sends. message_type is WM_PROTOCOLS, l[0] is the
    // protocol atom and l[1] a timestamp. l[2] carries the window, which a _NET_WM_PING answer
    // echoes back.
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, protocol, False));
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = long(window);
    // With an empty event mask the event goes to the window's creator, whatever it selected.
    // XFlush sends it without waiting for a reply.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

bool XObserver::PingAnswered(unsigned long window, int ms) {
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    // Polls in 10 ms steps. For example, ms 25 checks at about 0, 10 and 20 ms before giving up.
    for (int waited = 0; waited < ms; waited += 10) {
        XEvent event;
        // Takes every queued client message without blocking. Messages that are not the matching
        // ping answer are dropped.
        while (XCheckTypedEvent(display_, ClientMessage, &event)) {
            if (Atom(event.xclient.data.l[0]) == ping &&
                static_cast<unsigned long>(event.xclient.data.l[2]) == window) {
                return true;
            }
        }
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void XObserver::Type(unsigned long window, const char* keysym) {
    const KeySym sym = XStringToKeysym(keysym);
    // When no key produces the keysym, the highest keycode is remapped to it. Both columns are
    // set, so Shift gives the same keysym. XSync makes the server hold the new mapping before the
    // events name that keycode. The change is server-wide.
    KeyCode code = XKeysymToKeycode(display_, sym);
    if (code == 0) {
        int low = 0;
        int high = 0;
        XDisplayKeycodes(display_, &low, &high);
        KeySym mapped[] = {sym, sym};
        XChangeKeyboardMapping(display_, high, 2, mapped, 1);
        XSync(display_, False);
        code = KeyCode(high);
    }
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        // The mask delivers each event to clients that selected that key event on the window.
        // Propagation lets it go on to an ancestor when none did.
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   &event);
    }
    XFlush(display_);
}

void XObserver::WarpPointer(unsigned long window, int x, int y) {
    // With source window 0 and a zero source size, the move is unconditional. (x, y) are relative
    // to window.
    XWarpPointer(display_, 0, window, 0, 0, 0, 0, x, y);
    XFlush(display_);
}

} // namespace Testkit
