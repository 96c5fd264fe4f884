#pragma once

// Integer points and rectangles in level world pixels (x to the right, y
// downwards) or, for block origins, in cells. Rectangles exclude their right
// and bottom edges.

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

} // namespace TM
