// Screenshots of every screen, each reached by a script and taken at a fixed
// frame, compared with the pictures in tests/e2e/reference/.
//
// After a change that alters the looks on purpose, write new references with
//     TINMARCH_UPDATE_REFERENCES=1 build/<dir>/tests/e2e_tests --gtest_filter='EveryScreen/*'
// look at every one of them, and commit them. A failing comparison keeps the
// screenshot as /tmp/tinmarch-screen-<name>.tga.
//
// The references are of the headless run; under Xvfb the pictures are not
// compared, since the display's pixel format is not ours to fix.

#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageFormatManager.h"
#include "Common/Grafik/PixelFormat.h"
#include "GameRun.h"
#include "ScreenCompare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace E2E {
namespace {

struct Screen {
    const char* name;
    const char* script;
    int frame;
};

// Keys are held for two frames: a press and release within one frame is not
// seen by the states yet. Clicks: the title's buttons are at y 445, the game's "Pause" at (585,
// 54), the editor's "Details" at (433, 14). Level 26 does not exist, so the 25th N from level 1
// ends the game.
std::string DoneScript() {
    std::string script = "10 keydown P\n12 keyup P\n";
    for (int n = 1; n <= 25; ++n) {
        const int frame = 20 + n * 4;
        script += std::to_string(frame) + " keydown N\n" + std::to_string(frame + 2) + " keyup N\n";
    }
    return script;
}

// Level 1 started with P, then three tries stopped at once: "Show me"
// shows; pushing it plays the shipped solution under its banner.
const std::string THREE_STOPS = "10 keydown P\n12 keyup P\n40 move 585 459\n41 down left\n"
                                "42 up left\n50 down left\n51 up left\n60 down left\n"
                                "61 up left\n70 down left\n71 up left\n80 down left\n"
                                "81 up left\n90 down left\n91 up left\n";
const std::string SHOW_ME = THREE_STOPS + "110 move 426 459\n111 down left\n112 up left\n";

const Screen kScreens[] = {
    {"title", "", 60},
    {"play-level-1", "10 keydown P\n12 keyup P\n", 60},
    {"options-over-game", "10 keydown P\n12 keyup P\n40 keydown Escape\n42 keyup Escape\n", 80},
    {"pause", "10 keydown P\n12 keyup P\n40 move 585 54\n41 down left\n42 up left\n", 80},
    {"editor", "10 keydown E\n12 keyup E\n", 60},
    {"editor-details", "10 keydown E\n12 keyup E\n40 move 433 14\n41 down left\n42 up left\n", 80},
    {"level-done", nullptr, 200},
    {"level-select", "10 keydown L\n12 keyup L\n", 40},
    // Level 1 solved at double speed: the block in the hole, "Go!", ">>".
    {"level-complete",
     "10 keydown P\n12 keyup P\n40 move 368 400\n45 down left\n46 up left\n60 move 585 459\n"
     "61 down left\n62 up left\n64 move 509 459\n65 down left\n66 up left\n",
     330},
    {"show-me-offered", THREE_STOPS.c_str(), 120},
    {"watching", SHOW_ME.c_str(), 200},
};

std::filesystem::path ReferenceFolder() {
    return TINMARCH_REFERENCE_DIR;
}

// A comparison that passed everything would let every broken screen through.
TEST(ScreenCompareTest, CountsPixelsBeyondTheChannelToleranceAndRefusesOtherSizes) {
    GameRun folder("compare");
    auto save = [&folder](const std::string& name, int width, int height,
                          std::initializer_list<std::pair<int, std::uint8_t>> changes) {
        NRV::Graphic::ImageData image;
        EXPECT_TRUE(image.CreateData(width, height, NRV::Graphic::IDF_X8R8G8B8));
        for (const auto& [x, value] : changes) {
            image.LineData(0)[x * 4 + 1] = value; // the green channel of pixel x on line 0
        }
        const std::string path = folder.Path(name);
        EXPECT_TRUE(NRV::Graphic::ImageFormatManager::Instance().SaveImage(path, &image));
        return path;
    };
    const std::string plain = save("plain.bmp", 10, 10, {});
    const std::string faint = save("faint.bmp", 10, 10, {{0, 30}, {1, 30}});
    const std::string onePixel = save("one.bmp", 10, 10, {{3, 200}});
    const std::string twoPixels = save("two.bmp", 10, 10, {{3, 200}, {4, 33}});
    const std::string wider = save("wider.bmp", 11, 10, {});
    const ScreenTolerance tolerance{32, 0.01};

    struct Case {
        const std::string& actual;
        long differing;
        bool within;
    };
    const Case cases[] = {
        {plain, 0, true}, {faint, 0, true}, {onePixel, 1, true}, {twoPixels, 2, false}};
    for (const Case& c : cases) {
        ScreenDifference difference = CompareScreens(c.actual, plain, tolerance);
        EXPECT_EQ(difference.differingPixels, c.differing) << c.actual;
        EXPECT_EQ(difference.Within(tolerance), c.within) << c.actual;
    }
    EXPECT_FALSE(CompareScreens(wider, plain, tolerance).Within(tolerance));
    EXPECT_FALSE(CompareScreens(plain, folder.Path("missing.tga"), tolerance).Within(tolerance));
}

class Screens : public testing::TestWithParam<Screen> {};

TEST_P(Screens, LookLikeTheirReference) {
    const Screen& screen = GetParam();
    if (std::getenv("TINMARCH_TEST_DISPLAY") != nullptr) {
        GTEST_SKIP() << "the references are of the headless run";
    }
    GameRun run(std::string("screen-") + screen.name);
    const std::string script =
        run.WriteFile("script.txt", screen.script != nullptr ? screen.script : DoneScript());
    const std::string shot = std::string(screen.name) + ".tga";
    GameResult result =
        run.Run({"--fixed-step", "0.02", "--frames", std::to_string(screen.frame + 5), "--script",
                 script, "--screenshot", std::to_string(screen.frame), shot, "--trace"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_TRUE(std::filesystem::exists(run.Path(shot))) << result.errors;

    const std::filesystem::path reference = ReferenceFolder() / shot;
    const char* update = std::getenv("TINMARCH_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(ReferenceFolder());
        std::filesystem::copy_file(run.Path(shot), reference,
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << reference.string();
    }
    ScreenDifference difference = CompareScreens(run.Path(shot), reference.string(), {});
    if (!difference.Within({})) {
        const std::filesystem::path kept =
            std::filesystem::temp_directory_path() / ("tinmarch-screen-" + shot);
        std::filesystem::copy_file(run.Path(shot), kept,
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << screen.name << ": " << difference.Describe() << "; screenshot kept as "
                      << kept.string();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Screens, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return TestCaseName(info.param.name);
                         });

} // namespace
} // namespace E2E
