#include "GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace E2E {
namespace {

std::string Key(int frame, const std::string& key) {
    return std::to_string(frame) + " keydown " + key + "\n" + std::to_string(frame + 2) +
           " keyup " + key + "\n";
}

// The script's pointer stays at the window's top left corner, over level
// 1's cell (0, 0); the hole in the road is cell (11, 12).
std::string ToTheHole(int& frame) {
    std::string script;
    for (int i = 0; i < 11; ++i, frame += 4) {
        script += Key(frame, "Right");
    }
    for (int i = 0; i < 12; ++i, frame += 4) {
        script += Key(frame, "Down");
    }
    return script;
}

TEST(NoMouseFlowTest, TheKeyboardAloneSolvesTheFirstLevel) {
    GameRun run("keyboard");
    // Title: the first arrow focuses the top button ("Levels"), the next
    // moves down to "Play", Return presses it.
    std::string script = Key(10, "Down") + Key(14, "Down") + Key(18, "Return");
    int frame = 40;
    script += ToTheHole(frame);
    script += Key(frame, "Space") + Key(frame + 4, "G");
    const std::string file = run.WriteFile("keys.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "700", "--script", file, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("App.StateInitialized GSGame")) << result.errors;
    EXPECT_TRUE(result.Traced("Level.SoldierArrived 1/1")) << result.errors;
    EXPECT_EQ(result.TracedWith("Level.Complete"),
              std::vector<std::string>{"Level.Complete data/level1.dat 1 471"});
    EXPECT_TRUE(result.Traced("Level.Loaded 2 data/level2.dat")) << result.errors;
}

} // namespace
} // namespace E2E
