/*
 * Checks RunControl, which wraps the main loop for scripted runs. It supplies a fixed-step clock,
 * plays an input script and records window input through a handler put first in the window's
 * message chain, takes screenshots after given frames, ends the run at a frame limit and traces
 * state events and setting changes. A run is built from RunOptions, then Start(chain, settings)
 * either fails with errors or installs its hooks; each pass calls BeginPass, dispatches messages
 * and calls EndPass, and destroying the run undoes the hooks. Shell provides a real window whose
 * messages pass through such a chain ending in MainApp.
 */
#include "framework/RunControl.h"

#include "core/EventQueue.h"
#include "framework/LocalRegistry.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageQueue.h"
#include "platform/Trace.h"
#include "platform/Window.h"
#include "support/SubclassManager.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace NRV::Gamebase;
using Testkit::Call;
using Testkit::RecordingRenderer;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A window whose messages run through a handler chain, as the shell's do;
// the chain ends in a handler that notes the input messages.
struct Shell {
    NRV::SubclassManager chain{&Platform::MessageQueue::DefaultProcedure};
    std::unique_ptr<Platform::Window> window;
    std::vector<std::uint32_t> keysDown;

    // WM_NCCREATE carries the Shell given to Create; storing it as user data lets later messages
    // find the chain, and until then or while the chain is empty the default procedure answers.
    static Platform::LResult Procedure(Platform::WindowHandle window, std::uint32_t message,
                                       Platform::WParam w, Platform::LParam l) {
        if (message == Platform::WM_NCCREATE) {
            window->SetUserData(reinterpret_cast<const Platform::CreateStruct*>(l)->lpCreateParams);
        }
        auto* shell = static_cast<Shell*>(window->UserData());
        if (shell == nullptr || shell->chain.IsEmpty()) {
            return Platform::MessageQueue::DefaultProcedure(window, message, w, l);
        }
        return shell->chain.CallFirst(window, message, w, l);
    }
    // Only key-down messages are noted, so a script's key-up is not seen here.
    Platform::LResult MainApp(Platform::WindowHandle window, std::uint32_t message,
                              Platform::WParam w, Platform::LParam l) {
        if (message == Platform::WM_KEYDOWN) {
            keysDown.push_back(std::uint32_t(w));
        }
        return Platform::MessageQueue::DefaultProcedure(window, message, w, l);
    }

    // The queue is cleared first so messages left by other tests are not dispatched to this
    // window.
    Shell() {
        Platform::MessageQueue::Clear();
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "Tinmarch", 106,
                                          &Shell::Procedure, this);
        chain.AddHandler("MainApp", NRV::WindowMessageHandler::Bind<&Shell::MainApp>(this));
    }
    // The window goes before the queue is cleared, so messages from its destruction are discarded
    // too.
    ~Shell() {
        window.reset();
        Platform::MessageQueue::Clear();
    }

    // One loop pass with the run's hooks.
    bool Pass(RunControl& run, Zandrel::XRenderer* renderer = nullptr) {
        // Script input for a frame is posted in BeginPass, which is why a frame-1 key is already
        // handled in the first pass.
        run.BeginPass();
        Platform::Message m;
        while (Platform::MessageQueue::Peek(m, nullptr, Platform::PM_REMOVE)) {
            Platform::MessageQueue::Translate(m);
            Platform::MessageQueue::Dispatch(m);
        }
        return run.EndPass(renderer);
    }
};

class RunControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own emptied folder, and trace lines are collected for the trace test.
        folder = fs::temp_directory_path() /
                 ("tinmarch_run_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        NRV::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it is reset before the fixture goes away.
        NRV::Trace::SetSink({});
        fs::remove_all(folder);
    }
    std::string Write(const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }

    fs::path folder;
    std::vector<std::string> trace;
};

TEST_F(RunControlTest, TheFixedStepClockMovesOnePassAtATimeUntilStopped) {
    RunOptions options;
    options.fixedStep = 0.05;
    {
        RunControl run(options);
        ASSERT_TRUE(run.Start(nullptr, nullptr));
        EXPECT_EQ(Platform::Clock::Counter(), 0u);
        // With a 0.05 step, two passes give frame 2 and 100 ms of ticks, and Sleep(1) adds exactly
        // 1 ms.
        run.BeginPass();
        run.BeginPass();
        EXPECT_EQ(run.Frame(), 2u);
        EXPECT_EQ(Platform::Clock::TickCount(), 100u);
        Platform::Clock::Sleep(1);
        EXPECT_EQ(Platform::Clock::TickCount(), 101u);
    }
    // The system clock is back: it has been running far longer than that.
    EXPECT_EQ(Platform::Clock::Frequency(), 1000000000u);
    EXPECT_GT(Platform::Clock::Counter(), 101000000u);
}

TEST_F(RunControlTest, AScriptIsPlayedInItsFramesAndRecordedAsItArrives) {
    Shell shell;
    ASSERT_NE(shell.window, nullptr);
    RunOptions options;
    options.fixedStep = 0.02;
    options.scriptFile =
        Write("play.txt", "# two keys\n1 key A\n3 keydown B\n3 text b\nbad line\n");
    options.recordFile = (folder / "rec.txt").string();
    NRV::DebugCapture capture;
    {
        RunControl run(options);
        ASSERT_TRUE(run.Start(&shell.chain, nullptr));
        // The recorder handler goes ahead of MainApp so it sees input before the application does.
        EXPECT_EQ(shell.chain.HandlerNames(),
                  (std::vector<std::string>{RunControl::RECORDER_HANDLER, "MainApp"}));
        shell.Pass(run);
        EXPECT_EQ(shell.keysDown, std::vector<std::uint32_t>{'A'});
        shell.Pass(run);
        EXPECT_EQ(shell.keysDown.size(), 1u);
        shell.Pass(run);
        EXPECT_EQ(shell.keysDown, (std::vector<std::uint32_t>{'A', 'B'}));
    }
    EXPECT_TRUE(capture.Contains("InputScript::Parse Line 5 skipped"));
    // Destroying the run removes the recorder handler again.
    EXPECT_EQ(shell.chain.HandlerNames(), std::vector<std::string>{"MainApp"});
    EXPECT_EQ(ReadFile(folder / "rec.txt"), "# Tinmarch input recording\n"
                                            "# replay with --fixed-step 0.02\n"
                                            "1 keydown A\n"
                                            "1 keyup A\n"
                                            "3 keydown B\n"
                                            "3 text b\n");
}

TEST_F(RunControlTest, ScreenshotsAreTakenAfterTheirFrameAndTheLimitEndsTheRun) {
    RunOptions options;
    options.frames = 3;
    // The two frame-2 shots are taken in their listed order after the second pass, and paths are
    // passed on as given.
    options.screenshots = {{2, (folder / "two.tga").string()}, {3, "three.tga"}, {2, "again.tga"}};
    RunControl run(options);
    ASSERT_TRUE(run.Start(nullptr, nullptr));
    RecordingRenderer renderer;
    std::vector<std::string> saved;
    auto pass = [&] {
        run.BeginPass();
        bool quit = run.EndPass(&renderer);
        saved.clear();
        for (const Call& call : renderer.CallsNamed("SaveScreenshot")) {
            saved.push_back(call.Text);
        }
        renderer.ClearCalls();
        return quit;
    };
    EXPECT_FALSE(pass());
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(pass());
    EXPECT_EQ(saved, (std::vector<std::string>{(folder / "two.tga").string(), "again.tga"}));
    NRV::DebugCapture capture;
    run.BeginPass();
    // Frame 3 reaches the limit, so EndPass returns true even though the screenshot fails for lack
    // of a renderer.
    EXPECT_TRUE(run.EndPass(nullptr));
    EXPECT_TRUE(capture.Contains("RunControl::EndPass No renderer for the screenshot of frame 3"));
}

TEST_F(RunControlTest, TraceTellsStateChangesAndSettingsWhileTheRunLasts) {
    NRV::EventQueue& queue = NRV::EventQueue::Instance();
    std::int32_t initialized = queue.RegisterEvent("App.StateInitialized");
    std::int32_t exited = queue.RegisterEvent("App.StateExited");
    NRV::LocalRegistry settings;
    RunOptions options;
    options.trace = true;
    {
        RunControl run(options);
        ASSERT_TRUE(run.Start(nullptr, &settings));
        // State initialized and exited events are traced with their text, while the change request
        // is not.
        queue.PostEvent("App.StateInitialized", "GSMenu", 0, 0, 0, 0);
        queue.PostEvent("App.ChangeState", "GSGame", 0, 0, 0, 0);
        queue.PostEvent("App.StateExited", "GSMenu", 0, 0, 0, 0);
        queue.ProcessEvents();
        settings.SetString("FX.Volume", "80");
        // The newline in the value is traced as a space, and Clear traces one removal per key.
        settings.SetString("GUI.Language", "line\nbreak");
        settings.Clear();
        NRV::Trace::Line("Level.Done");
    }
    // After the run is destroyed nothing more is traced, including the second "Level.Done".
    queue.PostEvent("App.StateInitialized", "GSGame", 0, 0, 0, 0);
    queue.ProcessEvents();
    settings.SetString("FX.Volume", "10");
    NRV::Trace::Line("Level.Done");
    EXPECT_EQ(trace,
              (std::vector<std::string>{
                  "App.StateInitialized GSMenu", "App.StateExited GSMenu",
                  "Settings.Changed FX.Volume=80", "Settings.Changed GUI.Language=line break",
                  "Settings.Removed FX.Volume", "Settings.Removed GUI.Language", "Level.Done"}));
    // The queue is a singleton, so the events registered here are unregistered again.
    queue.UnregisterEvent(initialized);
    queue.UnregisterEvent(exited);
}

TEST_F(RunControlTest, FilesThatCannotBeUsedStopTheStart) {
    struct Case {
        RunOptions options;
        bool withChain;
        const char* error;
    };
    RunOptions missingScript;
    missingScript.scriptFile = (folder / "none.txt").string();
    RunOptions recording;
    recording.recordFile = (folder / "no" / "such" / "folder.txt").string();
    NRV::SubclassManager chain(nullptr);
    // A missing script, a recording in a folder that does not exist and a recording with no
    // message chain each make Start fail with one error, print it prefixed with "RunControl::Start
    // ", and leave the chain empty.
    for (const Case& c : {Case{missingScript, true, "Cannot read the script"},
                          Case{recording, true, "Cannot create the recording"},
                          Case{recording, false, "No window messages to record"}}) {
        NRV::DebugCapture capture;
        RunControl run(c.options);
        EXPECT_FALSE(run.Start(c.withChain ? &chain : nullptr, nullptr)) << c.error;
        ASSERT_EQ(run.Errors().size(), 1u) << c.error;
        EXPECT_NE(run.Errors()[0].find(c.error), std::string::npos) << run.Errors()[0];
        EXPECT_TRUE(capture.Contains(std::string("RunControl::Start ") + c.error));
        EXPECT_TRUE(chain.IsEmpty());
    }
}

} // namespace
