#include "GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace E2E {
namespace {

// Title -> Play, the block into level 1's hole, "Go!" at frame 61; the
// soldier reaches the exit a few seconds later unless the game is paused.
std::string SolvedLevelOne(const std::string& then) {
    return R"(10 move 95 445
11 down left
12 up left
40 move 368 400
45 down left
46 up left
60 move 585 459
61 down left
62 up left
)" + then;
}

struct PauseCase {
    const char* name;
    const char* pause;
    bool arrives;
};

class PauseFlowTest : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseFlowTest, SoldiersArriveOnlyWhileTheGameRuns) {
    const PauseCase& c = GetParam();
    GameRun run(std::string("pause-") + c.name);
    const std::string script = run.WriteFile("pause.txt", SolvedLevelOne(c.pause));
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "900", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_TRUE(result.Traced("Level.Loaded 1 data/level1.dat")) << result.errors;
    EXPECT_EQ(result.Traced("Level.SoldierArrived 1/1"), c.arrives) << result.errors;
    EXPECT_EQ(result.Traced("Level.Loaded 2 data/level2.dat"), c.arrives);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PauseFlowTest,
    testing::Values(
        PauseCase{"running", "", true}, PauseCase{"key", "70 keydown P\n72 keyup P\n", false},
        // Paused and continued: the soldier still gets there.
        PauseCase{"key-and-back", "70 keydown P\n72 keyup P\n300 keydown P\n302 keyup P\n", true},
        // The pause button beside the level, then P to go on
        PauseCase{"button", "70 move 585 54\n71 down left\n72 up left\n", false},
        PauseCase{"button-then-key",
                  "70 move 585 54\n71 down left\n72 up left\n300 keydown P\n302 keyup P\n", true},
        // Losing the focus pauses; getting it back does not go on
        // by itself, the pause box's button does.
        PauseCase{"focus", "70 focus out\n80 focus in\n", false},
        PauseCase{"focus-then-continue",
                  "70 focus out\n80 focus in\n300 move 320 285\n301 down left\n302 up left\n",
                  true}),
    [](const testing::TestParamInfo<PauseCase>& info) { return TestCaseName(info.param.name); });

} // namespace
} // namespace E2E
