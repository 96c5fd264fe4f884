/*
 * Counts the level's units twice: once for the soldiers its live spawners still hold, and once for
 * the soldiers still walking. The target is reachable when their sum covers the soldiers still
 * missing.
 */
#include "game/Outcome.h"

#include "game/StartSoldier.h"

namespace TM {

std::uint64_t SoldiersToCome(const Level& level) {
    std::uint64_t count = 0;
    for (const std::unique_ptr<Unit>& unit : level.Units()) {
        const auto* spawner = dynamic_cast<const StartSoldier*>(unit.get());
        if (spawner != nullptr && !spawner->Dead &&
            spawner->ReleaseCount > spawner->ReleasedSoFar) {
            // Only spawners with releases left get here, so the difference is positive: for
            // example, 10 to release with 4 already released adds 6.
            count += std::uint64_t(std::int64_t(spawner->ReleaseCount) - spawner->ReleasedSoFar);
        }
    }
    return count;
}

std::uint64_t SoldiersWalking(const Level& level) {
    std::uint64_t count = 0;
    for (const std::unique_ptr<Unit>& unit : level.Units()) {
        if (unit->IsSoldier() && !unit->Dead) {
            ++count;
        }
    }
    return count;
}

bool TargetReachable(const Level& level) {
    if (level.Arrived >= level.Target) {
        return true;
    }
    // Reached only when Arrived is below Target, so this unsigned difference cannot wrap.
    const std::uint64_t needed = level.Target - level.Arrived;
    return SoldiersToCome(level) + SoldiersWalking(level) >= needed;
}

} // namespace TM
