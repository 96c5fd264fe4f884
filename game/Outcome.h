#pragma once

// Whether a running level can still be won: the soldiers its spawners have
// yet to release plus the soldiers still walking must cover what is still
// needed. Soldiers of either colour count, whichever exit they are heading
// for; the answer is meant to tell a player when waiting is pointless, not to
// predict a win. Once a level cannot be won it stays so until it is reset.

#include "game/Level.h"

#include <cstdint>

namespace TM {

// Soldiers the level's spawners have not released yet.
std::uint64_t SoldiersToCome(const Level& level);
// Soldiers on the level that are neither home nor dead.
std::uint64_t SoldiersWalking(const Level& level);
bool TargetReachable(const Level& level);

} // namespace TM
