#pragma once

// The program's main window, opened with plain Xlib first thing in main, so
// that it shows while SDL's video start-up (D-Bus, the input method and its
// Compose table, XRandR, XInput2, XKB: tens of milliseconds) still runs. The
// platform Window then has SDL adopt it (SDL_CreateWindowFrom) instead of
// making a window of its own; from there on SDL drives it as any other.
//
// Open (or the launcher, through EarlyWindowMap and Receive) does something
// only where SDL would take X11 (EarlyWindowMap::SdlWouldUseX11 on the
// environment); elsewhere the platform Window makes its window as before.
// The window is mapped at once, black until the game draws, centred on the
// primary monitor, with the properties SDL gives its own windows (class from
// the executable's name, process id, machine, window type, protocols) so
// window managers and desktop files treat it the same.
//
// AdoptIntoSdl has SDL adopt the window. SDL does not select input on a
// window it did not make, so the adoption selects on SDL's display
// connection the events SDL selects for its own. Window managers send
// their client messages (WM_DELETE_WINDOW, WM_TAKE_FOCUS, _NET_WM_PING, drag
// and drop) to the client that created the window, which is this
// connection: ForwardClientMessages moves them into SDL's queue, where SDL
// answers them exactly as for its own windows, so closing the window
// behaves as before. The window's X connection is closed with it.
//
// PresentSurface shows SDL's window surface through this connection
// without the round trip SDL's own showing waits for (SurfacePresenter.h);
// AwaitPresented must come before the surface is drawn into again.
//
// Ownership. Open and Receive keep the window in a process-wide slot; Take
// moves it to the platform Window that adopts it, which keeps it for as
// long as SDL uses the window and deletes it after SDL has let go. Deleting
// destroys the X window and closes the connection. A window no one took is
// closed by Discard or at process end.

#include "platform/EarlyWindowMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct _XDisplay;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace Platform {

class SurfacePresenter;

class EarlyWindow {
public:
    ~EarlyWindow();
    EarlyWindow(const EarlyWindow&) = delete;
    EarlyWindow& operator=(const EarlyWindow&) = delete;

    // Opens and maps the window (client size in pixels, title in code page
    // 1252) where SDL would use X11 and the display answers. False, with
    // nothing opened, otherwise. A window still waiting is closed first.
    static bool Open(int clientWidth, int clientHeight, std::string_view title);

    // Takes over a window mapped by EarlyWindowMap::Map with this client
    // size and title, as if Open had made it; an empty one is ignored. A
    // window still waiting is closed first.
    static void Receive(const EarlyWindowMap& mapped, int clientWidth, int clientHeight,
                        std::string_view title);

    // The waiting window when it has this client size and title; null when
    // there is none or it does not match (it is then closed).
    static std::unique_ptr<EarlyWindow> Take(int clientWidth, int clientHeight,
                                             std::string_view title);

    // Closes a waiting window (a run that ends before it opens the game's).
    static void Discard();

    // The X window id (what SDL_CreateWindowFrom takes).
    unsigned long XId() const { return window_; }

    // Has SDL adopt the window, resizable, with its input and window
    // manager messages reaching SDL (SDL's video must be running). Null,
    // with a debug message, where SDL does not run on X11 or refuses; the
    // window is then still this object's. SDL must let go of the result
    // (SDL_DestroyWindow) before this object is deleted.
    SDL_Window* AdoptIntoSdl();

    // Moves the client messages that reached this connection into SDL's
    // queue; drops everything else. Does nothing before the adoption.
    void ForwardClientMessages();

    // Shows these rectangles (window pixels) of the adopted window's
    // surface, as SDL_UpdateWindowSurfaceRects would. False, with nothing
    // sent, where this connection cannot show it: before the adoption,
    // without shared memory, or for a surface SDL keeps elsewhere.
    bool PresentSurface(const SDL_Surface& surface, const SDL_Rect* rects, int count);

    // Returns once the X server has read the pixels PresentSurface sent
    // (at most about a tenth of a second), passing on the window manager's
    // messages meanwhile.
    void AwaitPresented();

private:
    EarlyWindow() = default;
    void HandTo(_XDisplay* sdlDisplay);
    // Reads what reached this connection: client messages go to SDL's
    // queue, completions to the presenter.
    void Drain();
    static int WatchSdlEvents(void* self, SDL_Event* event);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    _XDisplay* sdlDisplay_ = nullptr;
    std::uint32_t sdlWindowId_ = 0;
    std::unique_ptr<SurfacePresenter> presenter_;
    bool presenterTried_ = false;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::string title_;
};

} // namespace Platform
