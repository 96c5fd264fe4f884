#pragma once

// A few disjoint rectangles of the frame (pixels) that together hold what
// must be drawn again: the title's running text and its scrolling levels
// are two such areas with still picture between them, which then is
// neither drawn nor handed to the window. Rectangles that overlap or come
// within NEAR pixels of each other are merged into the rectangle holding
// both (the pixels between are drawn again; the rectangles stay disjoint,
// so nothing is drawn twice); past MAX_AREAS all are merged into one.

#include <SDL.h>

#include <vector>

namespace SdlRender {

class AreaSet {
public:
    static constexpr int MAX_AREAS = 8;
    static constexpr int NEAR = 4;

    // An empty rectangle adds nothing.
    void Add(const SDL_Rect& area);
    void Clear() { areas_.clear(); }
    // Cuts every rectangle to the frame; those left empty go.
    void CutTo(const SDL_Rect& frame);

    bool Empty() const { return areas_.empty(); }
    const std::vector<SDL_Rect>& Areas() const { return areas_; }
    long long Pixels() const;
    // The pixels of the rectangles that lie within the frame.
    long long PixelsWithin(const SDL_Rect& frame) const;
    // The rectangle holding them all (empty when there are none).
    SDL_Rect Bounds() const;
    // Whether a rectangle reaches into the area without lying inside one
    // rectangle of it (drawing within the areas would cut it).
    bool Cuts(const SDL_Rect& area) const;

private:
    std::vector<SDL_Rect> areas_;
};

} // namespace SdlRender
