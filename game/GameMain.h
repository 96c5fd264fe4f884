#pragma once

// The game proper, as a library (libtinmarch_game.so) the launcher (the
// `tinmarch` program, game/main.cpp) loads. Loading it brings SDL and the
// fifty-odd libraries SDL needs, which takes tens of milliseconds; the
// launcher needs Xlib alone, so it maps the window first and the player
// sees it while the rest loads.
//
// TinmarchMain is the program's main with the mapped window added: null, or
// a window of WINDOW_WIDTH x WINDOW_HEIGHT titled WINDOW_TITLE, made by
// EarlyWindowMap::Map, which the game then owns. It returns the program's
// exit code.

namespace Platform {
struct EarlyWindowMap;
}

namespace TM {

constexpr int WINDOW_WIDTH = 640;
constexpr int WINDOW_HEIGHT = 480;
constexpr const char* WINDOW_TITLE = "Tinmarch";

// Found through the launcher's run path: beside it in the build, in
// lib/tinmarch/game below the prefix once installed.
constexpr const char* GAME_LIBRARY = "libtinmarch_game.so";
constexpr const char* GAME_ENTRY = "TinmarchMain";

using GameEntry = int (*)(int argc, char** argv, const Platform::EarlyWindowMap* window);

} // namespace TM

extern "C" __attribute__((visibility("default"))) int
TinmarchMain(int argc, char** argv, const Platform::EarlyWindowMap* window);
