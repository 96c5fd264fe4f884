/*
 * Checks DrawBlackWithText, which fills a renderer black and centres text drawn with a TrueType
 * font. It renders into a 300 by 150 software surface and counts non-black pixels. It also checks
 * PaintBlackWithText, which paints a real window and leaves the renderer it created attached to
 * that window.
 */
#include "platform/WindowPainter.h"

#include "platform/DebugOutput.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SdlWindow.h"
#include "platform/SdlWindowPainter.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Platform::Window;

// The text cases need this font installed. Cases with any other path expect a font message in the
// debug output.
const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Pixels that are not black, and whether any of them lies outside the
// middle third.
struct Lit {
    int count = 0;
    bool outsideMiddle = false;
};

// pitch is in bytes and may exceed four times the width, so each row is found by byte offset
// before reading 32-bit pixels; the mask ignores the alpha byte. For 300 by 150, the middle third
// is x 100 to 199 and y 50 to 99.
Lit LitPixels(const SDL_Surface& surface) {
    Lit lit;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & 0xFFFFFF) != 0) {
                ++lit.count;
                lit.outsideMiddle |= x < surface.w / 3 || x >= 2 * surface.w / 3 ||
                                     y < surface.h / 3 || y >= 2 * surface.h / 3;
            }
        }
    }
    return lit;
}

TEST(WindowPainterTest, DrawsBlackWithTheTextCentredInWhite) {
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
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 300, 150, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        // Something drawn before, which the black must cover.
        SDL_FillRect(surface, nullptr, 0xFF5A5A5Au);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);

        NRV::DebugCapture capture;
        Platform::DrawBlackWithText(*renderer, c.text, c.font, 14);
        SDL_RenderPresent(renderer);
        Lit lit = LitPixels(*surface);
        // More than 20 lit pixels counts as drawn text. Any grey left uncovered would push the
        // count far above that and also lie outside the middle.
        EXPECT_EQ(lit.count > 20, c.textDrawn);
        EXPECT_FALSE(lit.outsideMiddle);
        // A font message is expected only for the missing font; empty text is skipped without one.
        EXPECT_EQ(capture.Contains("WindowPainter Font"), c.font != FONT);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

TEST(WindowPainterTest, ThePaintedWindowKeepsItsRendererForThePlugin) {
    auto window = Window::Create(Platform::WS_VISIBLE, 300, 150, "Tinmarch", 0, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Platform::PaintBlackWithText(*window, "loading...", FONT, 14));
    SDL_Window* sdl = Platform::SdlWindowOf(window.get());
    SDL_Renderer* painted = SDL_GetRenderer(sdl);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(Platform::WindowRenderer(sdl), painted);
    // The second paint must reuse the renderer the first one attached, which WindowRenderer also
    // reports.
    EXPECT_TRUE(Platform::PaintBlackWithText(*window, "loading...", FONT, 14));
    EXPECT_EQ(SDL_GetRenderer(sdl), painted);
    // Destroying the window frees the renderer no one took over.
}

} // namespace
