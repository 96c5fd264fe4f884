#pragma once

// Shows the pixels of an SDL window surface in the X window through the
// MIT shared-memory extension, on a display connection other than SDL's,
// without waiting for the X server to have copied them.
//
// SDL shows its window surface with a shared-memory put and then XSync, so
// every frame blocks on a round trip to the server, and a busy server holds
// up the game's frame. Here the last put of a frame asks for a completion
// event instead; the surface must not be drawn into again until it has
// come (Pending false), which by the next frame it long has. The game's
// thread then sleeps once a frame instead of twice.
//
// SDL keeps the surface's pixels in a System V segment of its own (already
// marked for removal, which Linux still lets the server attach while SDL
// holds it); the presenter finds it by the pixels' address and has the
// server attach it read-only on this connection. Present notices a new
// surface (another address or size, or after SurfaceReplaced, which the
// owner calls when SDL may have made one at the same place) and attaches
// that instead. Where the pixels are not in such a segment (SDL fell back
// to plain memory, as for a server on another machine), their format is
// not the window's, or the server refuses the segment, Present answers
// false and the caller shows the surface the ordinary way.
//
// Uses the connection and window it is given and owns neither; delete it
// before the connection closes. Events on the connection are read by the
// owner, who passes each to TakeEvent. Main thread only, like Xlib's use
// everywhere else in the program.

#include <memory>

struct _XDisplay;
struct _XGC;
union _XEvent;
struct SDL_Surface;
struct SDL_Rect;

namespace Platform {

class SurfacePresenter {
public:
    // Null (with a debug message) where the server lacks the extension or
    // the window is gone.
    static std::unique_ptr<SurfacePresenter> Create(_XDisplay* display, unsigned long window);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Puts these rectangles of the surface (window pixels; clipped to the
    // surface, empty ones skipped) at the same place in the window and
    // sends them. False, with nothing sent, where the surface cannot be
    // shown this way.
    bool Present(const SDL_Surface& surface, const SDL_Rect* rects, int count);

    // Whether the server may still be reading the surface's pixels.
    bool Pending() const { return pending_ > 0; }
    // Stops waiting for the puts sent so far (their completion is late).
    void GiveUpWaiting() { pending_ = 0; }

    // Takes note of an event read from the connection: true when it was
    // the completion of a put (the owner then drops it).
    bool TakeEvent(const _XEvent& event);

    // SDL made or may have made a new window surface: the next Present
    // looks for its segment again.
    void SurfaceReplaced() { replaced_ = true; }

private:
    struct Attachment;
    // What identifies a surface between frames.
    struct SurfaceKey {
        const void* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        bool operator==(const SurfaceKey&) const = default;
    };

    SurfacePresenter() = default;
    // Leaves attached_ null where the surface cannot be shown this way.
    void Attach(const SDL_Surface& surface, const SurfaceKey& key);
    void Detach();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    void* visual_ = nullptr;
    int depth_ = 0;
    int completionType_ = 0;
    _XGC* gc_ = nullptr;

    std::unique_ptr<Attachment> attached_;
    // The surface last looked at; one that could not be attached (no
    // attachment) is not looked at again.
    SurfaceKey seen_;
    bool replaced_ = false;
    int pending_ = 0;
};

} // namespace Platform
