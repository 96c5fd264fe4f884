/*
 * Keeps a set of rectangles. Add merges a new rectangle with every rectangle lying near it, and
 * collapses the set to its bounds once it holds more than MAX_AREAS. CutTo clips the set to a
 * frame, and the other methods measure the set or test a rectangle against it.
 */
#include "sdl/renderer/AreaSet.h"

#include "sdl/renderer/Rectangles.h"

namespace SdlRender {

namespace {

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

bool Close(const SDL_Rect& a, const SDL_Rect& b) {
    // Two rectangles count as close when b overlaps a widened by NEAR on every side, so touching
    // or slightly separated rectangles merge.
    const SDL_Rect grown{a.x - AreaSet::NEAR, a.y - AreaSet::NEAR, a.w + 2 * AreaSet::NEAR,
                         a.h + 2 * AreaSet::NEAR};
    return SDL_HasIntersection(&grown, &b) == SDL_TRUE;
}

} // namespace

void AreaSet::Add(const SDL_Rect& area) {
    if (IsEmpty(area)) {
        return;
    }
    // Most additions fall within an area already there (the tiles of a
    // moving level): the rectangles stay as they are.
    for (const SDL_Rect& mine : areas_) {
        if (Inside(area, mine)) {
            return;
        }
    }
    SDL_Rect merged = area;
    // Whatever the merged rectangle comes close to joins it, until nothing
    // left is close: the rectangles stay apart.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            if (Close(areas_[i], merged)) {
                // Each union can reach rectangles that were apart from it before, so the scan
                // restarts from the beginning after every merge; erasing also shifts the indices.
                merged = Union(merged, areas_[i]);
                areas_.erase(areas_.begin() + std::ptrdiff_t(i));
                joined = true;
                break;
            }
        }
    }
    areas_.push_back(merged);
    if (int(areas_.size()) > MAX_AREAS) {
        const SDL_Rect all = Bounds();
        // Past MAX_AREAS the set becomes one rectangle covering all of it, which trades extra area
        // for a bounded count.
        areas_.assign(1, all);
    }
}

void AreaSet::CutTo(const SDL_Rect& frame) {
    std::vector<SDL_Rect> cut;
    for (const SDL_Rect& area : areas_) {
        SDL_Rect r;
        if (SDL_IntersectRect(&area, &frame, &r) == SDL_TRUE && !IsEmpty(r)) {
            cut.push_back(r);
        }
    }
    areas_.swap(cut);
}

long long AreaSet::Pixels() const {
    long long pixels = 0;
    for (const SDL_Rect& area : areas_) {
        // Widening to long long keeps a large area's width times height from overflowing int.
        pixels += (long long)area.w * area.h;
    }
    return pixels;
}

long long AreaSet::PixelsWithin(const SDL_Rect& frame) const {
    long long pixels = 0;
    for (const SDL_Rect& area : areas_) {
        const SDL_Rect within = Intersection(area, frame);
        pixels += (long long)within.w * within.h;
    }
    return pixels;
}

SDL_Rect AreaSet::Bounds() const {
    // An empty start lets the first area become the bounds as it is, rather than a union stretched
    // to the origin.
    SDL_Rect bounds{0, 0, 0, 0};
    for (const SDL_Rect& area : areas_) {
        bounds = IsEmpty(bounds) ? area : Union(bounds, area);
    }
    return bounds;
}

bool AreaSet::Cuts(const SDL_Rect& area) const {
    for (const SDL_Rect& mine : areas_) {
        // True only when the area overlaps some rectangle without lying wholly inside that same
        // rectangle.
        if (SDL_HasIntersection(&mine, &area) == SDL_TRUE && !Inside(area, mine)) {
            return true;
        }
    }
    return false;
}

} // namespace SdlRender
