// The game's entry point, called by the launcher (main.cpp) once the window
// shows (see GameMain.h). The application object lives here rather than
// as a global: its construction registers services in the process-wide
// registry and opens the asset project, which must not race the static
// initialisation of other files (state factory entries, the registry
// itself); and it must be gone before the static destructors run, since its
// window and services tell process-wide objects (the message queue, the
// window list) that they are going.
//
// The run switches ("--script", "--fixed-step", ...) are read from argv
// itself, since the joined command line loses file names with spaces. Bad
// switches or unusable script and record files end the program with exit
// code 2 before a window opens; otherwise it returns 0. "--verify" plays
// level replays headless and returns 0 only when all solve their levels.
//
// The shell's window takes over the window the launcher mapped, which is
// why both are given the same size and title (GameMain.h).

#include "game/GameMain.h"

#include "framework/RunControl.h"
#include "framework/RunOptions.h"
#include "game/ReplayVerifier.h"
#include "game/Tinmarch.h"
#include "platform/EarlyWindow.h"
#include "platform/EarlyWindowMap.h"
#include "platform/HeapTuning.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" int TinmarchMain(int argc, char** argv, const Platform::EarlyWindowMap* window) {
    using NRV::Gamebase::RunControl;
    using NRV::Gamebase::RunOptions;
    Platform::KeepLargeBlocksOutOfHeap();
    if (window != nullptr) {
        Platform::EarlyWindow::Receive(*window, TM::WINDOW_WIDTH, TM::WINDOW_HEIGHT,
                                       TM::WINDOW_TITLE);
    }
    const RunOptions options = RunOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.version) {
        std::printf("tinmarch %s\n", TINMARCH_VERSION);
        return 0;
    }
    if (options.help) {
        std::fputs(RunOptions::HelpText(), stdout);
        return 0;
    }
    for (const std::string& error : options.errors) {
        std::fprintf(stderr, "tinmarch: %s\n", error.c_str());
    }
    if (!options.errors.empty()) {
        return 2;
    }

    auto application = std::make_unique<TM::Tinmarch>();
    TM::Tinmarch& app = *application;
    if (!options.verifyFiles.empty()) {
        // Headless: the levels and the assets' unit sizes, no window.
        app.BuildAssets();
        return TM::ReplayVerifier(app.Levels(), &app).VerifyAll(options.verifyFiles, stdout);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    app.SetCommandLine(commandLine);
    if (app.Create(0x10480000u, TM::WINDOW_WIDTH, TM::WINDOW_HEIGHT, TM::WINDOW_TITLE, 106)) {
        RunControl run(options);
        if (!run.Start(&app.Subclasses(), &app)) {
            for (const std::string& error : run.Errors()) {
                std::fprintf(stderr, "tinmarch: %s\n", error.c_str());
            }
            return 2;
        }
        if (run.PlaysScript()) {
            app.ForceInputLibrary(TM::Tinmarch::OWN_WINDOW_INPUT);
        }
        app.SetRunControl(&run);
        app.Run();
        app.SetRunControl(nullptr);
    }
    Platform::EarlyWindow::Discard();
    return 0;
}
