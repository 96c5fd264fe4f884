#pragma once

// Integer points and rectangles in level world pixels (x to the right, y
// downwards) or, for block origins, in cells. Rectangles exclude their right
// and bottom edges.

#include <cmath>
#include <compare>
#include <cstdint>

namespace TM {

struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    // Orders by x, then y: the order in which blocks are judged.
    friend auto operator<=>(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool Contains(std::int32_t x, std::int32_t y) const {
        return Left <= x && x < Right && Top <= y && y < Bottom;
    }
    bool Overlaps(const Rect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A view offset in window pixels.
struct PointF {
    float X = 0.0f;
    float Y = 0.0f;
};

// A world position in whole pixels, truncated toward zero. Far outside any
// level (a huge view offset or zoom) a float does not fit an integer: such
// coordinates stop at +-2e9, and ones that are not finite become 0; either
// way the point hits no cell and no unit.
inline Point TruncatedPoint(PointF p) {
    auto truncated = [](float v) {
        constexpr float LIMIT = 2.0e9f;
        return std::int32_t(std::isfinite(v) ? std::fmax(-LIMIT, std::fmin(LIMIT, v)) : 0.0f);
    };
    return {truncated(p.X), truncated(p.Y)};
}

// The cell of size `size` (> 0) holding `pixel`, by floor division: a point
// just left of or above the grid names a cell outside it rather than the
// grid's first column or row.
inline std::int32_t CellOf(std::int32_t pixel, std::int32_t size) {
    return pixel >= 0 ? pixel / size : -((-(pixel + 1)) / size) - 1;
}

} // namespace TM
