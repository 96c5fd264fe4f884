#include "GameRun.h"
#include "ScreenCompare.h"
#include "ScriptLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace E2E {
namespace {

// Clicks an edit field, clears what it holds and types the text.
std::string Retype(int frame, int x, int y, const std::string& text) {
    std::string s = Click(frame, x, y) + At(frame + 3, "key End");
    for (int i = 0; i < 4; ++i) {
        s += At(frame + 4 + i, "key Backspace");
    }
    return s + At(frame + 8, "text " + text);
}

// The view shows world pixel (x, y) at window pixel (x, y): the floor lies
// in row 10 (y 320..351) under cells 3-5 and 7-9, with the gap at cell 6 a
// player's single block must fill; the red post stands on cell 4, the red
// exit on cell 8.
std::string BuildLevel() {
    std::string s = Click(10, 245, 445); // title: Editor
    s += Chord(20, "N");                 // a new level
    s += At(30, "wheel 1 300 200") + At(31, "wheel 1 300 200") + At(32, "wheel 1 300 200");
    s += At(40, "move 112 330") + At(41, "down left") + At(42, "move 144 330") +
         At(43, "move 176 330") + At(44, "up left");
    s += At(46, "move 240 330") + At(47, "down left") + At(48, "move 272 330") +
         At(49, "move 304 330") + At(50, "up left");
    s += At(55, "key M");
    s += Click(58, 144, 300); // the red post
    s += Click(62, 98, 462);  // facing right
    s += At(66, "move 272 300") + At(67, "wheel 1 272 300") + At(68, "down left") +
         At(69, "up left"); // the red exit
    s += At(70, "key M");
    s += Click(72, 433, 14);        // Details
    s += Retype(76, 260, 261, "1"); // target
    s += Retype(88, 260, 325, "1"); // one single block allowed
    s += Click(100, 433, 14);       // Details closed
    s += Click(105, 400, 100);      // the last stroke: a block out of the way
    return s;
}

TEST(EditorProofFlowTest, ALevelMadeTestPlayedAndSolvedIsSavedWithItsProofAndListedAsOwn) {
    GameRun run("editor-proof");
    std::string script = BuildLevel();
    // Test-play: the block into the gap, Go!, and back once solved.
    script += At(110, "key F5");
    script += Click(120, 208, 336);
    script += Click(125, 585, 459);
    script += At(128, "move 500 200");
    // Back in the editor: undo, redo, undo the last stroke; name, save,
    // check.
    script += Chord(340, "Z") + Chord(344, "Y") + Chord(348, "Z");
    script += Retype(352, 207, 14, "e2eproof");
    script += At(365, "key F2") + At(368, "key F6");
    script += At(370, "move 500 200");
    // To the title, the level select, "My levels", and play the first one.
    script += At(400, "key Escape") + At(410, "key L");
    script += Click(420, 390, 453) + At(425, "move 500 300");
    script += At(440, "key Return");
    const std::string file = run.WriteFile("proof.txt", script);
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", "450", "--script", file, "--screenshot", "335",
                 run.Path("back.tga"), "--screenshot", "395", run.Path("checked.tga"),
                 "--screenshot", "438", run.Path("own.tga"), "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    const auto states = result.TracedWith("App.StateInitialized");
    ASSERT_GE(states.size(), 5u) << result.errors;
    EXPECT_EQ(states[2], "App.StateInitialized GSTestPlay");
    EXPECT_TRUE(result.Traced("Level.Complete data/leveltestplay.dat 1 119")) << result.errors;
    for (const char* line :
         {"Editor.Status Solved by test-play", "Editor.Status Undone", "Editor.Status Redone",
          "Editor.Status Saved with its solution", "Editor.Status Check: the solution holds",
          "Level.Loaded 0 data/levele2eproof.dat"}) {
        EXPECT_TRUE(result.Traced(line)) << line;
    }

    // The proof: the block over the gap, then Go!, each at the logic step
    // of the test-play at which it happened.
    std::ifstream proof(run.UserFolder() + "/data/levele2eproof.sol");
    std::stringstream text;
    text << proof.rdbuf();
    EXPECT_NE(text.str().find("level levele2eproof\n"), std::string::npos) << text.str();
    const std::string placed = " place single 0 6 10\n";
    const std::size_t place = text.str().find(placed);
    ASSERT_NE(place, std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" go\n", place), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("0 place"), 0u)
        << "a placement made in the test-play, not at its start";

    // No hot tip stays over the bars once the mouse has left them: the
    // buttons and the facing corner look the same back from the test-play
    // and after saving.
    const ScreenTolerance exact{0, 0.0};
    for (const ScreenRegion region :
         {ScreenRegion{240, 0, 640, 32}, ScreenRegion{0, 400, 140, 480}}) {
        const ScreenDifference bars =
            CompareScreens(run.Path("checked.tga"), run.Path("back.tga"), exact, region);
        ASSERT_TRUE(bars.problem.empty()) << bars.problem;
        EXPECT_TRUE(bars.Within(exact)) << bars.Describe();
    }
}

} // namespace
} // namespace E2E
