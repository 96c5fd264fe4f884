// One pass of the shell's frame loop (fixed steps, updates, event queues,
// drawing) with a renderer that only records, and with the SDL renderer
// plug-in in software mode: the baseline of the frame budget.

#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "platform/WindowMessages.h"
#include "plugins/XRenderer.h"
#include "tests/testkit/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Re-exports RunFrame and StartTiming as public so a pass can be driven directly; its update does
// nothing, leaving only the shell's own work.
class BenchApp : public NRV::Gamebase::CXFrameApp {
public:
    void Update(float) override {}
    using CXFrameApp::RunFrame;
    using CXFrameApp::StartTiming;
};

std::unique_ptr<BenchApp> StartApp(benchmark::State& state, const std::string& renderer) {
    // Overwrite flag 0 keeps a driver already set in the environment, while the render driver is
    // always forced to software.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // A missing plug-in skips the benchmark with a message instead of failing the run.
    if (!std::filesystem::exists(renderer)) {
        state.SkipWithError(("no renderer plug-in at " + renderer).c_str());
        return nullptr;
    }
    auto app = std::make_unique<BenchApp>();
    if (!app->Create(Platform::WS_VISIBLE, 640, 480, "Tinmarch", 106)) {
        state.SkipWithError("no window");
        return nullptr;
    }
    app->LoadRenderer(renderer);
    if (app->Renderer() == nullptr ||
        !app->Renderer()->Initialize(640, 480, 32, app->Window(), false,
                                     &NRV::Service::Environment::Instance())) {
        state.SkipWithError("renderer failed");
        return nullptr;
    }
    app->StartTiming();
    return app;
}

void BM_FrameLoopPassRecording(benchmark::State& state) {
    auto app = StartApp(state, TINMARCH_TEST_PLUGIN_DIR "/fake_renderer.so");
    if (app == nullptr) {
        return;
    }
    // The recording plug-in's renderer is used as a RecordingRenderer so its call log can be
    // emptied between passes.
    auto& recorder = *static_cast<Testkit::RecordingRenderer*>(app->Renderer());
    for (auto _ : state) {
        app->RunFrame();
        // Clearing the log is kept out of the timing; without it the record would grow with every
        // pass.
        state.PauseTiming();
        recorder.ClearCalls();
        state.ResumeTiming();
    }
    // Plug-ins are released explicitly before the app is destroyed at the end of scope.
    app->ReleasePlugins();
}
BENCHMARK(BM_FrameLoopPassRecording);

void BM_FrameLoopPassSdlSoftware(benchmark::State& state) {
    auto app = StartApp(state, TINMARCH_PLUGIN_DIR "/sdl_renderer.so");
    if (app == nullptr) {
        return;
    }
    for (auto _ : state) {
        app->RunFrame();
    }
    app->ReleasePlugins();
}
BENCHMARK(BM_FrameLoopPassSdlSoftware)->Unit(benchmark::kMicrosecond);

} // namespace
