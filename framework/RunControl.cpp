/*
 * Drives one automated or recorded run: Start installs each requested part once, BeginPass and
 * EndPass count and finish frames, and Stop undoes each part. Start keeps going past a failed
 * part, records the failure in errors_, and returns false at the end. Process-wide sources (clock,
 * pointer) are swapped in, and the ones they replace are kept so Stop can give them back. The
 * recorder taps the window's message chain under a fixed name, and the trace listens to the global
 * event queue and the settings registry.
 */
#include "framework/RunControl.h"

#include "core/EventQueue.h"
#include "framework/LocalRegistry.h"
#include "platform/Cursor.h"
#include "platform/DebugOutput.h"
#include "platform/FixedStepClock.h"
#include "platform/InputRecorder.h"
#include "platform/RendererChoice.h"
#include "platform/ScriptInjector.h"
#include "platform/Trace.h"
#include "platform/Window.h"
#include "plugins/XRenderer.h"
#include "support/ISubclassManager.h"

#include <fstream>
#include <sstream>

namespace NRV::Gamebase {

namespace {

// Keeps a trace entry on one line whatever the text holds.
std::string OneLine(std::string text) {
    // Carriage returns and newlines become spaces, so a key or state name holding a line break
    // cannot split one trace line into two.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

RunControl::RunControl(RunOptions options) : options_(std::move(options)) {}

RunControl::~RunControl() {
    Stop();
}

void RunControl::Fail(std::string text) {
    // The text is both printed and kept, so the caller can show Errors() after Start returns
    // false.
    DebugPrint("RunControl::Start %s", text.c_str());
    errors_.push_back(std::move(text));
}

bool RunControl::Start(ISubclassManager* chain, LocalRegistry* settings) {
    bool ok = true;
    // Each part starts only when it is requested and not yet running, so a second Start installs
    // nothing twice.
    if (options_.fixedStep > 0 && clock_ == nullptr) {
        std::unique_ptr<Platform::FixedStepClock> clock =
            Platform::FixedStepClock::Create(options_.fixedStep);
        if (clock != nullptr) {
            clock_ = clock.get();
            // SetSource hands back the source it replaces, which Stop restores; clock_ only points
            // at the clock whose ownership has moved to Platform::Clock.
            previousClock_ = Platform::Clock::SetSource(std::move(clock));
            // Waiting for the display's refresh would only slow the run.
            Platform::SetWaitForRefresh(false);
        } else {
            Fail("The fixed step is refused");
            ok = false;
        }
    }
    if (!options_.scriptFile.empty() && injector_ == nullptr) {
        // The call stands before "&& ok" so it still runs after an earlier part failed.
        ok = LoadScript() && ok;
    }
    if (!options_.recordFile.empty() && recorder_ == nullptr) {
        // Same order as above: the recording is attempted even when the script or step failed.
        ok = OpenRecording(chain) && ok;
    }
    if (options_.trace && !listening_) {
        Trace::Enable(true);
        EventQueue::Instance().AddListener(this);
        // settings_ is stored before the handler is added, because OnSettingChanged reads values
        // back through it.
        settings_ = settings;
        if (settings_ != nullptr) {
            settings_->AddHandler(
                LocalRegistry::Handler::Bind<&RunControl::OnSettingChanged>(this));
        }
        listening_ = true;
    }
    return ok;
}

namespace {

// The mouse of a scripted run: where the script moved it and the buttons it
// holds, never the real mouse's.
class ScriptPointer : public Platform::PointerSource {
public:
    explicit ScriptPointer(const Platform::ScriptInjector& injector) : injector_(injector) {}
    Platform::Point ClientPosition(Platform::WindowHandle) override {
        return injector_.MousePosition();
    }
    std::uint32_t Buttons() override { return injector_.HeldButtons(); }

private:
    const Platform::ScriptInjector& injector_;
};

} // namespace

bool RunControl::LoadScript() {
    // The file is read whole, in binary, so its text reaches the parser byte for byte.
    std::ifstream in(options_.scriptFile, std::ios::binary);
    if (!in) {
        Fail("Cannot read the script " + options_.scriptFile);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    injector_ =
        std::make_unique<Platform::ScriptInjector>(Platform::InputScript::Parse(text.str()));
    // Stop restores only when pointerInstalled_ is set, so a null previous source is given back as
    // well.
    previousPointer_ = Platform::Cursor::SetSource(std::make_unique<ScriptPointer>(*injector_));
    pointerInstalled_ = true;
    return true;
}

bool RunControl::OpenRecording(ISubclassManager* chain) {
    // Without a chain there is nothing to tap, so the file is not even created.
    if (chain == nullptr) {
        Fail("No window messages to record");
        return false;
    }
    recording_ = std::fopen(options_.recordFile.c_str(), "wb");
    if (recording_ == nullptr) {
        Fail("Cannot create the recording " + options_.recordFile);
        return false;
    }
    // The header lines start with '#'.
    std::fputs("# Tinmarch input recording\n", recording_);
    if (options_.fixedStep > 0) {
        // %.9g keeps nine significant digits: a step of 1/60 is written as 0.0166666667.
        std::fprintf(recording_, "# replay with --fixed-step %.9g\n", options_.fixedStep);
    } else {
        std::fputs("# recorded on the system clock: a replay may run differently\n", recording_);
    }
    // The lambda copies the FILE pointer, and each line it gets is written with a newline after
    // it.
    std::FILE* file = recording_;
    recorder_ = std::make_unique<Platform::InputRecorder>([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    });
    chain_ = chain;
    // The handler is registered under RECORDER_HANDLER so Stop can remove it by that name.
    chain_->AddHandler(RECORDER_HANDLER,
                       WindowMessageHandler::Bind<&RunControl::RecorderHandler>(this));
    return true;
}

Platform::LResult RunControl::RecorderHandler(Platform::WindowHandle window, std::uint32_t message,
                                              Platform::WParam wParam, Platform::LParam lParam) {
    if (recorder_ != nullptr) {
        // frame_ has already been raised by BeginPass, so each message is stamped with the pass
        // that is handling it.
        recorder_->Observe(frame_, Platform::Message{window, message, wParam, lParam});
    }
    // Every message is passed on unchanged, so recording does not alter how the program handles
    // its input.
    return chain_->CallNext(window, message, wParam, lParam);
}

void RunControl::BeginPass() {
    // frame_ starts at 0, so the first pass is frame 1, matching the frame numbers of screenshots
    // and the limit, which are parsed as 1 or more.
    ++frame_;
    if (clock_ != nullptr) {
        clock_->BeginPass();
    }
    if (injector_ != nullptr) {
        // The clock is advanced before the script's events for this frame are delivered.
        injector_->Deliver(frame_, Platform::Window::Main());
    }
}

bool RunControl::EndPass(Zandrel::XRenderer* renderer) {
    // Every request for this frame is served, so two files asked for the same frame are both
    // written; a failure is only printed and the run goes on.
    for (const ScreenshotRequest& request : options_.screenshots) {
        if (request.frame != frame_) {
            continue;
        }
        if (renderer == nullptr) {
            DebugPrint("RunControl::EndPass No renderer for the screenshot of frame %u",
                       unsigned(frame_));
        } else if (!renderer->SaveScreenshot(request.file)) {
            DebugPrint("RunControl::EndPass Screenshot %s failed", request.file.c_str());
        }
    }
    if (recording_ != nullptr) {
        // Flushing once per pass keeps the file on disk complete up to the last finished frame.
        std::fflush(recording_);
    }
    // A limit of 0 means no limit; with frames 3 this becomes true at the end of the third pass.
    return options_.frames != 0 && frame_ >= options_.frames;
}

void RunControl::Stop() {
    // The tap is removed first, so no message can reach the recorder after it is reset; each block
    // clears its own state, which makes a second Stop do nothing.
    if (chain_ != nullptr) {
        chain_->RemoveHandler(RECORDER_HANDLER);
        chain_ = nullptr;
    }
    if (recorder_ != nullptr) {
        recorder_->Flush();
        recorder_.reset();
    }
    if (recording_ != nullptr) {
        // The error flag is read before fclose, since the stream cannot be asked once it is
        // closed.
        bool failed = std::ferror(recording_) != 0;
        if (std::fclose(recording_) != 0 || failed) {
            DebugPrint("RunControl::Stop Writing %s failed", options_.recordFile.c_str());
        }
        recording_ = nullptr;
    }
    if (pointerInstalled_) {
        Platform::Cursor::SetSource(std::move(previousPointer_));
        pointerInstalled_ = false;
    }
    if (clock_ != nullptr) {
        // Waiting for refresh is turned back on and the clock that was installed before is put
        // back.
        Platform::SetWaitForRefresh(true);
        Platform::Clock::SetSource(std::move(previousClock_));
        clock_ = nullptr;
    }
    if (listening_) {
        EventQueue::Instance().RemoveListener(this);
        if (settings_ != nullptr) {
            // The delegate bound here compares equal to the one added in Start, so this removes
            // it.
            settings_->RemoveHandler(
                LocalRegistry::Handler::Bind<&RunControl::OnSettingChanged>(this));
            settings_ = nullptr;
        }
        Trace::Enable(false);
        listening_ = false;
    }
}

void RunControl::ProcessEvent(tGlobalEvent& event) {
    EventQueue& queue = EventQueue::Instance();
    // Looked up each time: the state manager owns these names and may
    // register them after this listener started.
    if (event.Type == queue.EventId("App.StateInitialized")) {
        Trace::Line("App.StateInitialized %s", OneLine(event.Text).c_str());
    } else if (event.Type == queue.EventId("App.StateExited")) {
        Trace::Line("App.StateExited %s", OneLine(event.Text).c_str());
    }
}

void RunControl::OnSettingChanged(int kind, const std::string& key) {
    // ADDED and CHANGED both produce "Settings.Changed" with the value read back now; REMOVED
    // reports the key only.
    if (kind == LocalRegistry::REMOVED) {
        Trace::Line("Settings.Removed %s", OneLine(key).c_str());
    } else if (settings_ != nullptr) {
        Trace::Line("Settings.Changed %s=%s", OneLine(key).c_str(),
                    OneLine(settings_->GetString(key)).c_str());
    }
}

} // namespace NRV::Gamebase
