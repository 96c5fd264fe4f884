#include "GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace E2E {
namespace {

// Level 1 is a straight road with one hole: a single block in the hole
// (cell 11, 12; the level's view shows a cell as 32 x 32 window pixels)
// lets the soldier reach the exit.
const char* const SOLVE_LEVEL_ONE = R"(# title: Play
10 move 95 445
11 down left
12 up left
# level 1: turn the wheel to and fro over the hole, then place the block
40 move 368 400
41 wheel 1
42 wheel -1
45 down left
46 up left
# Go!
60 move 585 459
61 down left
62 up left
)";

TEST(PlayFlowTest, SolvingTheFirstLevelLoadsTheSecond) {
    GameRun run("play");
    const std::string script = run.WriteFile("solve.txt", SOLVE_LEVEL_ONE);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "900", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("App.StateInitialized GSGame")) << result.errors;
    const auto loaded = result.TracedWith("Level.Loaded");
    ASSERT_EQ(loaded.size(), 2u) << result.errors;
    EXPECT_EQ(loaded[0], "Level.Loaded 1 data/level1.dat");
    EXPECT_EQ(loaded[1], "Level.Loaded 2 data/level2.dat");
    EXPECT_TRUE(result.Traced("Level.SoldierArrived 1/1")) << result.errors;
    EXPECT_TRUE(result.TracedWith("Level.SoldierDrowned").empty());
}

TEST(PlayFlowTest, GoWithoutTheBlockLeavesTheSoldierInTheHoleAndKeepsTheLevel) {
    GameRun run("play-unsolved");
    const std::string script = run.WriteFile("go.txt", R"(10 move 95 445
11 down left
12 up left
60 move 585 459
61 down left
62 up left
)");
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "900", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The hole is dry: the soldier falls in and never reaches the exit.
    EXPECT_TRUE(result.Traced("Level.Loaded 1 data/level1.dat")) << result.errors;
    EXPECT_TRUE(result.TracedWith("Level.SoldierArrived").empty());
    EXPECT_FALSE(result.Traced("Level.Loaded 2 data/level2.dat"));
}

} // namespace
} // namespace E2E
