#pragma once

// One automated or recorded run of the program, as RunOptions describe it:
// a fixed-step clock, an input script played into the message queue, a
// recording of the player's input, screenshots of given frames, a frame
// limit and the trace. The shell calls three hooks; everything else is
// here.
//
//     Start (after the window exists, before the loop)
//     every loop pass:  BeginPass ... handle messages, update, draw ... EndPass
//     Stop (after the loop; the destructor does it too)
//
// With a fixed step, renderers made during the run present without waiting
// for the display's refresh, and the shell does not pace its frames.
//
// Frames are counted by BeginPass from 1. BeginPass moves the fixed-step
// clock on by one step and posts the script's events of that frame to the
// main window, so they are handled in the same pass. The recorder sees the
// main window's messages through a handler at the front of its chain
// ("RunControl.Recorder"), before the shell or any other handler, and
// writes each one with the number of the pass in which it arrived. EndPass
// saves the screenshots due for the frame just drawn (the renderer stores
// the frame it drew last) and tells the shell to quit once the frame limit
// is reached.
//
// Trace lines (NRV::Trace) written here: "App.StateInitialized NAME" and
// "App.StateExited NAME" for the global events of the state manager,
// "Settings.Changed KEY=VALUE" and "Settings.Removed KEY" for the settings
// registry. The game adds its own (levels, soldiers).
//
// The clock, the trace switch and the message queue are process-wide: one
// RunControl at a time.

#include "core/GlobalEvent.h"
#include "framework/RunOptions.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class PointerSource;
class ClockSource;
class FixedStepClock;
class InputRecorder;
class ScriptInjector;
} // namespace Platform
namespace Zandrel {
class XRenderer;
}

namespace NRV {
class ISubclassManager;
class LocalRegistry;
} // namespace NRV

namespace NRV::Gamebase {

class RunControl : public IGlobalEventListener {
public:
    static constexpr const char* RECORDER_HANDLER = "RunControl.Recorder";

    explicit RunControl(RunOptions options);
    ~RunControl() override;
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Sets the run up. chain: the main window's message handler chain, which
    // the recorder taps (null: nothing can be recorded); settings: the
    // registry whose changes are traced (null: none). False, with a debug
    // message and a text in Errors, when the script cannot be read, the
    // recording cannot be created or the step is refused; the parts that
    // did start stay until Stop.
    bool Start(ISubclassManager* chain, LocalRegistry* settings);

    // At the start of every loop pass, before the waiting messages are
    // handled.
    void BeginPass();
    // After the pass has drawn. True when the frame limit is reached: the
    // shell should quit (exit code 0).
    bool EndPass(Zandrel::XRenderer* renderer);
    // Writes the rest of the recording and closes it, gives the system
    // clock back, turns the trace off and stops listening. Safe to repeat.
    void Stop();

    // The current pass; 0 before the first.
    std::uint32_t Frame() const { return frame_; }
    const RunOptions& Options() const { return options_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    // Whether input comes from a script: the program must then read its
    // input from window messages alone (Framework::OWN_WINDOW_INPUT).
    bool PlaysScript() const { return injector_ != nullptr; }
    // Whether the loop must keep passing while the window is inactive
    // instead of waiting for a message: a script's frames, a frame limit
    // and fixed steps all count passes, and a headless window gets no
    // message that would wake a waiting loop.
    bool CountsPasses() const {
        return PlaysScript() || options_.frames > 0 || options_.fixedStep > 0;
    }

    // "App.StateInitialized" and "App.StateExited" become trace lines.
    void ProcessEvent(tGlobalEvent& event) override;

private:
    void Fail(std::string text);
    bool LoadScript();
    bool OpenRecording(ISubclassManager* chain);
    Platform::LResult RecorderHandler(Platform::WindowHandle window, std::uint32_t message,
                                      Platform::WParam wParam, Platform::LParam lParam);
    void OnSettingChanged(int kind, const std::string& key);

    RunOptions options_;
    std::vector<std::string> errors_;
    std::uint32_t frame_ = 0;

    // Owned by Platform::Clock while installed, null otherwise;
    // previousClock_ is what was installed before (null: the system clock).
    Platform::FixedStepClock* clock_ = nullptr;
    std::unique_ptr<Platform::ClockSource> previousClock_;

    std::unique_ptr<Platform::ScriptInjector> injector_;
    // While a script plays, the pointer the input layer reads is the
    // script's; previousPointer_ is what was installed before.
    std::unique_ptr<Platform::PointerSource> previousPointer_;
    bool pointerInstalled_ = false;
    std::unique_ptr<Platform::InputRecorder> recorder_;
    std::FILE* recording_ = nullptr;
    ISubclassManager* chain_ = nullptr;
    LocalRegistry* settings_ = nullptr;
    bool listening_ = false;
};

} // namespace NRV::Gamebase
