// The shell with the real SDL plug-ins in a real window (run under Xvfb):
// the window, screenshots on F3, the full-screen toggle on Alt+Enter, and
// the close button, whose configuration file the next start reads.

#include "framework/CXFrameApp.h"
#include "platform/InputScript.h"
#include "platform/MessageQueue.h"
#include "platform/ScriptInjector.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "plugins/XRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using NRV::Gamebase::CXFrameApp;

const std::string PLUGINS = TINMARCH_PLUGIN_DIR;

class RealApp : public CXFrameApp {
public:
    // The frame at which each scripted step happens; 0 never.
    int toggleAt = 0;
    int closeAt = 0;
    bool stopInOnInit = false;

    std::vector<bool> fullscreenByFrame;
    int musicVolumeAtInit = -1;
    std::string title;
    int clientWidth = 0;
    int clientHeight = 0;

    explicit RealApp(const std::string& script) : injector_(Platform::InputScript::Parse(script)) {}

    bool OnInit() override {
        musicVolumeAtInit = MusicVolume();
        if (stopInOnInit) {
            return false;
        }
        rendererLibrary = PLUGINS + "/sdl_renderer";
        // The window-message back end: the scripted keys are window messages.
        inputLibrary = PLUGINS + "/sdl_wininput";
        soundLibrary = PLUGINS + "/sdl_sound";
        musicLibrary = PLUGINS + "/sdl_music";
        SDL_Window* sdl = Platform::SdlWindowOf(Window());
        title = SDL_GetWindowTitle(sdl);
        SDL_GetWindowSize(sdl, &clientWidth, &clientHeight);
        return InitPlugins();
    }

    void Update(float) override {
        ++frame_;
        injector_.Deliver(std::uint32_t(frame_), Window());
        fullscreenByFrame.push_back(Renderer() != nullptr && Renderer()->IsFullscreen());
        if (frame_ == toggleAt) {
            Platform::MessageQueue::Post(Window(), Platform::WM_SYSCHAR, '\r', 0);
        }
        if (frame_ == closeAt) {
            SetInt("Music.Volume", 33);
            Platform::MessageQueue::Post(Window(), Platform::WM_CLOSE);
        }
    }

private:
    int frame_ = 0;
    Platform::ScriptInjector injector_;
};

class ShellXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest asks every test for the dummy driver; this one needs X.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        work = fs::temp_directory_path() / ("shell-xvfb-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        previous = fs::current_path();
        fs::current_path(work);
        setenv("XDG_DATA_HOME", work.c_str(), 1);
        Platform::MessageQueue::Clear();
    }
    void TearDown() override {
        if (!work.empty()) {
            fs::current_path(previous);
            if (std::getenv("TINMARCH_KEEP_SHOTS") == nullptr) {
                fs::remove_all(work);
            }
        }
        Platform::MessageQueue::Clear();
    }

    static int Start(RealApp& app) {
        // No asset project: only the settings folder matters here.
        app.SetProject("Tinmarch.assetproject", "NRV Games\\Tinmarch");
        EXPECT_TRUE(app.Create(0x10480000u, 640, 480, "Tinmarch", 106));
        // Xvfb has no window manager to give the window the focus.
        Platform::MessageQueue::Post(app.Window(), Platform::WM_ACTIVATE, 1, 0);
        return app.Run();
    }

    fs::path work;
    fs::path previous;
};

TEST_F(ShellXvfbTest, RealPluginsScreenshotFullScreenToggleAndCloseThatTheNextStartReads) {
    {
        RealApp app("5 keydown F3\n7 keyup F3\n40 keydown F3\n42 keyup F3\n");
        app.toggleAt = 10;
        app.closeAt = 60;
        EXPECT_EQ(Start(app), 0);
        EXPECT_EQ(app.title, "Tinmarch");
        EXPECT_EQ(app.clientWidth, 640);
        EXPECT_EQ(app.clientHeight, 480);
        EXPECT_EQ(app.ScreenshotCount(), 2);
        ASSERT_GE(app.fullscreenByFrame.size(), 30u);
        EXPECT_FALSE(app.fullscreenByFrame[5]);
        EXPECT_TRUE(app.fullscreenByFrame[25]);
        EXPECT_FALSE(app.Window()->Exists());
    }
    // Nothing lands in the working folder: shots go to the per-user folder.
    EXPECT_FALSE(fs::exists(work / "shot1.tga"));
    std::ifstream shot(work / "NRV Games" / "Tinmarch" / "shot1.tga", std::ios::binary);
    ASSERT_TRUE(shot.good());
    unsigned char header[18] = {};
    shot.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[12] | header[13] << 8, 640);
    EXPECT_EQ(header[14] | header[15] << 8, 480);
    EXPECT_TRUE(fs::exists(work / "NRV Games" / "Tinmarch" / "zandrel.cfg"));

    RealApp next("");
    next.stopInOnInit = true;
    Start(next);
    EXPECT_EQ(next.musicVolumeAtInit, 33);
    EXPECT_TRUE(next.DisplayMode().Fullscreen);
}

} // namespace
