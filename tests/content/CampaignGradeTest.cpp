// Every campaign level, proven by the solver: its solution finishes it, no
// set of fewer blocks than its solution's count minus one does, and none
// finishes it without blocks. Runs only in the optimised build: the search
// is the slowest part of the content checks.

#include "game/ReplayFile.h"
#include "tools/levelc/LevelSource.h"
#include "tools/solve/LevelSolver.h"
#include "tools/solve/PlayerPlacement.h"
#include "tools/solve/ShippedUnitBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using TM::Solve::LevelSolver;
using TM::Solve::SolveResult;

const std::filesystem::path LEVELS = TINMARCH_LEVELS_DIR;
// A level whose proof needs more runs than this is too open to be proven in
// every test run: give it a tighter allowance. (Runs, not seconds, so that a
// busy machine gets the same answer; the most any level needs is about 15000,
// level 22's. A full grade of every level takes the solver some 11 s, too
// long for every test run: tinmarch_solve gives the grades in the README.)
constexpr std::uint64_t POSITIONS_PER_LEVEL = 200000;

std::string Read(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(TM::Content::ReadTextFile(path.string(), text)) << path;
    return text;
}

std::vector<std::string> PlayLevels() {
    std::vector<std::string> names;
    for (int n = 1; std::filesystem::exists(LEVELS / ("level" + std::to_string(n) + ".lvl")); ++n) {
        names.push_back("level" + std::to_string(n));
    }
    return names;
}

class CampaignGrade : public testing::TestWithParam<std::string> {};

TEST_P(CampaignGrade, SolverProvesTheSolutionNearlyAsShortAsAny) {
    TM::Solve::ShippedUnitBounds assets;
    TM::Level level;
    const std::string bytes = Read(LEVELS / (GetParam() + ".dat"));
    level.SetAssets(&assets);
    level.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    level.StoreUnitStarts();

    TM::Replay replay;
    std::vector<TM::Solve::Placement> solution;
    std::string error;
    ASSERT_TRUE(TM::ReplayFile::Load((LEVELS / (GetParam() + ".sol")).string(), replay, error))
        << error;
    ASSERT_TRUE(TM::Solve::Placements(replay, solution, error)) << error;
    const int count = int(solution.size());
    ASSERT_GE(count, 1);

    TM::Solve::SolveLimits limits;
    limits.MaxBlocks = std::max(count - 2, 0);
    limits.MaxPositions = POSITIONS_PER_LEVEL;
    limits.CountAll = false;
    const SolveResult r = LevelSolver(level).Solve(limits);
    std::string found;
    for (const TM::Solve::Placement& p : r.Example) {
        found += "\n  " + TM::Solve::PlacementLine(p);
    }
    ASSERT_NE(r.State, SolveResult::Status::Solved)
        << "solved with " << r.FewestBlocks << " blocks, its solution has " << count << ":"
        << found;
    EXPECT_GE(r.ProvenNoneBelow, std::max(count - 1, 1))
        << "the search stopped after " << r.Positions << " positions";

    TM::Level solved(level);
    ASSERT_TRUE(TM::Solve::PlaceAsPlayer(solved, solution, error)) << error;
    EXPECT_TRUE(LevelSolver::Wins(solved));
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignGrade, testing::ValuesIn(PlayLevels()),
                         [](const auto& info) { return info.param; });

} // namespace
