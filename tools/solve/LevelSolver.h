#pragma once

// Searches the blocks a level allows for the fewest that bring its target
// home, and grades the level by how many blocks that takes and how many
// different sets of that size do it.
//
// The search is exact: it deepens one block at a time, and at each depth it
// tries every set of placements (as the play state allows them: on empty
// cells, within the allowance) that can matter. A block can only change a
// run when a soldier's collision test reads one of its cells, so the next
// block always goes where the run so far has read, and only where it read
// before the run was lost (a soldier gone too many, a soldier walking in a
// loop, or the time up): a block read later cannot save it. Blocks are
// added in the order the finished run first reads them, so each set is
// tried once and no solution is missed. Soldiers never meet each other, so
// each one's walk is judged on its own.
//
// Runs are those of the first "Go!" after loading: from the level as
// loaded, in logic steps, for at most MAX_STEPS. A child run starts from a
// snapshot of its parent's taken before the new block is first read.
//
// Counts: a "position" is one run of the level with one set of blocks.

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
