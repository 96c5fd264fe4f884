/*
 * Shows an SDL window surface through a shared-memory image, attached to the X server on this
 * presenter's own connection. Create records the window's visual, depth and completion event type.
 * On each frame, Present compares the surface's identity (pixels, size, pitch) with the last one
 * seen and, on a change, detaches the old segment and calls Attach. Attach finds the pixels'
 * System V segment, confirms it with shmctl, wraps the pixels in an XImage, and has the server
 * attach the segment while NoteAttachError catches a refusal. Puts are counted in pending_, and
 * TakeEvent lowers that count as completions arrive.
 */
#include "platform/SurfacePresenter.h"

#include "platform/DebugOutput.h"
#include "platform/SharedSegmentMap.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/shm.h>

#include <algorithm>
#include <optional>

namespace Platform {

// The segment as Xlib knows it and the image over the surface's pixels; kept only from a
// successful Attach until Detach.
struct SurfacePresenter::Attachment {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
};

namespace {

// Errors of the requests sent while a segment is attached; Xlib's own
// handler would end the process.
bool attachFailed = false;

// Returning 0 lets Xlib carry on; the flag is cleared and read only around the XSync pair in
// Attach.
int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

} // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Create(_XDisplay* display,
                                                           unsigned long window) {
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (display == nullptr || !XShmQueryExtension(display) ||
        !XShmQueryVersion(display, &major, &minor, &pixmaps)) {
        NRV::DebugPrint("SurfacePresenter::Create The display shares no memory");
        return nullptr;
    }
    // The visual and depth taken here are what every later image is made with, so a surface laid
    // out otherwise is refused in Attach.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        NRV::DebugPrint("SurfacePresenter::Create The window is gone");
        return nullptr;
    }
    std::unique_ptr<SurfacePresenter> presenter(new SurfacePresenter());
    presenter->display_ = display;
    presenter->window_ = window;
    presenter->visual_ = attributes.visual;
    presenter->depth_ = attributes.depth;
    // Completions come as the extension's event base plus ShmCompletion; TakeEvent compares each
    // event's type against this sum.
    presenter->completionType_ = XShmGetEventBase(display) + ShmCompletion;
    XGCValues values{};
    // Puts with this GC produce no GraphicsExpose or NoExpose events, so only completions come
    // back from them.
    values.graphics_exposures = False;
    presenter->gc_ = XCreateGC(display, window, GCGraphicsExposures, &values);
    return presenter;
}

SurfacePresenter::~SurfacePresenter() {
    // Detach runs first because it sends requests that name this presenter's resources on
    // display_.
    Detach();
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
    }
}

void SurfacePresenter::Attach(const SDL_Surface& surface, const SurfaceKey& key) {
    const std::optional<SharedSegmentMap::Segment> segment = SharedSegmentMap::FindOwn(key.pixels);
    const auto start = reinterpret_cast<std::uintptr_t>(key.pixels);
    // The pixels' extent must end inside the mapping. For example, with a segment mapped
    // 0x1000-0x5000 (16384 bytes) and pixels at 0x1000, a 640-byte pitch fits 25 rows (16000
    // bytes) but not 26 (16640).
    const std::uintptr_t bytes = std::uintptr_t(key.pitch) * std::uintptr_t(key.height);
    if (!segment || bytes > segment->end - start) {
        NRV::DebugPrint("SurfacePresenter::Attach The surface is not in shared memory");
        return;
    }
    // The list may be stale by the time it is read; the kernel's own record
    // settles that the id still names a segment holding the pixels.
    shmid_ds status{};
    if (shmctl(segment->id, IPC_STAT, &status) != 0 ||
        status.shm_segsz < start - segment->start + bytes) {
        NRV::DebugPrint("SurfacePresenter::Attach The surface's segment is gone");
        return;
    }
    auto attached = std::make_unique<Attachment>();
    attached->info.shmid = segment->id;
    // shmaddr is the segment's start in this process, while the image data points at the pixels,
    // which may lie further in; XShmPutImage sends the difference as the offset.
    attached->info.shmaddr = reinterpret_cast<char*>(segment->start);
    attached->info.readOnly = True;
    attached->image = XShmCreateImage(display_, static_cast<Visual*>(visual_), unsigned(depth_),
                                      ZPixmap, static_cast<char*>(const_cast<void*>(key.pixels)),
                                      &attached->info, unsigned(key.width), unsigned(key.height));
    // The server reads rows at the image's bytes_per_line and bits_per_pixel, so both must equal
    // SDL's pitch and pixel size.
    if (attached->image == nullptr || attached->image->bytes_per_line != key.pitch ||
        attached->image->bits_per_pixel != surface.format->BitsPerPixel) {
        NRV::DebugPrint("SurfacePresenter::Attach The surface's format is not the window's");
        if (attached->image != nullptr) {
            XDestroyImage(attached->image);
        }
        return;
    }
    // Errors of earlier requests are not the attachment's.
    XSync(display_, False);
    // The flag is cleared after the first XSync, so only the attach request's error can set it.
    // The second XSync waits for the server while NoteAttachError is installed.
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(&NoteAttachError);
    XShmAttach(display_, &attached->info);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (attachFailed) {
        NRV::DebugPrint("SurfacePresenter::Attach The display refused the surface's segment");
        XDestroyImage(attached->image);
        return;
    }
    // Every failure above leaves attached_ null, and Present then answers false until the
    // surface's key changes.
    attached_ = std::move(attached);
}

void SurfacePresenter::Detach() {
    if (attached_ == nullptr) {
        return;
    }
    // The server holds the segment until it lets go here, even after SDL
    // has: a put still queued reads the old pixels safely.
    XShmDetach(display_, &attached_->info);
    XDestroyImage(attached_->image);
    attached_.reset();
    // Sends the detach now rather than with the next request.
    XFlush(display_);
}

bool SurfacePresenter::Present(const SDL_Surface& surface, const SDL_Rect* rects, int count) {
    const SurfaceKey key{surface.pixels, surface.w, surface.h, surface.pitch};
    // A changed key or SurfaceReplaced triggers one attempt to attach. seen_ is updated either
    // way, so a failed surface is not retried.
    if (replaced_ || key != seen_) {
        Detach();
        replaced_ = false;
        seen_ = key;
        // A surface without pixels or format is remembered but never attached.
        if (key.pixels != nullptr && surface.format != nullptr) {
            Attach(surface, key);
        }
    }
    if (attached_ == nullptr) {
        return false;
    }
    // Each put goes out once the next is known: only the last asks for a
    // completion, since the server does one connection's puts in order.
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    std::optional<SDL_Rect> held;
    const auto put = [&](const SDL_Rect& r, bool last) {
        // Source and destination coordinates are the same, so surface pixels land at the same
        // window position.
        XShmPutImage(display_, window_, gc_, attached_->image, r.x, r.y, r.x, r.y, unsigned(r.w),
                     unsigned(r.h), last ? True : False);
    };
    // For rects A, empty B and C: A is held, B clips to nothing, C sends A without completion and
    // is held, then C goes with completion. pending_ grows once per frame.
    for (int i = 0; i < count; ++i) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&rects[i], &whole, &clipped) == SDL_TRUE) {
            if (held) {
                put(*held, false);
            }
            held = clipped;
        }
    }
    // If clipping leaves nothing, nothing is sent and pending_ stays, yet Present still answers
    // true.
    if (held) {
        put(*held, true);
        ++pending_;
        XFlush(display_);
    }
    return true;
}

bool SurfacePresenter::TakeEvent(const _XEvent& event) {
    if (event.type != completionType_) {
        return false;
    }
    // Clamped at zero, since a completion can arrive after GiveUpWaiting has already cleared the
    // count.
    pending_ = std::max(pending_ - 1, 0);
    return true;
}

} // namespace Platform
