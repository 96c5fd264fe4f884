#pragma once

// Test helper kept apart from the tests: Xlib's headers define macros
// (None, Bool, Status) that clash with GoogleTest's names.

struct SDL_Window;

namespace Testkit {

// The socket of the X connection behind an SDL window; -1 when the window
// is not on X.
int XConnectionSocket(SDL_Window* window);

// The X window id behind an SDL window; 0 when the window is not on X.
unsigned long XWindowOf(SDL_Window* window);

} // namespace Testkit
