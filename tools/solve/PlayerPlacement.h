#pragma once

// Lists of blocks placed by the play state's own rules (TM::PlayerPlacing):
// only on empty cells or over the player's own blocks (which come back into
// the allowance), only while the allowance of the kind lasts, in the
// player's colour. Used by the solver, its tool and the content tests, so a
// solution file and a solver's answer are judged by the rules a player
// meets.

#include "game/Level.h"
#include "game/PlayerPlacing.h"
#include "game/Replay.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TM::Solve {

// The tint of the player's blocks; any colour but water behaves the same.
inline constexpr std::uint32_t PLAYER_BLOCK_COLOR = PlayerPlacing::BLOCK_COLOR;

struct Placement {
    std::int32_t Kind = 0;
    std::uint32_t Variant = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend auto operator<=>(const Placement&, const Placement&) = default;
};

// Places the blocks in order against the level's own allowance. False with
// a reason naming the block when one may not go where it is asked to or
// the allowance has run out; the blocks before it stay placed.
bool PlaceAsPlayer(Level& level, const std::vector<Placement>& blocks, std::string& why);

// The blocks a solution (a replay file, TM::ReplayFile) places before its
// "Go!", in its order. False with a reason when it does anything else (takes
// a block back, stops, acts after "Go!"): what is judged is one set of
// blocks, not a course of play.
bool Placements(const Replay& solution, std::vector<Placement>& out, std::string& why);

// The solution-file line of a placement: "<kind name> <variant> <x> <y>".
std::string PlacementLine(const Placement& placement);

} // namespace TM::Solve
