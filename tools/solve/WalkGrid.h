#pragma once

// A level's blocks as a soldier's collision test judges them, in a flat
// table per cell, so that the solver can walk soldiers without the game's
// general collision code: Collide gives the same answer as Level::Collide
// for a column one pixel wide on a grid that does not wrap (the solver's
// tests walk soldiers both ways and compare every step).
//
// Each cell holds the block its collision test finds there: the block's
// origin and the kind, variant and water colour of the origin's tile, as
// Level::Collide reads them, for Level::BlockStops to judge as there.
// Refresh after the level's blocks changed.

#include "game/Level.h"

#include <cstdint>
#include <vector>

namespace TM::Solve {

class WalkGrid {
public:
    explicit WalkGrid(const Level& level);

    // False for a wrapping grid: walk with the game's code there.
    bool Usable() const { return usable_; }

    // Reads again the given cells (row-major indices) and the cells whose
    // block has its origin on one of them.
    void Refresh(const Level& level, const std::vector<std::uint32_t>& cells);

    // Level::Collide for the column of pixels [x, x + 1) x [top, bottom).
    bool Collide(std::int32_t x, std::int32_t top, std::int32_t bottom, std::uint32_t moveFlags,
                 bool& water) const;

    // What a cell holds for the collision test.
    struct Cell {
        Point Origin;
        std::uint32_t Kind = 0;
        std::uint32_t Variant = 0;
        bool Block = false;
        bool Water = false;
    };

private:
    void Read(const Level& level, std::uint32_t cell);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool usable_ = false;
    std::vector<Cell> cells_;
    // Per cell: the cells whose origin lies on it (besides itself).
    std::vector<std::vector<std::uint32_t>> dependents_;
    // Scratch list of Collide, kept to spare an allocation per call.
    mutable std::vector<const Cell*> found_;
};

} // namespace TM::Solve
