#include "sdl/renderer/GlyphFont.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::FreeTypeFace;
using SdlRender::GlyphFont;

const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";

// Text drawn at 1:1 onto black by SDL's software renderer, the renderer a
// display without acceleration gets.
class GlyphFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        batch = std::make_unique<SdlRender::QuadBatch>(renderer);
    }
    void TearDown() override {
        batch.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    int Red(int x, int y) const {
        if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) {
            return 0;
        }
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        return int((row[x] >> 16) & 0xFF);
    }

    // Draws the one character at (x, y) and counts the pixels that differ
    // from FreeType's coverage of it by more than rounding.
    int WrongPixels(const GlyphFont& font, const FreeTypeFace& face, unsigned char byte, int x,
                    int y) {
        const std::string one(1, char(byte));
        font.AddText(*batch, {}, float(x), float(y), one, 1, 1, SDL_Color{255, 255, 255, 255});
        batch->Flush();
        SDL_RenderFlush(renderer);
        FreeTypeFace::GlyphPicture picture;
        // The bytes used here mean the same in code page 1252 and Unicode.
        if (!face.Render(char32_t(byte), picture)) {
            ADD_FAILURE() << "no picture for " << int(byte);
            return -1;
        }
        const int left = x + picture.box.left;
        const int top = y + face.Ascent() - picture.box.top;
        int wrong = 0;
        for (int row = 0; row < picture.box.height; ++row) {
            for (int column = 0; column < picture.box.width; ++column) {
                const int expected =
                    picture.coverage[std::size_t(row * picture.box.width + column)];
                wrong += std::abs(Red(left + column, top + row) - expected) > 3;
            }
        }
        return wrong;
    }

    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 120;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRender::QuadBatch> batch;
};

// Each glyph shows exactly FreeType's coverage with its baseline the
// ascent below the text's top: none sampled a row off its atlas page, and
// accented capitals sit on the same baseline as the plain ones.
TEST_F(GlyphFontTest, DrawsEachGlyphsCoverageOnTheBaseline) {
    struct Case {
        const char* file;
        int size;
    };
    const std::string text = "tA\xC4gW|"; // code page 1252: t A A-umlaut g W |
    int y = 4;
    for (const Case& c : {Case{"DejaVuSerif-Bold.ttf", 18}, Case{"DejaVuSans-Bold.ttf", 14},
                          Case{"DejaVuSerif-Bold.ttf", 40}}) {
        SCOPED_TRACE(c.file + std::to_string(c.size));
        auto font = GlyphFont::Open(renderer, DEJAVU + c.file, c.size);
        ASSERT_NE(font, nullptr);
        auto face = FreeTypeFace::OpenFile(DEJAVU + c.file, c.size, FreeTypeFace::Hinting::Light);
        ASSERT_NE(face, nullptr);
        int x = 4;
        for (unsigned char byte : text) {
            EXPECT_EQ(WrongPixels(*font, *face, byte, x, y), 0) << "glyph " << int(byte);
            x += font->TextWidth(std::string(1, char(byte))) + 8;
        }
        y += font->LineHeight() + 4;
    }
}

// A font showing many characters fills pages of one line, then of more:
// glyphs on the later, taller pages come out as exactly as those on the
// first.
TEST_F(GlyphFontTest, GlyphsOnLaterPagesKeepTheirCoverage) {
    const std::string file = DEJAVU + "DejaVuSerif-Bold.ttf";
    auto font = GlyphFont::Open(renderer, file, 40);
    ASSERT_NE(font, nullptr);
    auto face = FreeTypeFace::OpenFile(file, 40, FreeTypeFace::Hinting::Light);
    ASSERT_NE(face, nullptr);
    std::string all;
    for (int byte = 0x21; byte <= 0x7E; ++byte) {
        all += char(byte);
    }
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        all += char(byte);
    }
    // Far more than a 512-texel line holds at this size.
    ASSERT_GT(font->TextWidth(all), 8 * 512);
    font->AddText(*batch, {}, 0, 0, all, 1, 1, SDL_Color{255, 255, 255, 255});
    batch->Flush();
    // The first, the middle and the last characters placed.
    for (unsigned char byte : {'!', 'A', 'z', '~', '\xC0', '\xE9', '\xFF'}) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        EXPECT_EQ(WrongPixels(*font, *face, byte, 8, 8), 0) << "glyph " << int(byte);
    }
}

// Glyphs wholly outside the clip are left out before they are drawn; none
// that reaches into it may be, whatever its place in a long text.
TEST_F(GlyphFontTest, ClippedTextShowsWhatTheWholeTextShowsInTheClip) {
    auto font = GlyphFont::Open(renderer, DEJAVU + "DejaVuSerif-Bold.ttf", 18);
    ASSERT_NE(font, nullptr);
    const std::string text = "Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_ Wjf_";
    const SDL_Rect clip{130, 0, 37, HEIGHT};
    auto shown = [&](const SDL_Rect& cut, float x) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
        SDL_RenderSetClipRect(renderer, &cut);
        batch->SetClip(cut);
        font->AddText(*batch, {}, x, 10, text, 1, 1, SDL_Color{255, 255, 255, 255});
        batch->Flush();
        SDL_RenderFlush(renderer);
        std::vector<int> red;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int column = clip.x; column < clip.x + clip.w; ++column) {
                red.push_back(Red(column, y));
            }
        }
        return red;
    };
    for (float x : {-300.0f, -123.0f, 0.0f, 97.0f, 150.0f}) {
        SCOPED_TRACE(x);
        const std::vector<int> whole = shown({0, 0, WIDTH, HEIGHT}, x);
        EXPECT_EQ(shown(clip, x), whole);
    }
}

} // namespace
