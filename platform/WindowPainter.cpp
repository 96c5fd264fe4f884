#include "platform/WindowPainter.h"

#include "platform/DebugOutput.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SdlWindow.h"
#include "platform/SdlWindowPainter.h"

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

void DrawCentredText(SDL_Renderer& renderer, const std::string& text, const std::string& fontFile,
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(&renderer, line);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer, &width, &height);
    SDL_Rect place{(width - line->w) / 2, (height - line->h) / 2, line->w, line->h};
    SDL_FreeSurface(line);
    if (texture == nullptr) {
        NRV::DebugPrint("WindowPainter SDL_CreateTextureFromSurface: %s", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(&renderer, texture, nullptr, &place);
    SDL_DestroyTexture(texture);
}

} // namespace

void DrawBlackWithText(SDL_Renderer& renderer, const std::string& text, const std::string& fontFile,
                       int pixelSize) {
    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 255);
    SDL_RenderClear(&renderer);
    if (!text.empty()) {
        DrawCentredText(renderer, text, fontFile, pixelSize);
    }
}

bool PaintBlackWithText(Window& window, const std::string& text, const std::string& fontFile,
                        int pixelSize) {
    SDL_Window* sdl = SdlWindowOf(&window);
    if (sdl == nullptr) {
        return false;
    }
    // The window's one renderer, left on it for the renderer plug-in.
    SDL_Renderer* renderer = WindowRenderer(sdl);
    if (renderer == nullptr) {
        return false;
    }
    DrawBlackWithText(*renderer, text, fontFile, pixelSize);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace Platform
