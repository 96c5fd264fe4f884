#pragma once

// What the level and its units need from the game application: sounds,
// value lists and animations, all asked for by name. The game application
// answers through its asset accessors and sound interface; tests give a fake.
// A level without one plays nothing, reads every value as empty and keeps
// every animation position at its start.
//
// The level only uses the object it is given; whoever gives it keeps it alive
// for as long as the level may run.

#include "plugins/RenderTypes.h"

#include <cstdint>
#include <string>

namespace TM {

// Where in an animation a unit is: the animation's id, the frame index and
// the milliseconds spent in that frame.
struct AnimationPosition {
    std::uint32_t AnimationId = 0;
    std::uint32_t Frame = 0;
    float Time = 0.0f;

    friend bool operator==(const AnimationPosition&, const AnimationPosition&) = default;
};

class IGameAssets {
public:
    virtual ~IGameAssets() = default;

    // Plays the named sound once.
    virtual void PlaySound(const std::string& name) = 0;
    // The value of key in the named value list; empty when either is missing.
    virtual std::string ParameterList(const std::string& list, const std::string& key) = 0;
    // The start position of the named animation.
    virtual AnimationPosition AnimationStart(const std::string& name) = 0;
    // Moves a position on by that many milliseconds of play.
    virtual void AdvanceAnimation(AnimationPosition& position, float milliseconds) = 0;

    // Drawing. The section of a tile type (2..25; others give the empty
    // section), the named section, and the current frame's section of an
    // animation position. Without them nothing has a texture.
    virtual Zandrel::tImageSection TileSection(std::uint32_t) { return {}; }
    virtual Zandrel::tImageSection Section(const std::string&) { return {}; }
    virtual Zandrel::tImageSection AnimationSection(const AnimationPosition&) { return {}; }
};

} // namespace TM
