/*
 * Drives CXFrameApp's frame loop with fake plug-ins and a clock that moves only through Advance or
 * the app's own sleeps. The tests cover service registration, window size and centring, the cap on
 * fixed-step catch-up, long stalls, the console, screenshots, scene call order, deferred audio,
 * console commands, copy-data settings, shutdown and display loss. TestApp records the elapsed
 * time of each Update and counts fixed steps. It can post a shutdown or report a lost display
 * after a given number of updates, which lets Run end by itself. Each test gets a data home named
 * after it, and the settings a run wrote are read back into a fresh Framework.
 */
#include "framework/CXFrameApp.h"

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "plugins/XSound.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"
#include "util/FileOps.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using NRV::Gamebase::CXFrameApp;

// Time that moves only when the test says so.
class ManualClock : public Platform::ClockSource {
public:
    // Does not own the counter; the fixture's now must outlive the clock.
    explicit ManualClock(std::uint64_t* now) : now_(now) {}
    std::uint64_t Counter() override { return *now_; }
    std::uint64_t Frequency() override { return 1'000'000'000; }
    // Sleep moves the shared counter by the milliseconds in nanoseconds, matching the 1e9
    // frequency, so Sleep(16) adds 16,000,000.
    void Sleep(std::uint32_t ms) override { *now_ += std::uint64_t(ms) * 1'000'000; }

private:
    std::uint64_t* now_;
};

class TestApp : public CXFrameApp {
public:
    std::vector<float> updates;
    int fixedSteps = 0;
    bool deferAudio = false;
    int audioStarts = 0;
    // -1 never matches a count, so by default neither hook fires.
    int quitAfterUpdates = -1;
    int loseDisplayAfterUpdates = -1;

    bool OnInit() override {
        rendererLibrary = "fake_renderer";
        inputLibrary = "fake_input";
        soundLibrary = "fake_sound";
        musicLibrary = "fake_music";
        // Must come before InitPlugins for audio to be held back.
        if (deferAudio) {
            DeferAudio();
        }
        return InitPlugins();
    }
    void OnAudioStarted() override { ++audioStarts; }
    void Update(float elapsed) override {
        updates.push_back(elapsed);
        // Checked after the push, so a value of 3 fires on the third update.
        if (int(updates.size()) == quitAfterUpdates) {
            NRV::EventQueue::Instance().PostEvent("App.ShutDown", 0, 0, 0, 0);
        }
        if (int(updates.size()) == loseDisplayAfterUpdates) {
            Platform::DisplayLoss::Lost();
        }
    }
    void UpdateFixed() override { ++fixedSteps; }

    using CXFrameApp::RunFrame;
    using CXFrameApp::StartTiming;

    Testkit::RecordingRenderer& Recorder() {
        // Valid only after OnInit has loaded the fake renderer, since the cast assumes that
        // plug-in type.
        return *static_cast<Testkit::RecordingRenderer*>(Renderer());
    }
    Testkit::FakeInput& FakeKeys() { return *static_cast<Testkit::FakeInput*>(Input()); }
};

// A state that draws nothing, for runs that need one on the stack.
class StillState : public NRV::Gamebase::IGameState<Zandrel::XRenderer> {
public:
    std::unique_ptr<IGameState> Clone() const override {
        return std::make_unique<StillState>(*this);
    }
    void Display(Zandrel::XRenderer&) override {}
};

class CXFrameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name gives each test its own folder.
        home = fs::temp_directory_path() /
               ("shell-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        // The clock is installed before Create, so the shell only ever reads the manual time.
        Platform::Clock::SetSource(std::make_unique<ManualClock>(&now));
        app = std::make_unique<TestApp>();
        ASSERT_TRUE(app->SetProject("Tinmarch.assetproject", "NRV Games\\Tinmarch"));
        ASSERT_TRUE(
            app->Create(Platform::WS_VISIBLE | Platform::WS_SYSMENU, 640, 480, "Tinmarch", 106));
    }
    void TearDown() override {
        app.reset();
        Platform::MessageQueue::Clear();
        Platform::Clock::SetSource(nullptr);
        fs::remove_all(home);
    }

    // Converts to nanoseconds at the 1e9 frequency; 0.06 adds 60,000,000.
    void Advance(double seconds) { now += std::uint64_t(seconds * 1e9); }
    // The settings file the run wrote, read into a fresh framework.
    bool ReadSavedSettings(NRV::Gamebase::Framework& reader) {
        // Reads the settings file from the user folder; the && skips LoadSettings when the buffer
        // cannot be opened.
        NRV::IO::ByteBuffer saved =
            NRV::IO::LoadFileToBuffer((home / "NRV Games" / "Tinmarch" / "zandrel.cfg").string());
        NRV::IO::MemoryStream in;
        return in.OpenRead(saved, NRV::IO::STREAM_READ) && reader.LoadSettings(in);
    }

    fs::path home;
    // Starts at one second rather than zero.
    std::uint64_t now = 1'000'000'000;
    std::unique_ptr<TestApp> app;
};

TEST_F(CXFrameAppTest, ShellServicesAreRegisteredWhileItLives) {
    auto& registry = NRV::Service::Environment::Instance();
    for (const char* name : {"GlobalRegistry", "GlobalQueue", "ImageLoader", "SubclassManager",
                             "Logger", "WindowFrame"}) {
        EXPECT_NE(registry.GetService(name), nullptr) << name;
    }
    app.reset();
    EXPECT_EQ(registry.GetService("ImageLoader"), nullptr);
    // -1 shows that the shell's event name was unregistered along with its services.
    EXPECT_EQ(NRV::EventQueue::Instance().EventId("App.ShutDown"), -1);
}

TEST_F(CXFrameAppTest, WindowHasTheClientSizeAndTheChainEndsInTheShell) {
    Platform::Rect client = app->Window()->ClientRect();
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    // The subclass chain holds only the shell's own handler.
    EXPECT_EQ(app->Subclasses().HandlerNames(), (std::vector<std::string>{"MainApp"}));
}

// The first case moves the window and keeps its size; the second keeps it centred and changes its
// size. Either difference should leave the window centred after SetDisplayMode. A movedTo of -1
// means the window is not moved.
TEST_F(CXFrameAppTest, DisplayModeCentresTheWindowWhenPositionOrSizeDiffer) {
    struct Case {
        const char* name;
        Platform::Point movedTo;
        int width;
        int height;
    };
    const Case cases[] = {
        {"moved, same size", {3, 5}, 640, 480},
        {"centred, other size", {-1, -1}, 800, 600},
    };
    Platform::Window& window = *app->Window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets size and position so each case starts from a centred 640 by 480 window.
        window.SetClientSize(640, 480);
        window.CentreOnScreen();
        if (c.movedTo.x >= 0) {
            window.SetPosition(c.movedTo.x, c.movedTo.y);
            ASSERT_NE(window.Position(), window.CentredPosition());
        }
        app->SetDisplayMode(c.width, c.height, 32);
        EXPECT_EQ(window.ClientRect().right, c.width);
        EXPECT_EQ(window.Position(), window.CentredPosition());
    }
}

// A 3-second stall yields only 25 fixed steps, and the rest of the time is dropped, so the next
// 0.06 seconds adds just one step (26 - 25).
TEST_F(CXFrameAppTest, StallRunsAtMost25FixedStepsAndDropsTheRest) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    Advance(3.0);
    app->RunFrame();
    EXPECT_EQ(app->fixedSteps, 25);
    Advance(0.06);
    app->RunFrame();
    EXPECT_EQ(app->fixedSteps, 26);
}

// The first frame reports its 0.5 seconds, but an 11-second gap is reported as 0 rather than 11.
TEST_F(CXFrameAppTest, StallOfMoreThanTenSecondsCountsAsNoTime) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    Advance(0.5);
    app->RunFrame();
    Advance(11.0);
    app->RunFrame();
    ASSERT_EQ(app->updates.size(), 2u);
    EXPECT_NEAR(app->updates[0], 0.5, 1e-6);
    EXPECT_EQ(app->updates[1], 0.0f);
}

TEST_F(CXFrameAppTest, OpenConsoleStopsTimeForTheGame) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    // The plug-in's input object may outlive a test where the loader keeps
    // the library mapped (as under the sanitizers), so count from here.
    const int released = app->FakeKeys().releaseCount;
    // Counted from here for the same reason as the release count.
    const int initialized = app->FakeKeys().initializeCount;
    // With the console open, Update gets 0 for the 0.21 seconds while fixed steps still run 4
    // times, and the input plug-in is released.
    app->ToggleConsole();
    Advance(0.21);
    app->RunFrame();
    EXPECT_EQ(app->updates.back(), 0.0f);
    EXPECT_EQ(app->fixedSteps, 4);
    // The input is released while the console is open.
    EXPECT_EQ(app->FakeKeys().releaseCount, released + 1);
    // Closing the console initializes the input again, once.
    app->ToggleConsole();
    EXPECT_EQ(app->FakeKeys().initializeCount, initialized + 1);
}

// Key 61 is pressed before each of the first two frames but not before the third, and only two
// shots are saved. The shots are numbered from 1 in the user folder, and a note naming the latest
// file is drawn as text.
TEST_F(CXFrameAppTest, F3SavesNumberedScreenshotsIntoTheUserFolderAndNamesThem) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    app->FakeKeys().pressed.insert(61);
    app->RunFrame();
    app->FakeKeys().pressed.insert(61);
    app->RunFrame();
    app->RunFrame();
    const std::string folder = (home / "NRV Games" / "Tinmarch").string();
    auto shots = app->Recorder().CallsNamed("SaveScreenshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].Text, folder + "/shot1.tga");
    EXPECT_EQ(shots[1].Text, folder + "/shot2.tga");
    // Without a text table the note is English.
    const std::string note = "Screenshot saved: " + folder + "/shot2.tga";
    bool drawn = false;
    for (const auto& call : app->Recorder().CallsNamed("DrawText")) {
        drawn = drawn || call.Text == note;
    }
    EXPECT_TRUE(drawn);
}

TEST_F(CXFrameAppTest, EveryFrameIsDrawnBetweenBeginAndPresent) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    // Clears the calls made so far, so only this one frame's calls are checked.
    app->Recorder().ClearCalls();
    app->RunFrame();
    std::vector<std::string> names;
    for (const auto& call : app->Recorder().Calls()) {
        names.push_back(call.Name);
    }
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "BeginScene");
    EXPECT_EQ(names[names.size() - 2], "EndScene");
    EXPECT_EQ(names.back(), "Present");
}

// Until a frame presents with a state on the stack, the shell keeps the null sound and starts no
// audio. Pushing a state is not enough; the next frame starts audio exactly once, and later frames
// do not start it again.
TEST_F(CXFrameAppTest, DeferredAudioStartsOnceAfterTheFirstFrameShowingAState) {
    app->deferAudio = true;
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    app->RunFrame();
    EXPECT_EQ(app->audioStarts, 0) << "no state drawn yet";
    EXPECT_EQ(app->Sound(), &Zandrel::XNullSound::Instance());
    app->StateManager().PushState(std::make_unique<StillState>());
    EXPECT_EQ(app->audioStarts, 0) << "pushed, not yet presented";
    app->RunFrame();
    EXPECT_EQ(app->audioStarts, 1);
    EXPECT_NE(app->Sound(), &Zandrel::XNullSound::Instance());
    app->RunFrame();
    app->RunFrame();
    EXPECT_EQ(app->audioStarts, 1);
}

// "name=value" sets a setting and prints a confirmation. "=7" has no name and sets nothing. After
// "reset", the last line shows the value set earlier, and "quit" only raises the quit request.
TEST_F(CXFrameAppTest, ConsoleCommandsChangeSettingsQuitAndList) {
    app->ProcessCommand("Music.Volume=50");
    EXPECT_EQ(app->MusicVolume(), 50);
    EXPECT_EQ(app->Lines().back(), "Music.Volume set to 50");
    app->ProcessCommand("=7");
    EXPECT_EQ(app->GetString(""), "");
    app->ProcessCommand("reset");
    EXPECT_EQ(app->Lines().back(), "Music.Volume=50");
    EXPECT_FALSE(app->QuitRequested());
    app->ProcessCommand("quit");
    EXPECT_TRUE(app->QuitRequested());
}

// F11 opens the console, the typed line loses its "x" to the backspace, and the carriage return
// runs "FX.Volume=7". Two updates later a shutdown ends Run.
TEST_F(CXFrameAppTest, TypedConsoleLineIsExecutedOnEnter) {
    Platform::WindowHandle window = app->Window();
    Platform::MessageQueue::Post(window, Platform::WM_KEYDOWN, Platform::VK_F11);
    for (char c : std::string("FX.Volume=7x\b\r")) {
        Platform::MessageQueue::Post(window, Platform::WM_CHAR, Platform::WParam(c));
    }
    app->quitAfterUpdates = 2;
    app->Run();
    EXPECT_TRUE(app->ConsoleVisible());
    EXPECT_EQ(app->EffectsVolume(), 7);
    EXPECT_EQ(app->Lines().back(), "FX.Volume set to 7");
}

// A message starting with "[set]" applies the setting and WindowProc returns 1. The size counts
// the terminating null. Text without the prefix sets nothing.
TEST_F(CXFrameAppTest, ViewerSettingArrivesThroughCopyData) {
    std::string text = "[set]GUI.Language=1";
    Platform::CopyData copy{0, std::uint32_t(text.size() + 1), text.c_str()};
    EXPECT_EQ(app->WindowProc(Platform::WM_COPYDATA, 0, reinterpret_cast<Platform::LParam>(&copy)),
              1);
    EXPECT_EQ(app->GetString("GUI.Language"), "1");

    std::string other = "hello=1";
    Platform::CopyData ignored{0, std::uint32_t(other.size() + 1), other.c_str()};
    app->WindowProc(Platform::WM_COPYDATA, 0, reinterpret_cast<Platform::LParam>(&ignored));
    EXPECT_EQ(app->GetString("hello"), "");
}

// The shutdown posted at the third update ends Run with 0 after exactly three updates and closes
// the window. The log is in the user folder, and the saved settings hold the volume and the
// 640-pixel width from Create.
TEST_F(CXFrameAppTest, ShutDownEventEndsTheRunAndWritesTheConfiguration) {
    app->quitAfterUpdates = 3;
    app->SetInt("Music.Volume", 42);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->updates.size(), 3u);
    EXPECT_FALSE(app->Window()->Exists());
    EXPECT_EQ(app->Logger().LogFile(), (home / "NRV Games" / "Tinmarch" / "log.txt").string());

    NRV::Gamebase::Framework reader;
    ASSERT_TRUE(ReadSavedSettings(reader));
    EXPECT_EQ(reader.MusicVolume(), 42);
    EXPECT_EQ(reader.DisplayMode().Width, 640);
}

// The X server going away mid-frame: the process ends at once, cleanly, with
// the settings kept.
TEST_F(CXFrameAppTest, DisplayLostMidFrameEndsTheProcessWithTheSettingsWritten) {
    // EXPECT_EXIT runs Run in a child process, which must exit with code 0. The parent then reads
    // the settings file the child left in the shared folder.
    app->loseDisplayAfterUpdates = 2;
    app->SetInt("Music.Volume", 42);
    EXPECT_EXIT(app->Run(), ::testing::ExitedWithCode(0), "");
    NRV::Gamebase::Framework reader;
    ASSERT_TRUE(ReadSavedSettings(reader));
    EXPECT_EQ(reader.MusicVolume(), 42);
}

TEST_F(CXFrameAppTest, CloseButtonQuits) {
    // Sets explicitly that no update posts a shutdown, so only the WM_CLOSE posted before Run can
    // end it.
    app->quitAfterUpdates = -1;
    Platform::MessageQueue::Post(app->Window(), Platform::WM_CLOSE);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(app->Window()->Exists());
}

} // namespace
