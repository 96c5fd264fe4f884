#pragma once

// Rectangle arithmetic for the renderer's hot paths, in plain integer
// operations rather than SDL's calls (which go through its jump table, for
// every shape of every scene). A rectangle without width or height is
// empty and meets nothing.

#include <SDL.h>

#include <algorithm>

namespace SdlRender {

inline bool IsEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Empty when they do not meet.
inline SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    if (IsEmpty(a) || IsEmpty(b)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return right > left && bottom > top ? SDL_Rect{left, top, right - left, bottom - top}
                                        : SDL_Rect{0, 0, 0, 0};
}

inline bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace SdlRender
