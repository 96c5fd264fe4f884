#include "platform/WindowPainter.h"

#include "platform/DebugOutput.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Platform::Window;

const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Pixels of the window surface that are not black, and whether any of them
// lies outside the middle third of the window.
struct Lit {
    int count = 0;
    bool outsideMiddle = false;
};

Lit LitPixels(SDL_Surface& surface) {
    Lit lit;
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * surface.format->BytesPerPixel,
                        surface.format->BytesPerPixel);
            std::uint8_t r, g, b;
            SDL_GetRGB(pixel, surface.format, &r, &g, &b);
            if (r != 0 || g != 0 || b != 0) {
                ++lit.count;
                lit.outsideMiddle |= x < surface.w / 3 || x >= 2 * surface.w / 3 ||
                                     y < surface.h / 3 || y >= 2 * surface.h / 3;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return lit;
}

TEST(WindowPainterTest, PaintsBlackWithCentredTextAndLeavesRoomForARenderer) {
    struct Case {
        const char* name;
        std::string text;
        std::string font;
        bool textDrawn;
    };
    const Case cases[] = {
        {"text", "loading...", FONT, true},
        {"missing font", "loading...", "/nonexistent/font.ttf", false},
        {"no text", "", FONT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window =
            Window::Create(Platform::WS_VISIBLE, 300, 150, "Tinmarch", 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SDL_Window* sdl = Platform::SdlWindowOf(window.get());
        // Something drawn before, which the black must cover.
        SDL_Surface* surface = SDL_GetWindowSurface(sdl);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 90, 90, 90));

        NRV::DebugCapture capture;
        EXPECT_TRUE(Platform::PaintBlackWithText(*window, c.text, c.font, 14));
        Lit lit = LitPixels(*SDL_GetWindowSurface(sdl));
        EXPECT_EQ(lit.count > 20, c.textDrawn);
        EXPECT_FALSE(lit.outsideMiddle);
        EXPECT_EQ(capture.Contains("WindowPainter Font"), c.font != FONT);

        SDL_Renderer* renderer = SDL_CreateRenderer(sdl, -1, 0);
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
    }
}

} // namespace
