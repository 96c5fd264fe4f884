#pragma once

// The SDL side of the renderer choice (RendererChoice.h), for the window
// painter and the renderer plug-in.
//
// A window has one renderer, made once: the loading screen makes it and
// leaves it on the window, and the renderer plug-in takes it over (video,
// and GL where chosen, are then brought up a single time). Whoever holds it
// last destroys it; Window::Destroy does when no one took it.

#include <SDL.h>

namespace Platform {

// The window's renderer: the one already on it, or a new one as chosen
// above, able to draw into textures. Null (with a debug message) when SDL
// can make none.
SDL_Renderer* WindowRenderer(SDL_Window* window);

} // namespace Platform
