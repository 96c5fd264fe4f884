#include "platform/EarlyWindow.h"

#include "platform/DebugOutput.h"
#include "platform/EarlyWindowMap.h"
#include "platform/SurfacePresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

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

} // namespace

bool EarlyWindow::Open(int clientWidth, int clientHeight, std::string_view title) {
    Discard();
    const EarlyWindowMap mapped = EarlyWindowMap::Map(clientWidth, clientHeight, title);
    if (mapped.display == nullptr) {
        return false;
    }
    Receive(mapped, clientWidth, clientHeight, title);
    return true;
}

void EarlyWindow::Receive(const EarlyWindowMap& mapped, int clientWidth, int clientHeight,
                          std::string_view title) {
    Discard();
    if (mapped.display == nullptr) {
        return;
    }
    std::unique_ptr<EarlyWindow> early(new EarlyWindow());
    early->display_ = mapped.display;
    early->window_ = mapped.window;
    early->clientWidth_ = clientWidth;
    early->clientHeight_ = clientHeight;
    early->title_ = std::string(title);
    Waiting() = std::move(early);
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
    if (sdlDisplay_ != nullptr) {
        SDL_DelEventWatch(&EarlyWindow::WatchSdlEvents, this);
    }
    presenter_.reset();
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
    sdlWindowId_ = SDL_GetWindowID(sdl);
    SDL_AddEventWatch(&EarlyWindow::WatchSdlEvents, this);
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
    Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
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
    Drain();
}

void EarlyWindow::Drain() {
    std::vector<XEvent> messages;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (presenter_ != nullptr && presenter_->TakeEvent(event)) {
            continue;
        }
        if (event.type == ClientMessage && event.xclient.window == window_) {
            event.xclient.display = sdlDisplay_;
            messages.push_back(event);
        }
    }
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        XPutBackEvent(sdlDisplay_, &*it);
    }
}

bool EarlyWindow::PresentSurface(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
    if (sdlDisplay_ == nullptr) {
        return false;
    }
    if (!presenterTried_) {
        presenterTried_ = true;
        presenter_ = SurfacePresenter::Create(display_, window_);
    }
    return presenter_ != nullptr && presenter_->Present(surface, rects, count);
}

void EarlyWindow::AwaitPresented() {
    if (presenter_ == nullptr || !presenter_->Pending()) {
        return;
    }
    // The server reads the pixels as soon as it gets to the request; far
    // longer than this means it is stuck, and drawing on costs at most a
    // torn picture.
    constexpr int LONGEST_WAIT_MS = 100;
    const std::uint64_t until = SDL_GetTicks64() + LONGEST_WAIT_MS;
    Drain();
    while (presenter_->Pending()) {
        const std::uint64_t now = SDL_GetTicks64();
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        if (now >= until || poll(&connection, 1, int(until - now)) <= 0) {
            NRV::DebugPrint("EarlyWindow::AwaitPresented The display did not answer in time");
            presenter_->GiveUpWaiting();
            return;
        }
        Drain();
    }
}

int EarlyWindow::WatchSdlEvents(void* self, SDL_Event* event) {
    auto* early = static_cast<EarlyWindow*>(self);
    // SDL makes the window's surface anew after a size change, maybe where
    // the old one was.
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == early->sdlWindowId_ && early->presenter_ != nullptr) {
        early->presenter_->SurfaceReplaced();
    }
    return 1;
}

} // namespace Platform
