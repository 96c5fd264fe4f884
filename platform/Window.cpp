/*
 * Implements Window on top of SDL, backed by a registry of living windows in creation order and an
 * SDL session that starts subsystems on demand and shuts down only those it started. The free
 * friend functions let the message queue and renderer find a window by SDL id, present its surface
 * and forward early-window messages. Create either adopts the early window or makes an SDL window,
 * registers it, and then sends WM_NCCREATE and WM_CREATE. Destroy sends WM_DESTROY and
 * WM_NCDESTROY before closing the SDL window, and the destructor removes the object from the
 * registry. The ClientMapping is recomputed whenever the logical size, real size or scaling
 * changes.
 */
#include "platform/Window.h"

#include "platform/CodePage1252.h"
#include "platform/ComposeCacheGuard.h"
#include "platform/DebugOutput.h"
#include "platform/EarlyWindow.h"
#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"
#include "platform/SessionBusGuard.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// Living windows in creation order; the first is the main window.
std::vector<Window*>& Windows() {
    // A function-local static, so it is built on first use. It holds non-owning pointers: each
    // entry is added by Create and removed by the destructor.
    static std::vector<Window*> windows;
    return windows;
}

// Records which SDL subsystems this session itself initialised. The static instance is destroyed
// at program exit, which quits only those subsystems.
class SdlSession {
public:
    // When nothing was started here, SDL is left untouched, so subsystems initialised elsewhere
    // stay up.
    ~SdlSession() {
        if (started_ != 0) {
            SDL_QuitSubSystem(started_);
            SDL_Quit();
        }
    }
    bool Start(std::uint32_t flags) {
        // When every requested subsystem is already up, this succeeds without recording the flags,
        // so this session never quits them.
        if ((SDL_WasInit(flags) & flags) == flags) {
            return true;
        }
        // On failure started_ is left unchanged, so a later call tries again.
        if (SDL_InitSubSystem(flags) != 0) {
            NRV::DebugPrint("Platform::EnsureSdl %s", SDL_GetError());
            return false;
        }
        started_ |= flags;
        return true;
    }

private:
    std::uint32_t started_ = 0;
};

SdlSession& Session() {
    static SdlSession session;
    return session;
}

} // namespace

// The hint is set before video starts. The two guards are scoped objects that live only for the
// duration of Start.
bool EnsureSdlVideo() {
    // Closing the last window must not make SDL announce the end of the
    // program: the window procedure decides that on WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SessionBusGuard noAutolaunch;
    ComposeCacheGuard composeCache;
    return Session().Start(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool EnsureSdlEvents() {
    return Session().Start(SDL_INIT_EVENTS);
}

SDL_Window* SdlWindowOf(const Window* window) {
    return window != nullptr ? window->sdl_ : nullptr;
}

// When an early window was adopted, presenting goes through it first; null rects stand for the
// whole surface as one rectangle. If that path is unavailable or fails, SDL's own surface update
// is used, and false comes back only when that also fails.
bool PresentWindowSurface(const Window* window, const SDL_Rect* rects, int count) {
    SDL_Window* sdl = SdlWindowOf(window);
    if (sdl == nullptr) {
        return false;
    }
    SDL_Surface* surface = window->early_ != nullptr ? SDL_GetWindowSurface(sdl) : nullptr;
    if (surface != nullptr) {
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        if (window->early_->PresentSurface(*surface, rects != nullptr ? rects : &whole,
                                           rects != nullptr ? count : 1)) {
            return true;
        }
    }
    const int failed = rects == nullptr ? SDL_UpdateWindowSurface(sdl)
                                        : SDL_UpdateWindowSurfaceRects(sdl, rects, count);
    if (failed != 0) {
        NRV::DebugPrint("Window::PresentWindowSurface %s", SDL_GetError());
        return false;
    }
    return true;
}

// Returns at once for windows SDL created itself.
void AwaitWindowSurface(const Window* window) {
    if (window != nullptr && window->early_ != nullptr) {
        window->early_->AwaitPresented();
    }
}

// A linear search; destroyed windows (null sdl_) never match.
Window* WindowFromSdlId(std::uint32_t id) {
    for (Window* w : Windows()) {
        if (w->sdl_ != nullptr && SDL_GetWindowID(w->sdl_) == id) {
            return w;
        }
    }
    return nullptr;
}

void ForwardEarlyWindowMessages() {
    for (Window* w : Windows()) {
        if (w->early_ != nullptr) {
            w->early_->ForwardClientMessages();
        }
    }
}

// Destroyed but not yet deleted windows are skipped. For example, if the first window is destroyed
// while a second still exists, the second is returned.
Window* Window::Main() {
    for (Window* w : Windows()) {
        if (w->Exists()) {
            return w;
        }
    }
    return nullptr;
}

std::unique_ptr<Window> Window::Create(std::uint32_t style, int clientWidth, int clientHeight,
                                       std::string_view title, int iconId,
                                       WindowProcedure procedure, void* createParam) {
    if (clientWidth < 1 || clientHeight < 1) {
        NRV::DebugPrint("Window::Create Invalid client size %d x %d", clientWidth, clientHeight);
        return nullptr;
    }
    // The early window is claimed only for visible windows, and before SDL video starts.
    std::unique_ptr<EarlyWindow> early =
        (style & WS_VISIBLE) != 0 ? EarlyWindow::Take(clientWidth, clientHeight, title) : nullptr;
    if (!EnsureSdlVideo()) {
        return nullptr;
    }
    SDL_Window* sdl = early != nullptr ? early->AdoptIntoSdl() : nullptr;
    // Adoption may fail or not apply; in that case the early window is dropped and SDL makes a
    // centred window instead.
    if (sdl == nullptr) {
        early.reset();
        std::uint32_t flags = SDL_WINDOW_RESIZABLE;
        flags |= (style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        std::string utf8Title = Cp1252ToUtf8(title);
        sdl = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               clientWidth, clientHeight, flags);
    }
    if (sdl == nullptr) {
        NRV::DebugPrint("Window::Create %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->sdl_ = sdl;
    window->early_ = std::move(early);
    window->procedure_ = procedure;
    window->iconId_ = iconId;
    window->clientWidth_ = clientWidth;
    window->clientHeight_ = clientHeight;
    int realWidth = clientWidth;
    int realHeight = clientHeight;
    // The real size can differ from the size asked for, so the mapping is computed from what SDL
    // reports.
    SDL_GetWindowSize(sdl, &realWidth, &realHeight);
    window->mapping_ = ClientMapping::Compute(clientWidth, clientHeight, realWidth, realHeight);
    // The window is registered before any message is sent, so lookups made during WM_NCCREATE and
    // WM_CREATE already find it.
    Windows().push_back(window.get());

    CreateStruct create{createParam};
    // An answer of 0 cancels creation. Destroy sends the teardown messages, and the unique_ptr
    // then deletes the object, which unregisters it.
    if (MessageQueue::Send(window.get(), WM_NCCREATE, 0, LParam(&create)) == 0) {
        NRV::DebugPrint("Window::Create WM_NCCREATE refused");
        window->Destroy();
        return nullptr;
    }
    MessageQueue::Send(window.get(), WM_CREATE, 0, LParam(&create));
    // The procedure may have destroyed the window while handling WM_CREATE; returning null then
    // deletes the object.
    if (!window->Exists()) {
        return nullptr;
    }
    SDL_StartTextInput();
    if ((style & WS_VISIBLE) != 0) {
        SDL_RaiseWindow(sdl);
        window->SetActive(true);
        window->Invalidate(true);
    }
    return window;
}

// Destroy runs while the window is still registered, so its procedure receives the teardown
// messages. Messages queued afterwards are then dropped.
Window::~Window() {
    Destroy();
    MessageQueue::ForgetWindow(this);
    auto& all = Windows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Window::Destroy() {
    // Makes repeated or reentrant calls a no-op once the SDL window is gone.
    if (sdl_ == nullptr) {
        return;
    }
    MessageQueue::Send(this, WM_DESTROY, 0, 0);
    MessageQueue::Send(this, WM_NCDESTROY, 0, 0);
    // Drops messages still queued for this window before the real window closes.
    MessageQueue::ForgetWindow(this);
    // The procedure may have destroyed the window already (reentrant Destroy).
    if (sdl_ != nullptr) {
        // A renderer the loading screen left and no plug-in took over.
        if (SDL_Renderer* renderer = SDL_GetRenderer(sdl_)) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(sdl_);
        sdl_ = nullptr;
        // SDL has let go of an adopted window: now it and its connection go.
        early_.reset();
    }
    // Cleared on every path that got past the first check, including when the procedure already
    // destroyed the window.
    active_ = false;
    needsPaint_ = false;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    if (sdl_ == nullptr || SDL_GetWindowDisplayMode(sdl_, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

Rect Window::ClientRect() const {
    return {0, 0, clientWidth_, clientHeight_};
}

// The logical size is always stored. When the window is full screen or maximised, the real size is
// left alone and the new logical size is scaled into it.
void Window::SetClientSize(int width, int height) {
    if (sdl_ == nullptr || width < 1 || height < 1) {
        return;
    }
    clientWidth_ = width;
    clientHeight_ = height;
    if (!IsFullscreen() && (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_MAXIMIZED) == 0) {
        SDL_SetWindowSize(sdl_, width, height);
    }
    int realWidth = width;
    int realHeight = height;
    SDL_GetWindowSize(sdl_, &realWidth, &realHeight);
    mapping_ = ClientMapping::Compute(width, height, realWidth, realHeight, scaling_);
    MessageQueue::Post(this, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
    Invalidate(true);
}

// The logical size is kept as it is; WM_SIZE carries it, not the real size.
void Window::OnRealResize(int realWidth, int realHeight, bool maximised) {
    mapping_ = ClientMapping::Compute(clientWidth_, clientHeight_, realWidth, realHeight, scaling_);
    MessageQueue::Post(this, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MakeLParam(clientWidth_, clientHeight_));
    MessageQueue::Post(this, WM_EXITSIZEMOVE, 0, 0);
    Invalidate(true);
}

void Window::SetScaling(Scaling scaling) {
    // Stored even without an SDL window, so it still applies to later mapping computations.
    scaling_ = scaling;
    if (sdl_ == nullptr) {
        return;
    }
    int realWidth = mapping_.realWidth;
    int realHeight = mapping_.realHeight;
    SDL_GetWindowSize(sdl_, &realWidth, &realHeight);
    mapping_ = ClientMapping::Compute(clientWidth_, clientHeight_, realWidth, realHeight, scaling_);
    Invalidate(true);
}

Point Window::Position() const {
    Point p;
    if (sdl_ != nullptr) {
        SDL_GetWindowPosition(sdl_, &p.x, &p.y);
    }
    return p;
}

void Window::SetPosition(int x, int y) {
    if (sdl_ != nullptr) {
        SDL_SetWindowPosition(sdl_, x, y);
    }
}

void Window::CentreOnScreen() {
    if (sdl_ != nullptr) {
        SDL_SetWindowPosition(sdl_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// For example, on a 1920 x 1080 display at (0, 0), a 640 x 480 window gives (640, 300).
Point Window::CentredPosition() const {
    if (sdl_ == nullptr) {
        return {};
    }
    SDL_Rect bounds{0, 0, 0, 0};
    // A negative index (error) falls back to display 0.
    int display = SDL_GetWindowDisplayIndex(sdl_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        return Position();
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl_, &width, &height);
    // The same arithmetic as SDL's own centring, so a centred window compares equal.
    return {bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2};
}

Point Window::ScreenSize() const {
    SDL_Rect bounds{0, 0, 0, 0};
    int display = sdl_ != nullptr ? SDL_GetWindowDisplayIndex(sdl_) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        // When the display cannot be queried, the real window size is reported instead.
        return {mapping_.realWidth, mapping_.realHeight};
    }
    return {bounds.w, bounds.h};
}

bool Window::IsFullscreen() const {
    return sdl_ != nullptr && (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::SetFullscreen(bool on) {
    if (sdl_ == nullptr) {
        return false;
    }
    // The windowed size is saved only when entering from a window, so a repeated request does not
    // overwrite it with the full-screen size.
    if (on && !IsFullscreen()) {
        SDL_GetWindowSize(sdl_, &windowedWidth_, &windowedHeight_);
    }
    if (SDL_SetWindowFullscreen(sdl_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        NRV::DebugPrint("Window::SetFullscreen %s", SDL_GetError());
        return false;
    }
    // Back in a window SDL may still count the full-screen size (it takes
    // sizes at once and drops the window system's events that repeat them,
    // and without a window manager none comes at all): give the window its
    // size from before, so SDL and the window system agree again. Then the
    // picture follows the size the window has now.
    if (!on && (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_MAXIMIZED) == 0) {
        // A saved size of 0 means none was recorded, so the logical client size is used instead.
        SDL_SetWindowSize(sdl_, windowedWidth_ > 0 ? windowedWidth_ : clientWidth_,
                          windowedHeight_ > 0 ? windowedHeight_ : clientHeight_);
    }
    int realWidth = mapping_.realWidth;
    int realHeight = mapping_.realHeight;
    SDL_GetWindowSize(sdl_, &realWidth, &realHeight);
    OnRealResize(realWidth, realHeight, (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_MAXIMIZED) != 0);
    return true;
}

void Window::SetTitle(std::string_view title) {
    if (sdl_ != nullptr) {
        SDL_SetWindowTitle(sdl_, Cp1252ToUtf8(title).c_str());
    }
}

void Window::SetIcon(const std::uint32_t* argbPixels, int width, int height) {
    if (sdl_ == nullptr || argbPixels == nullptr || width < 1 || height < 1) {
        return;
    }
    // The surface wraps the caller's pixels with a pitch of width * 4 bytes, so rows must be
    // tightly packed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argbPixels), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        NRV::DebugPrint("Window::SetIcon %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(sdl_, surface);
    SDL_FreeSurface(surface);
}

void Window::Invalidate(bool erase) {
    if (sdl_ == nullptr) {
        return;
    }
    needsPaint_ = true;
    // Erasing is sticky: after Invalidate(true) then Invalidate(false), needsErase_ stays true
    // until Validate.
    needsErase_ = needsErase_ || erase;
}

void Window::Validate() {
    needsPaint_ = false;
    needsErase_ = false;
}

// Dispatches directly, bypassing the queue. needsPaint_ stays set unless the procedure validates
// the window.
void Window::Update() {
    if (needsPaint_) {
        MessageQueue::Dispatch(Message{this, WM_PAINT, 0, 0});
    }
}

bool Window::IsVisible() const {
    return sdl_ != nullptr && (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_SHOWN) != 0;
}

void Window::SetActive(bool active) {
    // Setting the same state again sends nothing, and a destroyed window is ignored.
    if (active == active_ || sdl_ == nullptr) {
        return;
    }
    active_ = active;
    MessageQueue::Send(this, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

} // namespace Platform
