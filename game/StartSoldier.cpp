/*
 * Spawner that releases soldiers on its own step timer. Step counts the timer up, and each time it
 * reaches ReleaseInterval a new soldier is added to the level at the spawner's position and
 * facing. RestoreStart resets the count and fills the timer. Save and Load add the two settings
 * after the Unit record, in the same order.
 */
#include "game/StartSoldier.h"

#include "game/Level.h"
#include "util/Chunk.h"
#include "util/IIOStream.h"

#include <limits>

namespace TM {

StartSoldier::StartSoldier(bool red) : Red(red ? 1 : 0) {}

void StartSoldier::Step(Level& level) {
    Unit::Step(level);
    // Once all soldiers are out, the timer is no longer advanced.
    if (ReleasedSoFar >= ReleaseCount) {
        return;
    }
    // The timer stops at the top of its range instead of overflowing; any
    // interval is reached long before.
    if (ReleaseTimer < std::numeric_limits<std::int32_t>::max()) {
        ReleaseTimer += 1;
    }
    if (ReleaseTimer < ReleaseInterval) {
        return;
    }
    // The timer restarts at 0, so with an interval of 50 the next soldier comes 50 steps after
    // this one.
    ReleaseTimer = 0;
    ReleasedSoFar += 1;
    std::unique_ptr<Unit> soldier =
        CreateUnit(Red ? UnitTinSoldierRed : UnitTinSoldierBlue, Assets());
    soldier->Position = Position;
    soldier->FacingLeft = FacingLeft;
    level.AddUnit(std::move(soldier));
    // Out counts every soldier released into the level.
    level.Out += 1;
}

void StartSoldier::RestoreStart() {
    Unit::RestoreStart();
    ReleasedSoFar = 0;
    // With the timer already at the interval, the first Step raises it past the interval and
    // releases at once.
    ReleaseTimer = ReleaseInterval;
}

void StartSoldier::Save(NRV::IO::Chunk& chunk) {
    Unit::Save(chunk);
    // Values are stored as u32 bit patterns, and the casts in Load turn them back into the same
    // int32 values.
    chunk.Payload().AppendU32(static_cast<std::uint32_t>(ReleaseCount));
    chunk.Payload().AppendU32(static_cast<std::uint32_t>(ReleaseInterval));
}

void StartSoldier::Load(NRV::IO::IIOStream& stream) {
    Unit::Load(stream);
    ReleaseCount = static_cast<std::int32_t>(stream.ReadU32());
    ReleaseInterval = static_cast<std::int32_t>(stream.ReadU32());
}

std::unique_ptr<Unit> StartSoldier::Clone() const {
    return std::unique_ptr<Unit>(new StartSoldier(*this));
}

} // namespace TM
