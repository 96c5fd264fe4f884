/*
 * Reads the X11 handles behind an SDL window through SDL_GetWindowWMInfo. Each helper returns its
 * sentinel, -1 or 0, when the window is null, the query fails or the window is not on X11.
 */
#include "tests/platform/XConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace Testkit {

int XConnectionSocket(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return -1;
    }
    return ConnectionNumber(info.info.x11.display);
}

unsigned long XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

} // namespace Testkit
