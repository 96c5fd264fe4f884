#pragma once

// The player's rules for building on a level, shared by the play state's
// clicks and by replays played without it, so that a replay proves what a
// player could do: a block goes only where it fits (empty cells, or cells of
// the player's own blocks, whose allowance comes back), and only while
// blocks of its kind are left; taking back clears a player block and gives
// its allowance back. Placing kind 0 (the empty cell) takes back.
//
// The allowance is the caller's: blocks of each kind still to place, which
// the operations count down and up.

#include "game/BlockCatalogue.h"
#include "game/Geometry.h"

#include <cstdint>
#include <map>

namespace TM {

class Level;

class PlayerPlacing {
public:
    using Allowance = std::uint32_t[BLOCK_KIND_COUNT];

    // The tint of every block the player places.
    static constexpr std::uint32_t BLOCK_COLOR = 0xFFA1A1FF;

    enum class Result {
        Placed,
        DoesNotFit, // outside the grid, over a level block, or no such block
        NoneLeft,   // no block of that kind left to place
    };

    // Places the catalogue's block of that kind and variant, tinted colour,
    // with its top-left pattern cell on cell.
    static Result Place(Level& level, Allowance& allowance, Point cell, std::int32_t kind,
                        std::uint32_t variant, std::uint32_t colour);
    // Takes back the player block on cell (nothing happens on an empty
    // cell, which counts as done); false over a level block or off the grid.
    static bool Take(Level& level, Allowance& allowance, Point cell);

    // Blocks placed and not taken back: what the level gave less what is left.
    static std::uint32_t Placed(const Level& level, const Allowance& allowance);

private:
    static Result PlaceDef(Level& level, Allowance& allowance, Point cell, const BlockDef& def,
                           std::uint32_t variant);
    static void GiveBack(Allowance& allowance, const std::map<Point, std::uint32_t>& removed);
};

} // namespace TM
