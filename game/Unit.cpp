/*
 * Builds units of each type from that type's value list, read through IGameAssets, and gives every
 * unit its shared behaviour. That behaviour covers choosing an animation or a still image,
 * drawing, the per-frame animation and lifetime countdown, per-step gravity with drowning,
 * start-position snapshots and the file record. CreateUnit picks the class by type number, then
 * fills in the static flag, lifetime, bounds and first animation or image. The assets pointer it
 * stores is what SetAnimation, Draw and Animate use later, and each of them skips the assets when
 * that pointer is null. Save writes the type number before the fields that Load reads, so a reader
 * must consume the type itself before calling Load.
 */
#include "game/Unit.h"

#include "game/Level.h"
#include "game/StartSoldier.h"
#include "game/TinSoldier.h"
#include "platform/Trace.h"
#include "plugins/XRenderer.h"
#include "util/Chunk.h"
#include "util/IIOStream.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace TM {

namespace {

// Indexed by type number, so the order must match the UnitType values 0..6; UnitValueListName and
// CreateUnit index it directly.
constexpr const char* VALUE_LISTS[UNIT_TYPE_COUNT] = {
    "Unit.TinSoldier.Red",    "Unit.Exit.Red",        "Unit.StartSoldier.Red", "Unit.Exit.Blue",
    "Unit.StartSoldier.Blue", "Unit.TinSoldier.Blue", "Unit.Splash",
};

// Saturates instead of wrapping when narrowing to 32 bits, e.g. 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Base-10 like the value lists are written; anything unreadable is 0 and
// values past the 32-bit range stop at its ends.
std::int32_t ParseDecimal(const std::string& text) {
    // strtoll stops at the first character that is not part of the number, so "12px" gives 12;
    // text out of its range comes back at LLONG_MAX or LLONG_MIN, which Clamp32 then narrows.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return Clamp32(value);
}

// Without assets every value reads as an empty string, so a unit made that way gets zero bounds
// and neither animation nor image.
std::string Value(IGameAssets* assets, const char* list, const char* key) {
    return assets ? assets->ParameterList(list, key) : std::string();
}

} // namespace

// The range check keeps negative or too-large types from indexing past VALUE_LISTS.
const char* UnitValueListName(std::int32_t type) {
    return type >= 0 && type < UNIT_TYPE_COUNT ? VALUE_LISTS[type] : nullptr;
}

std::unique_ptr<Unit> CreateUnit(std::int32_t type, IGameAssets* assets) {
    std::unique_ptr<Unit> unit;
    switch (type) {
    case UnitTinSoldierRed:
    case UnitTinSoldierBlue:
        // The flag is true for the red type and false for the blue one; StartSoldier below gets
        // the same.
        unit = std::make_unique<TinSoldier>(type == UnitTinSoldierRed);
        break;
    case UnitStartSoldierRed:
    case UnitStartSoldierBlue:
        unit = std::make_unique<StartSoldier>(type == UnitStartSoldierRed);
        break;
    case UnitExitRed:
    case UnitExitBlue:
    case UnitSplash:
        // Exits and splashes use the base class with no extra behaviour.
        unit = std::make_unique<Unit>();
        break;
    default:
        return nullptr;
    }
    unit->assets_ = assets;
    // Only tin soldiers are non-static, so only they fall in Step; spawners, exits and splashes
    // stay where they were placed.
    unit->Static = type == UnitTinSoldierRed || type == UnitTinSoldierBlue ? 0 : 1;
    if (type == UnitSplash) {
        // Animate counts this down; every other type keeps Lifetime 0 and never expires.
        unit->Lifetime = SPLASH_LIFETIME;
    }
    unit->UnitType = type;

    // The switch has already returned for any type outside 0..6, so this index is in range.
    const char* list = VALUE_LISTS[type];
    std::int32_t left = ParseDecimal(Value(assets, list, "Bounds.L"));
    std::int32_t top = ParseDecimal(Value(assets, list, "Bounds.T"));
    std::int32_t width = ParseDecimal(Value(assets, list, "Bounds.W"));
    std::int32_t height = ParseDecimal(Value(assets, list, "Bounds.H"));
    // Right and bottom are summed in 64 bits and then saturated, so Bounds.L 2147483000 with
    // Bounds.W 1000 gives Right 2147483647 instead of a negative number.
    unit->Bounds =
        Rect{left, top, Clamp32(std::int64_t(left) + width), Clamp32(std::int64_t(top) + height)};
    std::string animation = Value(assets, list, "Animation");
    // When a list gives both keys, Animation wins over Image.
    if (!animation.empty()) {
        unit->SetAnimation(animation);
    } else {
        std::string image = Value(assets, list, "Image");
        if (!image.empty()) {
            unit->SetImage(image);
        }
    }
    return unit;
}

// Returning early keeps the current frame when the same name is set again, so calling this every
// step does not restart the animation.
void Unit::SetAnimation(const std::string& name) {
    if (name == AnimationName) {
        return;
    }
    // With ImageName empty, Draw takes the animation branch.
    ImageName.clear();
    AnimationName = name;
    AnimationPos = assets_ ? assets_->AnimationStart(name) : AnimationPosition{};
}

void Unit::SetImage(const std::string& name) {
    // Clearing AnimationName means a later SetAnimation with the former name restarts it instead
    // of being skipped.
    AnimationName.clear();
    ImageName = name;
}

void Unit::Draw(Zandrel::XRenderer& renderer) {
    // Without assets a default-constructed section is drawn.
    Zandrel::tImageSection section;
    if (assets_) {
        section = ImageName.empty() ? assets_->AnimationSection(AnimationPos)
                                    : assets_->Section(ImageName);
    }
    // Sections are drawn at half their pixel size; an unknown size (-1)
    // draws nothing rather than a flipped quad.
    const float halfWidth = float(std::max(section.Width, 0)) / 4.0f;
    const float height = float(std::max(section.Height, 0)) / 2.0f;
    const float x = float(Position.X);
    const float y = float(Position.Y);
    // The quad spans x - halfWidth..x + halfWidth and y - height..y, so Position is its bottom
    // centre; a 40 x 60 section gives a 20 x 30 quad from (x - 10, y - 30) to (x + 10, y).
    renderer.DrawQuad({x - halfWidth, y - height, 0}, {x + halfWidth, y - height, 0},
                      {x - halfWidth, y, 0}, {x + halfWidth, y, 0}, section, 0xFFFFFFFFu);
}

void Unit::Animate(Level&, float seconds) {
    if (assets_) {
        // The frame time arrives in seconds, while AdvanceAnimation takes milliseconds.
        assets_->AdvanceAnimation(AnimationPos, seconds * 1000.0f);
    }
    // Only a positive Lifetime counts down; a splash at 0.8 s with 0.5 s frames is at 0.3 after
    // one frame and dead after the second.
    if (Lifetime > 0.0f) {
        Lifetime -= seconds;
        if (Lifetime <= 0.0f) {
            Dead = 1;
        }
    }
}

void Unit::Step(Level& level) {
    if (Static) {
        return;
    }
    std::uint32_t result = 0;
    // Tests one pixel down; result is only read when the move is refused and carries what blocked
    // it.
    if (level.CanMove(*this, 0, 1, result)) {
        OnGround = 0;
        Position.Y = MovedBy(Position.Y, 1);
        // FallCount counts the pixels fallen in a row and stops at INT32_MAX instead of
        // overflowing.
        FallCount += FallCount < std::numeric_limits<std::int32_t>::max() ? 1 : 0;
        return;
    }
    OnGround = 1;
    FallCount = 0;
    // Water kills any non-static unit and leaves a splash at its feet, but only a soldier lowers
    // level.Out and plays the sound.
    if (result & Level::HitWater) {
        Dead = 1;
        if (std::unique_ptr<Unit> splash = CreateUnit(UnitSplash, assets_)) {
            splash->Position = Position;
            level.AddUnit(std::move(splash));
        }
        if (IsSoldier()) {
            NRV::Trace::Line("Level.SoldierDrowned %d %d", int(Position.X), int(Position.Y));
            level.Out -= 1;
            level.PlaySound("Splash");
        }
    }
}

void Unit::StoreStart() {
    StartPosition = Position;
    StartFacingLeft = FacingLeft;
}

void Unit::RestoreStart() {
    Position = StartPosition;
    FacingLeft = StartFacingLeft;
}

void Unit::Save(NRV::IO::Chunk& chunk) {
    // Bit 0 is rewritten from FacingLeft before writing; every other bit of Flags goes out as it
    // was.
    Flags = FacingLeft ? (Flags & ~FLAG_FACING_RIGHT) : (Flags | FLAG_FACING_RIGHT);
    chunk.Payload().AppendU32(static_cast<std::uint32_t>(UnitType));
    // Signed coordinates go out as their u32 bit pattern and Load reads them back as i32, so -5
    // survives the round trip.
    chunk.Payload().AppendU32(static_cast<std::uint32_t>(Position.X));
    chunk.Payload().AppendU32(static_cast<std::uint32_t>(Position.Y));
    chunk.Payload().AppendU32(Flags);
}

void Unit::Load(NRV::IO::IIOStream& stream) {
    Position.X = stream.ReadI32();
    Position.Y = stream.ReadI32();
    Flags = stream.ReadU32();
    // A clear bit 0 means facing left, matching how Save encodes it.
    FacingLeft = (Flags & FLAG_FACING_RIGHT) == 0 ? 1 : 0;
}

// The defaulted copy constructor copies every field, including the assets pointer, so the clone
// starts animations through the same assets.
std::unique_ptr<Unit> Unit::Clone() const {
    return std::unique_ptr<Unit>(new Unit(*this));
}

} // namespace TM
