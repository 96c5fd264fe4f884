// The program: the launcher of the game library (GameMain.h). It maps the
// window with Xlib before it loads the game, unless the run opens none
// (--help, --version, --verify, or switches the game will refuse), and
// hands the window to the game with the command line.

#include "framework/RunOptions.h"
#include "game/GameMain.h"
#include "platform/EarlyWindowMap.h"
#include "platform/HeapTuning.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Platform::KeepLargeBlocksOutOfHeap();
    const auto options =
        NRV::Gamebase::RunOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    Platform::EarlyWindowMap window;
    if (!options.help && !options.version && options.errors.empty() &&
        options.verifyFiles.empty()) {
        window =
            Platform::EarlyWindowMap::Map(TM::WINDOW_WIDTH, TM::WINDOW_HEIGHT, TM::WINDOW_TITLE);
    }
    // Kept loaded until the process ends: the game's objects live to the end.
    void* game = dlopen(TM::GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto entry =
        game != nullptr ? reinterpret_cast<TM::GameEntry>(dlsym(game, TM::GAME_ENTRY)) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "tinmarch: cannot load the game: %s\n", dlerror());
        return 1;
    }
    return entry(argc, argv, window.display != nullptr ? &window : nullptr);
}
