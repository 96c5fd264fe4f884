#pragma once

// The records the framework's asset objects hold and its accessors hand
// out by value.

#include "plugins/RenderMath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zandrel::Asset {

// One frame of an animation: the section shown and for how long. A length
// of 0 or less (the project writes -1) is a frame the animation stops on.
struct tAnimationFrame {
    std::string Section;
    float Length = 0; // milliseconds

    friend bool operator==(const tAnimationFrame&, const tAnimationFrame&) = default;
};

struct tAnimation {
    std::uint8_t Flags = 0; // 0 for animations built from the project
    std::vector<tAnimationFrame> Frames;

    friend bool operator==(const tAnimation&, const tAnimation&) = default;
};

// Where an animation stands: its id (index in the framework's animation
// list), the frame and the milliseconds spent in that frame.
struct tAnimationPos {
    std::uint32_t AnimationId = 0;
    std::uint32_t Frame = 0;
    float Time = 0;

    friend bool operator==(const tAnimationPos&, const tAnimationPos&) = default;
};

// A tile of a tileset: animated (Animation names the animation, Section is
// empty) or still (Section names the section, Animation is empty). Flags
// come from the tile's "Type".
struct tTile {
    std::string Animation;
    tAnimationPos Position;
    std::string Section;
    std::int32_t Flags = 0;
};

// A point of a spline with its two control points; z is always 0. Both
// flags are set for points read from the project.
struct tSplinePoint {
    Vector3 Position;
    Vector3 Control1;
    Vector3 Control2;
    bool Flag1 = true;
    bool Flag2 = true;
};

struct tSpline {
    std::vector<tSplinePoint> Points;
};

// An axis-aligned box by its minimum and maximum corner.
struct tBoundingBox {
    Vector3 Min;
    Vector3 Max;
};

} // namespace Zandrel::Asset
