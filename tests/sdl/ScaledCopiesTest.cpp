/*
 * Checks that ScaledCopies turns a section of a source SdlTexture into a texture already scaled to
 * a given size and tinted by a given colour, and that such a copy drawn unscaled matches SDL's own
 * scaled, tinted drawing. It also checks that copies are cached by source, section, size and
 * colour, that they are dropped per source or all at once, and that they stay within a pixel
 * budget. Each test runs on a software renderer over a private surface, with a target-texture
 * frame and a random 128 x 128 sheet. Pictures are compared by drawing over a banded background
 * and reading the frame back.
 */
#include "sdl/renderer/ScaledCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using SdlRender::ScaledCopies;
using SdlRender::SdlTexture;

// Side of the square sheet in texels; texture coordinates in the first test are texel positions
// divided by it, e.g. 64 / 128 = 0.5.
constexpr int SHEET = 128;
// Frame and surface share this size, and FRAME_W * 4 is the byte pitch used when reading 32-bit
// pixels back.
constexpr int FRAME_W = 160;
constexpr int FRAME_H = 120;

// SDL's software renderer drawing into a surface of its own, the frame a
// target texture on it, and a sheet whose texels are opaque, clear and
// everything between.
class ScaledCopiesTest : public ::testing::Test {
protected:
    // The order is required: the renderer needs the surface, and the frame and sheet need the
    // renderer. A failed ASSERT leaves later members null, which TearDown has to tolerate.
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, FRAME_W, FRAME_H, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  FRAME_W, FRAME_H);
        SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, SHEET, SHEET);
        std::vector<Uint32> texels(SHEET * SHEET);
        // A fixed seed gives the same sheet on every run, so a failure repeats.
        std::srand(7);
        for (Uint32& t : texels) {
            // About a third of texels are opaque, a sixth are fully clear (1/4 of the remaining
            // 2/3) and half have alpha 200, so blending is exercised at both extremes and in
            // between.
            const Uint32 alpha = std::rand() % 3 == 0 ? 255 : (std::rand() % 4 == 0 ? 0 : 200);
            // Alpha goes in the top byte above 24 random colour bits, the ARGB8888 layout of the
            // sheet texture.
            t = alpha << 24 | Uint32(std::rand() & 0xFFFFFF);
        }
        // The pitch is bytes per row: 128 texels at 4 bytes each.
        SDL_UpdateTexture(sdl, nullptr, texels.data(), SHEET * 4);
        sheet = std::make_unique<SdlTexture>(sdl, SHEET, SHEET, 7);
    }
    // Copies are cleared before the sheet they were made from is released. SDL_DestroyRenderer
    // also frees the textures created on it, such as the frame.
    void TearDown() override {
        copies.Clear();
        sheet.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
    }

    // A patterned frame, then draw(); the frame's pixels after.
    template <typename Draw>
    std::vector<Uint32> Drawn(Draw draw) {
        // Drawing goes to the frame texture rather than straight to the surface, so the first test
        // can check that Get hands the target back.
        SDL_SetRenderTarget(renderer, frame);
        // Fifteen 8-row bands, each a different colour (red y * 2, green 255 - y), give a
        // background on which blending errors show.
        for (int y = 0; y < FRAME_H; y += 8) {
            const SDL_Rect band{0, y, FRAME_W, 8};
            // With blending off, the bands overwrite whatever the previous Drawn left, so both
            // pictures of a case start from the same frame.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, Uint8(y * 2), Uint8(255 - y), 90, 255);
            SDL_RenderFillRect(renderer, &band);
        }
        draw();
        std::vector<Uint32> pixels(FRAME_W * FRAME_H);
        // Pixels are read as ARGB8888 even though the frame is RGB888, so LargestChannelDifference
        // can mask out each colour byte.
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             FRAME_W * 4);
        return pixels;
    }

    ScaledCopies copies;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    std::unique_ptr<SdlTexture> sheet;
};

// Only the three colour bytes (shifts 0, 8, 16) are compared, not alpha. For example, 0xFF102030
// against 0xFF112032 gives 2. Both vectors come from Drawn and have the same size.
int LargestChannelDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            largest = std::max(largest,
                               std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        }
    }
    return largest;
}

// The copy drawn unscaled where SDL puts the scaled section must show what
// SDL's scaled, tinted, blended drawing shows: the same texels, blending
// rounded at most a step or two.
TEST_F(ScaledCopiesTest, ACopyDrawnUnscaledLooksLikeTheSectionDrawnScaled) {
    struct Case {
        const char* name;
        SDL_Rect texels;
        SDL_FRect place;
        SDL_Color colour;
        SDL_BlendMode blend;
    };
    const Case cases[] = {
        {"halved", {64, 0, 64, 64}, {10, 20, 32, 32}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
        {"a third, off the pixel grid, dimmed",
         {0, 64, 64, 64},
         {37.68f, 5.33f, 21.3333f, 21.3333f},
         {127, 127, 127, 255},
         SDL_BLENDMODE_BLEND},
        {"taller than wide, translucent",
         {0, 0, 64, 112},
         {100, 4, 32, 56},
         {255, 255, 255, 128},
         SDL_BLENDMODE_BLEND},
        {"enlarged, added",
         {8, 8, 16, 16},
         {60, 60, 40, 40},
         {200, 100, 50, 255},
         SDL_BLENDMODE_ADD},
        {"tinted at its own size, copied",
         {0, 0, 30, 20},
         {3, 90, 30, 20},
         {90, 160, 220, 255},
         SDL_BLENDMODE_NONE},
        {"over the frame's edge",
         {64, 64, 64, 64},
         {140.5f, 100, 32, 32},
         {255, 255, 255, 255},
         SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For "halved", texels {64, 0, 64, 64} give u from 0.5 to 1.0 and v from 0 to 0.5.
        const float u0 = float(c.texels.x) / SHEET, u1 = float(c.texels.x + c.texels.w) / SHEET;
        const float v0 = float(c.texels.y) / SHEET, v1 = float(c.texels.y + c.texels.h) / SHEET;
        const float x0 = c.place.x, y0 = c.place.y;
        const float x1 = x0 + c.place.w, y1 = y0 + c.place.h;
        // The reference is a textured quad through SDL_RenderGeometry, with the colour modulating
        // every vertex and the corners at fractional positions as given.
        std::vector<Uint32> scaled = Drawn([&] {
            const SDL_Vertex v[4] = {{{x0, y0}, c.colour, {u0, v0}},
                                     {{x1, y0}, c.colour, {u1, v0}},
                                     {{x1, y1}, c.colour, {u1, v1}},
                                     {{x0, y1}, c.colour, {u0, v1}}};
            // Two triangles sharing the diagonal from corner 0 to corner 2 cover the quad.
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureBlendMode(sheet->Handle(), c.blend);
            SDL_RenderGeometry(renderer, sheet->Handle(), v, 4, indices, 6);
        });
        // The copy lands on integer pixels by truncation. For example, {37.68, 5.33, 21.3333,
        // 21.3333} becomes {37, 5, 21, 21}.
        const SDL_Rect place{int(x0), int(y0), int(c.place.w), int(c.place.h)};
        std::vector<Uint32> copied = Drawn([&] {
            // The colour is baked into the copy, so the copy is drawn with no modulation and only
            // the case's blend mode is set on it.
            SdlTexture* copy = copies.Get(renderer, *sheet, c.texels, place.w, place.h, c.colour);
            ASSERT_NE(copy, nullptr);
            // Get draws into a target of its own. If it did not restore the frame, the RenderCopy
            // below would land elsewhere.
            EXPECT_EQ(SDL_GetRenderTarget(renderer), frame) << "the target is kept";
            SDL_SetTextureBlendMode(copy->Handle(), c.blend);
            SDL_RenderCopy(renderer, copy->Handle(), nullptr, &place);
        });
        // Up to 2 per channel allows for rounding differences in blending and scaling.
        EXPECT_LE(LargestChannelDifference(scaled, copied), 2);
    }
}

TEST_F(ScaledCopiesTest, CopiesAreMadeOnceAndForgottenWithTheirSource) {
    const SDL_Rect tile{0, 0, 64, 64};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color dim{127, 127, 127, 255};
    SdlTexture* half = copies.Get(renderer, *sheet, tile, 32, 32, white);
    ASSERT_NE(half, nullptr);
    // The same key returns the same texture without making another.
    EXPECT_EQ(copies.Get(renderer, *sheet, tile, 32, 32, white), half);
    EXPECT_NE(copies.Get(renderer, *sheet, tile, 32, 32, dim), half);
    EXPECT_NE(copies.Get(renderer, *sheet, tile, 21, 21, white), half);
    // A different colour or a different size each makes a new copy, so there are three.
    EXPECT_EQ(copies.Count(), 3u);
    // Pixels sums the copies' areas: 1024 + 1024 + 441 = 2489.
    EXPECT_EQ(copies.Pixels(), 32 * 32 * 2 + 21 * 21);

    // The sheet has translucent texels; a copy of an opaque corner of it is
    // opaque, so it can be drawn without blending.
    EXPECT_FALSE(half->Opaque());
    SDL_Texture* corner =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    // Opaque mid grey on every texel.
    const std::vector<Uint32> stone(16, 0xFF808080u);
    SDL_UpdateTexture(corner, nullptr, stone.data(), 16);
    SdlTexture stones{corner, 4, 4, 7};
    EXPECT_TRUE(copies.Get(renderer, stones, {0, 0, 4, 4}, 2, 2, white)->Opaque());
    // A translucent colour makes the copy translucent even when every source texel is opaque.
    EXPECT_FALSE(copies.Get(renderer, stones, {0, 0, 4, 4}, 2, 2, {255, 255, 255, 128})->Opaque());
    // Drops both copies made from stones before stones is destroyed at the end of the test.
    copies.Forget(&stones);

    // Found again without being made, until its source is forgotten (the
    // copy is gone then, however recently it was found).
    EXPECT_EQ(copies.Find(*sheet, tile, 32, 32, white), half);
    // All three remaining copies came from sheet, so forgetting it empties the cache.
    copies.Forget(sheet.get());
    EXPECT_EQ(copies.Count(), 0u);
    EXPECT_EQ(copies.Pixels(), 0);
    EXPECT_EQ(copies.Find(*sheet, tile, 32, 32, white), nullptr);

    // A forgotten source can be used again; Get makes a fresh copy.
    ASSERT_NE(copies.Get(renderer, *sheet, tile, 32, 32, dim), nullptr);
    ASSERT_NE(copies.Find(*sheet, tile, 32, 32, dim), nullptr);
    copies.Clear();
    EXPECT_EQ(copies.Find(*sheet, tile, 32, 32, dim), nullptr);
}

TEST_F(ScaledCopiesTest, RefusesWhatItCannotOrMayNotHold) {
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* name;
        SDL_Rect texels;
        int width, height;
    };
    // Cases: width 0; one past MAX_SIDE; x 100 + 64 = 164 beyond the 128-texel sheet; a section 0
    // texels wide.
    const Case cases[] = {
        {"no size", {0, 0, 64, 64}, 0, 32},
        {"too large", {0, 0, 64, 64}, ScaledCopies::MAX_SIDE + 1, 32},
        {"outside the sheet", {100, 0, 64, 64}, 32, 32},
        {"empty section", {0, 0, 0, 64}, 32, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copies.Get(renderer, *sheet, c.texels, c.width, c.height, white), nullptr)
            << c.name;
    }
    // Refusals cache nothing and do not count toward the budget.
    EXPECT_EQ(copies.Count(), 0u);
    EXPECT_FALSE(copies.Full());

    // A budget of 1034 pixels fits one 32 x 32 copy (1024) but not a second one.
    ScaledCopies small(32 * 32 + 10);
    EXPECT_NE(small.Get(renderer, *sheet, {0, 0, 64, 64}, 32, 32, white), nullptr);
    EXPECT_EQ(small.Get(renderer, *sheet, {64, 0, 64, 64}, 32, 32, white), nullptr);
    // After a refusal for lack of room, the cache reports itself full.
    EXPECT_TRUE(small.Full());
    small.Clear();
    EXPECT_FALSE(small.Full());
    // Clear frees the whole budget again.
    EXPECT_NE(small.Get(renderer, *sheet, {64, 0, 64, 64}, 32, 32, white), nullptr);
}

} // namespace
