#pragma once

// The SDL side of the platform window, for the SDL plug-ins (sdl/) and the
// layer's own files; nothing else includes it, so the rest of the program
// builds without SDL.
//
// A renderer draws into SdlWindowOf(window) and places its picture where
// window->Mapping() says (viewX, viewY, viewWidth, viewHeight in real window
// pixels), following WM_SIZE. It must not use SDL_RenderSetLogicalSize:
// the window already maps mouse coordinates, and SDL would map them twice.
// Windows are created without high-DPI drawables, so window pixels are
// renderer output pixels.

#include "platform/Window.h"

#include <SDL.h>

#include <cstdint>

namespace Platform {

// Null for a null or destroyed window.
SDL_Window* SdlWindowOf(const Window* window);

// Shows these rectangles (window pixels) of the window's surface
// (SDL_GetWindowSurface), as SDL_UpdateWindowSurfaceRects does, but for the
// adopted early window without waiting for the X server (EarlyWindow.h):
// call AwaitWindowSurface before drawing into the surface again. Null
// rectangles show the whole surface. False, with a debug message, when the
// window is gone or SDL refuses.
bool PresentWindowSurface(const Window* window, const SDL_Rect* rects, int count);
// Returns once the pixels PresentWindowSurface showed have been read; at
// once where nothing is on its way.
void AwaitWindowSurface(const Window* window);

// The layer's window with that SDL window id; null when none.
Window* WindowFromSdlId(std::uint32_t id);

// Start SDL's video (with events) or events subsystem once; both are shut
// down at process end. False (with a debug message) when SDL refuses.
bool EnsureSdlVideo();
bool EnsureSdlEvents();

// Layer internals: hands SDL the window manager's messages to adopted
// windows (EarlyWindow::ForwardClientMessages), before SDL reads its events.
void ForwardEarlyWindowMessages();
// Turns one SDL event into window messages (MessageQueue),
// and forgets the keyboard and mouse state that translation keeps.
void TranslateSdlEvent(const SDL_Event& event);
void TranslateWindowEvent(const SDL_WindowEvent& event);
void ResetSdlInputState();
// Whether a Control key is held, as the translated key events tell.
bool ControlHeldByKeyEvents();
// Presses the translated events saw (an SDL scancode; SDL button masks).
// The device layer (InputDevices) reports each as held at its next read of
// that device, even when the key or button is up again by then, so a tap
// between two reads is not lost.
void LatchKeyPress(int sdlScancode);
void LatchButtonPress(std::uint32_t sdlButtonMask);

} // namespace Platform
