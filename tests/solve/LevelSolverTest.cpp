// The solver on small levels whose answers are known by hand: the fewest
// blocks, how many sets of that many solve, and the levels it must give up.

#include "tools/solve/LevelSolver.h"

#include "tests/game/LevelText.h"
#include "tools/solve/ShippedUnitBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TM::Level;
using TM::Solve::LevelSolver;
using TM::Solve::Placement;
using TM::Solve::SolveLimits;
using TM::Solve::SolveResult;
using Status = SolveResult::Status;

struct Case {
    const char* Name;
    std::vector<std::string> Rows;
    // single, ramp, bridge
    std::uint32_t Singles;
    std::uint32_t Ramps;
    std::uint32_t Bridges;
    Status Expected;
    int Fewest;
    std::uint64_t Solutions;
};

// One soldier from the spawner at the left walks right to the exit.
const Case CASES[] = {
    {"OneHole",
     {"..........", "R.......E.", "####.#####", "####.#####", "##########"},
     1,
     0,
     0,
     Status::Solved,
     1,
     1},
    // The second single fills either hole; order does not make a new set.
    {"TwoHoles",
     {"..........", "R.......E.", "###.#.####", "###.#.####", "##########"},
     2,
     0,
     0,
     Status::Solved,
     2,
     1},
    {"RampUpThenBridgeOverAGap",
     {"............", "...........E", "R....###..##", "########..##", "########..##",
      "############"},
     0,
     1,
     1,
     Status::Solved,
     2,
     1},
    // One block cannot close a gap two cells wide.
    {"GapTooWideForTheAllowance",
     {"..........", "R.......E.", "###..#####", "###..#####", "##########"},
     1,
     0,
     0,
     Status::Unsolvable,
     -1,
     0},
    {"NoBlockNeeded", {"..........", "R.......E.", "##########"}, 1, 0, 0, Status::Solved, 0, 1},
};

class SolverCase : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        TM::Testing::LevelText text;
        text.Rows = c.Rows;
        text.Target = 1;
        text.Allowance.assign(TM::BLOCK_KIND_COUNT, 0);
        text.Allowance[TM::BlockSingle] = c.Singles;
        text.Allowance[TM::BlockDiagonal] = c.Ramps;
        text.Allowance[TM::BlockBridge] = c.Bridges;
        TM::Testing::BuildLevel(level, text, &assets);
    }

    TM::Solve::ShippedUnitBounds assets;
    Level level;
};

TEST_P(SolverCase, FindsTheFewestBlocksAndCountsTheirSets) {
    const Case& c = GetParam();
    const SolveResult r = LevelSolver(level).Solve(SolveLimits{});
    ASSERT_EQ(r.State, c.Expected);
    EXPECT_EQ(r.FewestBlocks, c.Fewest);
    EXPECT_EQ(r.MinimalSolutions, c.Solutions);
    if (r.State == Status::Solved) {
        EXPECT_TRUE(r.CountComplete);
        EXPECT_EQ(r.ProvenNoneBelow, c.Fewest);
        // The set it names solves the level by the player's rules.
        std::string why;
        ASSERT_TRUE(TM::Solve::PlaceAsPlayer(level, r.Example, why)) << why;
        EXPECT_TRUE(LevelSolver::Wins(level));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverCase, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

class SolverBounds : public SolverCase {};

TEST_P(SolverBounds, StopsAtEachBoundAndSaysSo) {
    // Two holes need two blocks: every bound below that stops the search.
    SolveLimits byPositions;
    byPositions.MaxPositions = 2;
    SolveLimits byBlocks;
    byBlocks.MaxBlocks = 1;
    for (const SolveLimits& limits : {byPositions, byBlocks}) {
        const SolveResult r = LevelSolver(level).Solve(limits);
        EXPECT_EQ(r.State, Status::Stopped);
        EXPECT_LE(r.ProvenNoneBelow, 2);
        EXPECT_TRUE(r.Example.empty());
    }
    SolveLimits first;
    first.CountAll = false;
    const SolveResult r = LevelSolver(level).Solve(first);
    EXPECT_EQ(r.State, Status::Solved);
    EXPECT_EQ(r.FewestBlocks, 2);
}

INSTANTIATE_TEST_SUITE_P(TwoHoles, SolverBounds, testing::Values(CASES[1]),
                         [](const auto&) { return std::string("TwoHoles"); });

} // namespace
