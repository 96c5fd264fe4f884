/*
 * Smoke-tests the real program: a 30-frame fixed-step run must exit 0 after tracing the title
 * state, --help must exit 0 with output, and --frames without its value must exit 2 with an error
 * message.
 */
#include "GameRun.h"

#include <gtest/gtest.h>

namespace E2E {
namespace {

TEST(GameStartTest, StartsAtTheTitleScreenAndQuitsAfterTheFrameLimit) {
    GameRun run("start");
    GameResult result = run.Run({"--fixed-step", "0.02", "--frames", "30", "--trace"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("App.StateInitialized GSMenu")) << result.errors;
}

TEST(GameStartTest, HelpListsTheSwitchesAndBadSwitchesStopTheStart) {
    GameRun run("help");
    GameResult help = run.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.trace.empty());
    GameResult bad = run.Run({"--frames"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(bad.errors.empty());
}

} // namespace
} // namespace E2E
