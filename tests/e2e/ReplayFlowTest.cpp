/*
 * Drives the replay feature through whole runs of the game. A scripted solve of level 1 must save
 * one replay file and name it in progress.dat. Running the game with --verify on that file must
 * report the same step count. Watching the replay from the level select must bring the soldier
 * home without counting as a solve. A second test stops three tries so that "Show me" is offered,
 * and checks that it plays a solution without marking the level solved.
 */
#include "GameRun.h"
#include "ScriptLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace E2E {
namespace {

// Title "Play", then level 1's one block in its hole (cell 11, 12), "Go!"
// and double speed; the soldier is home near frame 300.
const std::string SOLVE_LEVEL_ONE =
    Click(10, 95, 445) + Click(40, 368, 400) + Click(60, 585, 459) + Click(64, 509, 459);
// The game's run buttons.
constexpr int GO_X = 585;
// The button offered after three stopped tries.
constexpr int SHOW_ME_X = 426;
constexpr int FAST_X = 509;
// All three run buttons share this row.
constexpr int BUTTON_Y = 459;

// Returns the whole file as one string.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ReplayFlowTest, SolvingLeavesAReplayThatWatchAndVerifyPlayToTheSameResult) {
    GameRun run("replay");
    const std::string solve = run.WriteFile("solve.txt", SOLVE_LEVEL_ONE);
    GameResult first =
        run.Run({"--fixed-step", "0.02", "--frames", "320", "--script", solve, "--trace"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // The trailing space keeps the prefix from matching longer event names.
    const auto saved = first.TracedWith("Replay.Saved ");
    const auto complete = first.TracedWith("Level.Complete data/level1.dat 1 ");
    ASSERT_EQ(saved.size(), 1u) << first.errors;
    ASSERT_EQ(complete.size(), 1u) << first.errors;
    // The file name is everything after the prefix.
    const std::string name = saved[0].substr(std::string("Replay.Saved ").size());
    // The step count is the line's last word; "Level.Complete data/level1.dat 1 471" gives "471".
    const std::string steps = complete[0].substr(complete[0].rfind(' ') + 1);
    const std::string replay = run.UserFolder() + "/replays/" + name;
    ASSERT_TRUE(std::filesystem::exists(replay)) << replay;
    EXPECT_NE(ReadText(run.UserFolder() + "/progress.dat").find("replay data/level1.dat " + name),
              std::string::npos);

    // The verify run has no script or frame count, and its only trace line must be the summary.
    GameResult verified = run.Run({"--verify", replay});
    EXPECT_EQ(verified.exitCode, 0) << verified.errors;
    EXPECT_EQ(verified.trace, std::vector<std::string>{replay + ": solved in " + steps + " steps"});

    // The select: point at level 1's picture and click its "Watch" tag.
    // A click on the level before the replay places its block would use
    // the level's only block (cell 6, 11), and the replay could not go on.
    const std::string watch =
        run.WriteFile("watch.txt", Key(10, "L") + "30 move 120 100\n" + Click(40, 120, 118) +
                                       Click(50, 208, 368) + Click(60, FAST_X, BUTTON_Y));
    // The 420 frames leave room for the replay to finish at double speed.
    GameResult second =
        run.Run({"--fixed-step", "0.02", "--frames", "420", "--script", watch, "--trace"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_TRUE(second.Traced("Replay.Watch data/level1.dat")) << second.errors;
    EXPECT_TRUE(second.Traced("Level.SoldierArrived 1/1")) << second.errors;
    // Watching a replay must not complete the level again or save a new replay.
    EXPECT_TRUE(second.TracedWith("Level.Complete").empty()) << "watching is no solve";
    EXPECT_TRUE(second.TracedWith("Replay.Saved").empty());
}

TEST(ReplayFlowTest, ShowMeAfterTheThirdStopPlaysTheSolutionWithoutSolvingTheLevel) {
    GameRun run("show-me");
    std::string script = Click(10, 95, 445);
    // Each try clicks "Go!" and then the same button again 20 frames later to stop: frames 60/80,
    // 100/120, then 140/160.
    for (int attempt = 0; attempt < 3; ++attempt) {
        script +=
            Click(60 + 40 * attempt, GO_X, BUTTON_Y) + Click(80 + 40 * attempt, GO_X, BUTTON_Y);
    }
    // After the third stop, "Show me" is clicked at 200 and double speed at 204.
    script += Click(200, SHOW_ME_X, BUTTON_Y) + Click(204, FAST_X, BUTTON_Y);
    const std::string path = run.WriteFile("show-me.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "500", "--script", path, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("Replay.Watch data/level1.dat")) << result.errors;
    EXPECT_TRUE(result.Traced("Level.SoldierArrived 1/1")) << result.errors;
    EXPECT_TRUE(result.TracedWith("Level.Complete").empty());
    // The shown solution must leave no "solved" entry in the progress file.
    EXPECT_EQ(ReadText(run.UserFolder() + "/progress.dat").find("solved"), std::string::npos);
}

} // namespace
} // namespace E2E
