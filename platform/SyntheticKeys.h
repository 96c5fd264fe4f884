#pragma once

// Keys the program presses on its own, as a stand-in for the keyboard (a
// game controller working the menus): a press and release of the key with
// SDL's name ("Up", "Return", "Escape", "P", ...), pushed into SDL's event
// queue for the main window. They come out of the event translation like
// typed keys, so the window messages, the device layer's reads and every
// input back end see an ordinary tap.

#include <string>

namespace Platform {

class SyntheticKeys {
public:
    // False (with a debug message) for an unknown name or a full queue.
    static bool Tap(const std::string& sdlKeyName);
};

} // namespace Platform
