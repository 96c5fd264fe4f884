#include "GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace E2E {
namespace {

// N skips to the next level; after the last installed level there is no
// file to load and the game moves on to the level-done screen, whose one
// button leads back to the title.
std::string SkipEveryLevelThenLeave(int presses) {
    std::string script = "10 move 95 445\n11 down left\n12 up left\n";
    int frame = 40;
    for (int i = 0; i < presses; ++i, frame += 3) {
        script += std::to_string(frame) + " keydown N\n" + std::to_string(frame + 1) + " keyup N\n";
    }
    frame += 60;
    script += std::to_string(frame) + " move 320 449\n";
    script += std::to_string(frame + 1) + " down left\n";
    script += std::to_string(frame + 2) + " up left\n";
    return script;
}

TEST(DoneFlowTest, PassingTheLastLevelShowsTheDoneScreenAndItLeadsToTheTitle) {
    GameRun run("done");
    // More presses than levels: the extra ones arrive once the game has gone.
    const std::string script = run.WriteFile("done.txt", SkipEveryLevelThenLeave(55));
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "300", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto loaded = result.TracedWith("Level.Loaded");
    ASSERT_FALSE(loaded.empty()) << result.errors;
    EXPECT_EQ(loaded.front(), "Level.Loaded 1 data/level1.dat");
    const auto states = result.TracedWith("App.StateInitialized");
    ASSERT_EQ(states.size(), 4u) << result.errors;
    EXPECT_EQ(states[0], "App.StateInitialized GSMenu");
    EXPECT_EQ(states[1], "App.StateInitialized GSGame");
    EXPECT_EQ(states[2], "App.StateInitialized GSDone");
    EXPECT_EQ(states[3], "App.StateInitialized GSMenu");
}

TEST(DoneFlowTest, APlayersOwnLevelAfterTheLastInstalledOneIsPlayedBeforeTheDoneScreen) {
    GameRun run("done-own");
    // The installed level 1 copied into the player's folder as level 51.
    const std::string program = GameRun::ProgramPath();
    const std::filesystem::path installed =
        std::filesystem::path(program).parent_path() / "data" / "level1.dat";
    const std::filesystem::path own = std::filesystem::path(run.UserFolder()) / "data";
    std::filesystem::create_directories(own);
    std::filesystem::copy_file(installed, own / "level51.dat");

    const std::string script = run.WriteFile("done.txt", SkipEveryLevelThenLeave(55));
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "300", "--script", script, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto loaded = result.TracedWith("Level.Loaded");
    ASSERT_FALSE(loaded.empty()) << result.errors;
    EXPECT_EQ(loaded.back(), "Level.Loaded 51 data/level51.dat");
    EXPECT_TRUE(result.Traced("App.StateInitialized GSDone")) << result.errors;
}

} // namespace
} // namespace E2E
