#include "platform/WindowPainter.h"

#include "platform/DebugOutput.h"
#include "platform/SdlWindow.h"

#include <SDL_ttf.h>

namespace Platform {

namespace {

// TTF_Init counts its users; the renderer plug-in may hold its own.
class TtfSession {
public:
    TtfSession() : ok_(TTF_Init() == 0) {}
    ~TtfSession() {
        if (ok_) {
            TTF_Quit();
        }
    }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

void DrawCentredText(SDL_Surface& target, const std::string& text, const std::string& fontFile,
                     int pixelSize) {
    TtfSession ttf;
    if (!ttf.Ok()) {
        NRV::DebugPrint("WindowPainter TTF_Init: %s", TTF_GetError());
        return;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (font == nullptr) {
        NRV::DebugPrint("WindowPainter Font %s: %s", fontFile.c_str(), TTF_GetError());
        return;
    }
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (line == nullptr) {
        NRV::DebugPrint("WindowPainter TTF_RenderUTF8_Blended: %s", TTF_GetError());
        return;
    }
    SDL_Rect place{(target.w - line->w) / 2, (target.h - line->h) / 2, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(line, nullptr, &target, &place);
    SDL_FreeSurface(line);
}

} // namespace

bool PaintBlackWithText(Window& window, const std::string& text, const std::string& fontFile,
                        int pixelSize) {
    SDL_Window* sdl = SdlWindowOf(&window);
    if (sdl == nullptr) {
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (surface == nullptr) {
        NRV::DebugPrint("WindowPainter SDL_GetWindowSurface: %s", SDL_GetError());
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!text.empty()) {
        DrawCentredText(*surface, text, fontFile, pixelSize);
    }
    if (SDL_UpdateWindowSurface(sdl) != 0) {
        NRV::DebugPrint("WindowPainter SDL_UpdateWindowSurface: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Platform
