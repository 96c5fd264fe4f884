// The solver on small levels whose answers are known by hand: the fewest
// blocks, how many sets of that many solve, and the levels it must give up.

#include "tools/solve/LevelSolver.h"

#include "tests/game/LevelText.h"
#include "tools/solve/ShippedUnitBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// Red starts at the left walking right to E, blue at the right walking left
// to F: the solver judges each soldier's walk on its own and joins them,
// which must come to what trying every set of blocks on the whole level
// finds.
struct TwoColourCase {
    const char* Name;
    std::vector<std::string> Rows;
    // The cells the red and the blue post stand in.
    TM::Point Red;
    TM::Point Blue;
    std::uint32_t Target;
    std::uint32_t Singles;
    std::uint32_t Ramps;
};

const TwoColourCase TWO_COLOUR_CASES[] = {
    {"BothCrossOneHole",
     {"..........", "F........E", "####.#####", "####.#####"},
     {1, 1},
     {8, 1},
     2,
     1,
     0},
    {"EachCrossesItsOwnHole",
     {"..........", "F........E", "##.####.##", "##.####.##"},
     {3, 1},
     {6, 1},
     2,
     2,
     0},
    {"EitherComingHomeIsEnough",
     {"..........", "F........E", "##.####.##", "##.####.##"},
     {3, 1},
     {6, 1},
     1,
     2,
     0},
    {"RedClimbsWhereBlueWalksDown", {"......E.", "F.....##", "##.#####"}, {1, 1}, {7, 0}, 2, 1, 1},
    // Red must fall into the pit to its exit, blue must cross it: the block
    // that carries blue over would keep red out.
    {"BlueCannotCrossWhereRedMustFall",
     {"..........", "F.........", "####.#####", "####E#####", "##########"},
     {1, 1},
     {8, 1},
     2,
     1,
     0},
};

// Every set of up to `most` placements the allowance permits, by the
// player's rules: the fewest blocks that win and how many sets of that many
// do (-1, 0 when none of up to `most` wins).
std::pair<int, std::uint64_t> TryEverySet(const Level& level, int most) {
    std::vector<Placement> all;
    for (std::int32_t kind = TM::BlockEmpty + 1; kind < TM::BLOCK_KIND_COUNT; ++kind) {
        if (level.BlockAllowance[kind] == 0) {
            continue;
        }
        for (std::size_t v = 0; v < TM::BlockCatalogue::Standard().VariantCount(kind); ++v) {
            const TM::BlockDef& def = *TM::BlockCatalogue::Standard().Find(kind, std::int64_t(v));
            for (std::int32_t y = 0; y < level.Height; ++y) {
                for (std::int32_t x = 0; x < level.Width; ++x) {
                    if (level.CanPlaceBlock(x, y, def, false)) {
                        all.push_back({kind, std::uint32_t(v), x, y});
                    }
                }
            }
        }
    }
    for (int size = 0; size <= most; ++size) {
        std::uint64_t wins = 0;
        std::vector<std::size_t> pick(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < pick.size(); ++i) {
            pick[i] = i;
        }
        while (pick.empty() || pick.back() < all.size()) {
            std::vector<Placement> set;
            for (std::size_t i : pick) {
                set.push_back(all[i]);
            }
            Level trial(level);
            std::string why;
            if (TM::Solve::PlaceAsPlayer(trial, set, why) && LevelSolver::Wins(trial)) {
                ++wins;
            }
            // The next combination in order.
            std::size_t i = pick.size();
            while (i > 0 && pick[i - 1] == all.size() - pick.size() + i - 1) {
                --i;
            }
            if (i == 0) {
                break;
            }
            ++pick[i - 1];
            for (std::size_t j = i; j < pick.size(); ++j) {
                pick[j] = pick[j - 1] + 1;
            }
        }
        if (wins > 0) {
            return {size, wins};
        }
    }
    return {-1, 0};
}

class SolverJoinsSoldiers : public testing::TestWithParam<TwoColourCase> {};

TEST_P(SolverJoinsSoldiers, AgreesWithTryingEverySet) {
    const TwoColourCase& c = GetParam();
    TM::Solve::ShippedUnitBounds assets;
    Level level;
    TM::Testing::LevelText text;
    text.Rows = c.Rows;
    text.Units = {{TM::UnitStartSoldierRed, c.Red.X, c.Red.Y, false, 1, 50},
                  {TM::UnitStartSoldierBlue, c.Blue.X, c.Blue.Y, true, 1, 50}};
    text.Target = c.Target;
    text.Allowance.assign(TM::BLOCK_KIND_COUNT, 0);
    text.Allowance[TM::BlockSingle] = c.Singles;
    text.Allowance[TM::BlockDiagonal] = c.Ramps;
    TM::Testing::BuildLevel(level, text, &assets);

    const auto [fewest, count] = TryEverySet(level, int(c.Singles + c.Ramps));
    ASSERT_NE(fewest, 0) << "the fixture should need blocks";
    const SolveResult r = LevelSolver(level).Solve(SolveLimits{});
    if (fewest < 0) {
        EXPECT_EQ(r.State, Status::Unsolvable) << "solved with " << r.FewestBlocks;
        return;
    }
    ASSERT_EQ(r.State, Status::Solved);
    EXPECT_EQ(r.FewestBlocks, fewest);
    EXPECT_EQ(r.MinimalSolutions, count);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverJoinsSoldiers, testing::ValuesIn(TWO_COLOUR_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
