#include "GameRun.h"
#include "ScriptLines.h"

#include <gtest/gtest.h>

#include <string>

namespace E2E {
namespace {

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

// A controller's button pressed, and released two frames later (a
// controller is read once a frame).
std::string Pad(int frame, const std::string& button) {
    return std::to_string(frame) + " pad " + button + " down\n" + std::to_string(frame + 2) +
           " pad " + button + " up\n";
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

TEST(NoMouseFlowTest, AGameControllerAloneSolvesTheFirstLevel) {
    GameRun run("controller");
    // Title as with the arrows: the D-pad focuses "Levels", then "Play"; A
    // presses it.
    std::string script = Pad(10, "dpdown") + Pad(16, "dpdown") + Pad(22, "a");
    int frame = 50;
    for (int i = 0; i < 11; ++i, frame += 4) {
        script += Pad(frame, "dpright");
    }
    for (int i = 0; i < 12; ++i, frame += 4) {
        script += Pad(frame, "dpdown");
    }
    // A places, Y is "Go!", the right trigger held runs at double speed.
    script += Pad(frame, "a") + Pad(frame + 4, "y");
    script += std::to_string(frame + 8) + " pad righttrigger 32767\n";
    const std::string file = run.WriteFile("pad.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "500", "--script", file, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("Level.SoldierArrived 1/1")) << result.errors;
    EXPECT_EQ(result.TracedWith("Level.Complete").size(), 1u) << result.errors;
    EXPECT_TRUE(result.Traced("Level.Loaded 2 data/level2.dat")) << result.errors;
}

TEST(NoMouseFlowTest, AControllerUnpluggedMidGameLeavesTheMouseWorking) {
    GameRun run("unplugged");
    // "Play" by mouse, a few cursor steps and a block chosen by controller,
    // the controller unplugged with a button held, then the mouse solves it.
    std::string script = "10 move 95 445\n11 down left\n12 up left\n";
    script += Pad(40, "dpright") + Pad(44, "rightshoulder");
    script += "50 pad dpdown down\n52 pad detach\n";
    script += "60 move 368 400\n61 down left\n62 up left\n";
    script += "70 move 585 459\n71 down left\n72 up left\n";
    const std::string file = run.WriteFile("unplug.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "700", "--script", file, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Traced("Level.SoldierArrived 1/1")) << result.errors;
}

} // namespace
} // namespace E2E
