/*
 * Runs the game twice in one user folder. The first run's script opens the options over the game,
 * lowers the music twice and goes back. The second run has no script and checks that the lowered
 * volume is loaded again.
 */
#include "GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace E2E {
namespace {

// Title -> Play, Escape opens the options over the game, the music's "-"
// twice, then "Back".
const char* const MUSIC_DOWN_TWICE = R"(10 move 95 445
11 down left
12 up left
40 keydown Escape
42 keyup Escape
60 move 194 167
61 down left
62 up left
70 down left
71 up left
80 move 389 393
81 down left
82 up left
)";

TEST(OptionsFlowTest, MusicVolumeLoweredInTheGameIsKeptForTheNextStart) {
    GameRun run("options");
    const std::string script = run.WriteFile("options.txt", MUSIC_DOWN_TWICE);
    GameResult first =
        run.Run({"--fixed-step", "0.02", "--frames", "120", "--script", script, "--trace"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(first.Traced("App.StateInitialized GSOptions")) << first.errors;
    // Each "-" lowers the volume by ten, so the two clicks trace 70 and then 60.
    EXPECT_TRUE(first.Traced("Settings.Changed Music.Volume=70")) << first.errors;
    EXPECT_TRUE(first.Traced("Settings.Changed Music.Volume=60")) << first.errors;
    // Back returns to the game, not to the title.
    EXPECT_TRUE(first.Traced("App.StateExited GSOptions")) << first.errors;
    // Only the title at start enters GSMenu; a second entry would mean "Back" went to the title.
    EXPECT_EQ(first.TracedWith("App.StateInitialized GSMenu").size(), 1u);

    // Same GameRun and so the same user folder; twenty frames without a script cover only the
    // startup.
    GameResult second = run.Run({"--fixed-step", "0.02", "--frames", "20", "--trace"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_TRUE(second.Traced("Settings.Changed Music.Volume=60")) << second.errors;
    EXPECT_FALSE(second.Traced("Settings.Changed Music.Volume=80"));
}

} // namespace
} // namespace E2E
