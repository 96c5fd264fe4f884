#pragma once

// Searches the blocks a level allows for the fewest that bring its target
// home, and grades the level by how many blocks that takes and how many
// different sets of that size do it.
//
// The search is exact, and works soldier by soldier: soldiers never meet
// each other, and every soldier a post releases walks the same way, only
// later, so a "walker" (a post, or a soldier standing on the level) is
// walked once per set of blocks and its arrival counts for each of its
// soldiers that comes home within MAX_STEPS of the first "Go!" after
// loading. A block can only change a walk when the walk's collision test
// reads one of its cells, so a walker's next block always goes where its
// walk so far has read, before the walk ended (arrived, drowned, fell off
// the grid, walks in a loop, or the time is up); its blocks are added in
// the order its walk over all of them first reads them, so each set comes
// up once. A walk over one block more starts from a snapshot of the walk
// before, taken before the new block was first read.
//
// The search deepens one block at a time. At each depth it takes the
// walkers in order (the one whose walks branch least first): each is left
// out, or brought home by one of its walks over the blocks chosen so far
// plus new blocks, placed where no walker chosen before it reads (so every
// chosen walk stays the walk over all the blocks). A set that brings enough
// soldiers home is a solution. Blocks that collide alike on the same cells
// (a single block and a solid ramp; a long block, a bridge and a solid long
// ramp) share their walks; rolls, which never stop a soldier, are never
// needed.
//
// Counts: a "position" is one walk of one walker over one set of blocks.

#include "game/Level.h"
#include "tools/solve/PlayerPlacement.h"

#include <cstdint>
#include <vector>

namespace TM::Solve {

struct SolveLimits {
    // 0: no bound.
    std::uint64_t MaxPositions = 0;
    double MaxSeconds = 0.0;
    // False: stop at the first solution of the fewest blocks.
    bool CountAll = true;
    // Sets of at most this many blocks are tried; negative: no bound.
    int MaxBlocks = -1;
    // Threads searching at once. With more than one, a search stopped by
    // MaxPositions may stop a little later than with one, and which sets it
    // tried by then varies; every finished answer is the same.
    int Threads = 1;
};

struct SolveResult {
    enum class Status { Solved, Unsolvable, Stopped };
    Status State = Status::Stopped;
    // When solved: the fewest blocks, and one such set.
    int FewestBlocks = -1;
    std::vector<Placement> Example;
    // Different sets of FewestBlocks blocks that solve; a lower bound when
    // CountAll was off or the search stopped while counting.
    std::uint64_t MinimalSolutions = 0;
    bool CountComplete = false;
    // No set of fewer blocks solves the level (every such set was tried).
    int ProvenNoneBelow = 0;
    std::uint64_t Positions = 0;
    double Seconds = 0.0;
};

class LevelSolver {
public:
    // Two minutes of play at normal speed.
    static constexpr std::uint32_t MAX_STEPS = 50 * 120;

    // The level as loaded, starts stored; it is copied.
    explicit LevelSolver(const Level& start);

    SolveResult Solve(const SolveLimits& limits);

    // One run of the level as it is: whether its target comes home within
    // MAX_STEPS.
    static bool Wins(const Level& level);

private:
    Level start_;
};

} // namespace TM::Solve
