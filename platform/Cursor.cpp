/*
 * Reads the mouse through a replaceable PointerSource, by default one backed by SDL's mouse state,
 * and wraps SDL's system cursor calls. Positions pass through the window's ClientMapping to become
 * client coordinates.
 */
#include "platform/Cursor.h"

#include "platform/SdlWindow.h"

namespace Platform {

namespace {

class SdlPointer final : public PointerSource {
public:
    Point ClientPosition(WindowHandle window) override {
        SDL_Window* sdl = SdlWindowOf(window);
        if (sdl == nullptr) {
            return {};
        }
        int x = 0;
        int y = 0;
        // SDL's per-window state is relative only to the window with mouse focus. Otherwise the
        // global position minus the window's position gives the same window-relative pixel.
        if (SDL_GetMouseFocus() == sdl) {
            SDL_GetMouseState(&x, &y);
        } else {
            int wx = 0;
            int wy = 0;
            SDL_GetGlobalMouseState(&x, &y);
            SDL_GetWindowPosition(sdl, &wx, &wy);
            x -= wx;
            y -= wy;
        }
        Point p;
        // Real window pixels become client coordinates here, so border points come out negative or
        // past the client size.
        window->Mapping().RealToClient(x, y, p.x, p.y);
        return p;
    }

    std::uint32_t Buttons() override {
        // Without SDL video there is no mouse state, so no buttons are reported.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return 0;
        }
        std::uint32_t state = SDL_GetGlobalMouseState(nullptr, nullptr);
        std::uint32_t buttons = 0;
        if ((state & SDL_BUTTON_LMASK) != 0) {
            buttons |= MK_LBUTTON;
        }
        if ((state & SDL_BUTTON_RMASK) != 0) {
            buttons |= MK_RBUTTON;
        }
        if ((state & SDL_BUTTON_MMASK) != 0) {
            buttons |= MK_MBUTTON;
        }
        return buttons;
    }
};

SdlPointer sdlPointer;
std::unique_ptr<PointerSource> installed;

PointerSource& Source() {
    return installed ? *installed : static_cast<PointerSource&>(sdlPointer);
}

} // namespace

Point Cursor::ClientPosition(WindowHandle window) {
    // Checked before the source is asked, so an installed source never receives a null or
    // nonexistent window.
    if (window == nullptr || !window->Exists()) {
        return {};
    }
    return Source().ClientPosition(window);
}

std::uint32_t Cursor::PhysicalButtons() {
    return Source().Buttons();
}

std::unique_ptr<PointerSource> Cursor::SetSource(std::unique_ptr<PointerSource> source) {
    std::unique_ptr<PointerSource> previous = std::move(installed);
    installed = std::move(source);
    return previous;
}

void Cursor::SetArrow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // Created on the first call made after video started and reused afterwards.
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow != nullptr) {
        SDL_SetCursor(arrow);
    }
}

void Cursor::Show(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

} // namespace Platform
