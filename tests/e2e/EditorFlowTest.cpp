#include "GameRun.h"
#include "ScreenCompare.h"
#include "ScriptLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace E2E {
namespace {

// The level name field holds "1" when the editor opens; click it, clear it
// and type another name.
std::string TypeName(int frame, const std::string& name) {
    std::string s;
    auto at = [&](int offset, const std::string& action) {
        s += std::to_string(frame + offset) + " " + action + "\n";
    };
    at(0, "move 207 14");
    at(1, "down left");
    at(2, "up left");
    at(3, "keydown End");
    at(4, "keyup End");
    for (int i = 0; i < 4; ++i) {
        at(5 + 2 * i, "keydown Backspace");
        at(6 + 2 * i, "keyup Backspace");
    }
    at(14, "text " + name);
    return s;
}

// The painted blocks lie in the row around y = 200, x = 192..288.
constexpr int PAINT_LEFT = 180;
constexpr int PAINT_TOP = 180;
constexpr int PAINT_RIGHT = 300;
constexpr int PAINT_BOTTOM = 224;

TEST(EditorFlowTest, ALevelBuiltAndSavedInTheEditorLoadsBackAfterLeavingIt) {
    GameRun run("editor");
    std::string script = Click(10, 245, 445); // title: Editor
    // Three blocks painted in one stroke.
    script += "40 move 200 200\n41 down left\n42 move 232 200\n43 move 264 200\n44 up left\n";
    // Unit mode: a spawner, then (one wheel notch back) an exit.
    script += "50 keydown M\n51 keyup M\n52 move 216 120\n";
    script += "53 down left\n54 move 217 120\n55 up left\n56 move 330 120\n";
    script += "57 wheel -1\n58 down left\n59 move 331 120\n60 up left\n";
    script += "62 keydown M\n63 keyup M\n";
    script += TypeName(70, "e2eflow");
    script += Click(90, 349, 14); // Save
    script += "100 move 600 300\n";
    // Leave to the title and come back: the editor opens with level 1 again.
    script += "120 keydown Escape\n122 keyup Escape\n";
    script += Click(150, 245, 445);
    script += "160 move 600 300\n";
    script += TypeName(190, "e2eflow");
    script += Click(210, 275, 14); // Load
    script += "220 move 600 300\n";
    const std::string file = run.WriteFile("editor.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "250", "--script", file, "--screenshot", "110",
                 run.Path("saved.tga"), "--screenshot", "180", run.Path("reopened.tga"),
                 "--screenshot", "240", run.Path("loaded.tga"), "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto states = result.TracedWith("App.StateInitialized");
    ASSERT_EQ(states.size(), 4u) << result.errors;
    EXPECT_EQ(states[1], "App.StateInitialized GSEdit");
    EXPECT_EQ(states[2], "App.StateInitialized GSMenu");
    EXPECT_EQ(states[3], "App.StateInitialized GSEdit");

    const std::string saved = run.UserFolder() + "/data/levele2eflow.dat";
    ASSERT_TRUE(std::filesystem::exists(saved)) << result.errors;
    EXPECT_GT(std::filesystem::file_size(saved), 0u);

    const std::string atSave = run.Path("saved.tga");
    const ScreenRegion painted{PAINT_LEFT, PAINT_TOP, PAINT_RIGHT, PAINT_BOTTOM};
    const ScreenTolerance exact{0, 0.0};
    const ScreenDifference reopened =
        CompareScreens(run.Path("reopened.tga"), atSave, exact, painted);
    const ScreenDifference loaded = CompareScreens(run.Path("loaded.tga"), atSave, exact, painted);
    // The spawner and the exit came back too.
    const ScreenDifference units =
        CompareScreens(run.Path("loaded.tga"), atSave, exact, {180, 80, 380, 160});
    ASSERT_TRUE(reopened.problem.empty()) << reopened.problem;
    EXPECT_FALSE(reopened.Within(exact)) << "the editor opens with the painted blocks gone";
    EXPECT_TRUE(loaded.Within(exact)) << loaded.Describe();
    EXPECT_TRUE(units.Within(exact)) << units.Describe();
}

} // namespace
} // namespace E2E
