/*
 * Turns an SDL key name into a scancode and pushes a key-down and a matching key-up, carrying the
 * current modifiers, into SDL's event queue.
 */
#include "platform/SyntheticKeys.h"

#include "platform/DebugOutput.h"

#include <SDL.h>

namespace Platform {

bool SyntheticKeys::Tap(const std::string& sdlKeyName) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(sdlKeyName.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        NRV::DebugPrint("SyntheticKeys::Tap Unknown key %s", sdlKeyName.c_str());
        return false;
    }
    // Before SDL's event subsystem is up, the tap is refused quietly, without a debug message.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    SDL_Event event;
    SDL_zero(event);
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = Uint16(SDL_GetModState());
    // The release copies the press, so both carry the same scancode, key, modifiers and timestamp.
    SDL_Event up = event;
    up.key.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    if (SDL_PushEvent(&event) < 0 || SDL_PushEvent(&up) < 0) {
        NRV::DebugPrint("SyntheticKeys::Tap %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Platform
