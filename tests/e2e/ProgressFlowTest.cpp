#include "GameRun.h"
#include "ScriptLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace E2E {
namespace {

// Title "Play", then level 1's one block in its hole, "Go!" and double
// speed; the soldier is home near frame 300.
const std::string SOLVE_LEVEL_ONE = Click(10, 95, 445) +
                                    "40 move 368 400\n45 down left\n46 up left\n" +
                                    Click(60, 585, 459) + Click(64, 509, 459);

// The level select's cells: four columns of 150 pixels from x 20, rows of
// 126 pixels from y 48.
int CellX(int slot) {
    return 20 + 150 * (slot % 4) + 75;
}
int CellY(int slot) {
    return 48 + 126 * (slot / 4) + 60;
}

TEST(ProgressFlowTest, ASolvedLevelIsRememberedAndPlayContinuesAfterIt) {
    GameRun run("progress");
    const std::string solve = run.WriteFile("solve.txt", SOLVE_LEVEL_ONE);
    GameResult first =
        run.Run({"--fixed-step", "0.02", "--frames", "320", "--script", solve, "--trace"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const auto complete = first.TracedWith("Level.Complete");
    ASSERT_EQ(complete.size(), 1u) << first.errors;
    EXPECT_TRUE(complete[0].starts_with("Level.Complete data/level1.dat 1 ")) << complete[0];
    EXPECT_TRUE(std::filesystem::exists(run.UserFolder() + "/progress.dat"));

    const std::string play = run.WriteFile("play.txt", Click(10, 95, 445));
    GameResult second =
        run.Run({"--fixed-step", "0.02", "--frames", "40", "--script", play, "--trace"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.TracedWith("Level.Loaded"),
              std::vector<std::string>{"Level.Loaded 2 data/level2.dat"})
        << second.errors;
}

TEST(ProgressFlowTest, TheLevelSelectPlaysAnOpenLevelAndRefusesALockedOne) {
    GameRun run("select");
    // Nothing solved: levels 1 to 4 are open, level 5 (slot 4) is locked.
    const std::string script = run.WriteFile(
        "select.txt", Key(10, "L") + Click(30, CellX(4), CellY(4)) + Click(40, CellX(2), CellY(2)));
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "60", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("App.StateInitialized GSLevels")) << result.errors;
    EXPECT_TRUE(result.Traced("Levels.Locked data/level5.dat")) << result.errors;
    EXPECT_EQ(result.TracedWith("Level.Loaded"),
              std::vector<std::string>{"Level.Loaded 3 data/level3.dat"});
}

TEST(ProgressFlowTest, ALevelSavedInTheEditorIsPlayedFromMyLevels) {
    GameRun run("my-levels");
    // Where the editor saves a level named "mine": the installed level 1
    // stands in for one built there.
    const std::filesystem::path installed =
        std::filesystem::path(GameRun::ProgramPath()).parent_path() / "data" / "level1.dat";
    const std::filesystem::path own = std::filesystem::path(run.UserFolder()) / "data";
    std::filesystem::create_directories(own);
    std::filesystem::copy_file(installed, own / "levelmine.dat");

    // "My levels" at (390, 453), reached in one jump from a locked level
    // (slot 9), which the click must not try to play; then the page's first
    // cell.
    const std::string script =
        run.WriteFile("mine.txt", Key(10, "L") + "15 move " + std::to_string(CellX(9)) + " " +
                                      std::to_string(CellY(9)) + "\n" + Click(20, 390, 453) +
                                      Click(30, CellX(0), CellY(0)));
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "45", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.TracedWith("Level.Loaded"),
              std::vector<std::string>{"Level.Loaded 0 data/levelmine.dat"})
        << result.errors;
    EXPECT_TRUE(result.TracedWith("Levels.Locked").empty()) << result.errors;
}

TEST(ProgressFlowTest, ReturnSpaceAndAltReturnNeverPressThePlayButtons) {
    GameRun run("keys");
    // The block in place, "Go!" and at once "Stop": that button was clicked
    // last. Had it kept the focus, any of the keys would start the soldiers
    // again, and the block leads them home.
    std::string script = Click(10, 95, 445) + "40 move 368 400\n45 down left\n46 up left\n";
    script += Click(60, 585, 459) + Click(70, 585, 459);
    script += "90 keydown Left Alt\n91 keydown Return\n93 keyup Return\n94 keyup Left Alt\n";
    script += Key(100, "Return") + Key(110, "Space");
    const std::string file = run.WriteFile("keys.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "620", "--script", file, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("Level.Loaded 1 data/level1.dat")) << result.errors;
    EXPECT_TRUE(result.TracedWith("Level.SoldierArrived").empty());
}

} // namespace
} // namespace E2E
