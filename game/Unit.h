#pragma once

// Everything that stands on a level besides blocks: soldiers, spawners,
// exits and splashes. A unit's Position is the world pixel of its feet
// (horizontal centre, bottom edge); its Bounds are relative to Position and
// given in the units of its value list, which are twice the drawn size.
//
// Units move in whole pixels, one logic step at a time (Step), and advance
// their animations by the frame time (Animate). The level owns its units and
// deletes a unit at its next pass once Dead is set. Units are made by
// CreateUnit, which reads each type's value list through the level's
// IGameAssets; a unit keeps that pointer (it may be null) to start its
// animations.
//
// The level file stores a unit as its type number (u32), position x and y
// (i32) and Flags (u32; bit 0 set = facing right, other bits kept as read);
// spawners add two u32 of their own.

#include "game/GameAssets.h"
#include "game/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace NRV::IO {
class Chunk;
class IIOStream;
} // namespace NRV::IO

namespace Zandrel {
class XRenderer;
}

namespace TM {

class Level;

enum UnitType : std::int32_t {
    UnitTinSoldierRed = 0,
    UnitExitRed = 1,
    UnitStartSoldierRed = 2,
    UnitExitBlue = 3,
    UnitStartSoldierBlue = 4,
    UnitTinSoldierBlue = 5,
    UnitSplash = 6,
};

// Unit types run from 0 to UNIT_TYPE_COUNT - 1.
inline constexpr std::int32_t UNIT_TYPE_COUNT = 7;
// Seconds a splash lives.
inline constexpr float SPLASH_LIFETIME = 0.8f;

// Bit of Flags that the file sets for a unit facing right.
inline constexpr std::uint32_t FLAG_FACING_RIGHT = 1;

class Unit {
public:
    Unit() = default;
    virtual ~Unit() = default;

    // One untinted quad at half the section's pixel size, standing on
    // Position: the still image when ImageName is set, else the current
    // animation frame.
    virtual void Draw(Zandrel::XRenderer& renderer);

    // Advances the animation by seconds of play; counts down a limited
    // lifetime and marks the unit dead when it runs out.
    virtual void Animate(Level& level, float seconds);
    // One logic step: gravity (and drowning) for every unit that is not
    // static.
    virtual void Step(Level& level);
    // Bounds halved (toward zero) and moved to Position, in world pixels.
    // Not virtual and inline: every collision test of every step asks.
    Rect GetBounds() const;
    virtual void StoreStart();
    virtual void RestoreStart();
    // Appends the unit's file record, type first, to the chunk's payload.
    virtual void Save(NRV::IO::Chunk& chunk);
    // Reads the record after the type number; missing bytes read as 0.
    virtual void Load(NRV::IO::IIOStream& stream);
    // A deep copy, for copying a level together with its units.
    virtual std::unique_ptr<Unit> Clone() const;

    // Starts the named animation unless it already runs.
    void SetAnimation(const std::string& name);
    // Shows a still section instead of an animation.
    void SetImage(const std::string& name);

    bool IsSoldier() const {
        return UnitType == UnitTinSoldierRed || UnitType == UnitTinSoldierBlue;
    }
    IGameAssets* Assets() const { return assets_; }

    std::int32_t UnitType = -1;
    std::uint8_t Dead = 0;
    Point Position;
    Rect Bounds{0, 0, 20, 20};
    std::string AnimationName;
    AnimationPosition AnimationPos;
    std::string ImageName;
    std::uint32_t Flags = 0;
    std::uint8_t Static = 0;
    std::uint8_t OnGround = 0;
    std::uint8_t FacingLeft = 1;
    std::int32_t FallCount = 0;
    Point StartPosition;
    std::uint8_t StartFacingLeft = 1;
    float Lifetime = 0.0f;

protected:
    Unit(const Unit&) = default;
    Unit& operator=(const Unit&) = default;

private:
    friend std::unique_ptr<Unit> CreateUnit(std::int32_t type, IGameAssets* assets);
    IGameAssets* assets_ = nullptr;
};

// Makes a unit of the type with its class, colour, static flag, lifetime,
// bounds and first animation or image from the type's value list. Null for a
// type outside 0..6.
std::unique_ptr<Unit> CreateUnit(std::int32_t type, IGameAssets* assets);

// The name of the type's value list; null outside 0..6.
const char* UnitValueListName(std::int32_t type);

// Adds d to v, stopping at the ends of the 32-bit range, so units that walk
// or fall forever never overflow their coordinates.
inline std::int32_t MovedBy(std::int32_t v, std::int32_t d) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(v) + d, INT32_MIN, INT32_MAX));
}

inline Rect Unit::GetBounds() const {
    // Halving toward zero, as the drawn size is half the listed one.
    const std::int64_t left = Bounds.Left / 2;
    const std::int64_t top = Bounds.Top / 2;
    const std::int64_t width = (std::int64_t(Bounds.Right) - Bounds.Left) / 2;
    const std::int64_t height = (std::int64_t(Bounds.Bottom) - Bounds.Top) / 2;
    const std::int64_t x = Position.X;
    const std::int64_t y = Position.Y;
    auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return Rect{clamp(x + left), clamp(y + top), clamp(x + left + width), clamp(y + top + height)};
}

} // namespace TM
