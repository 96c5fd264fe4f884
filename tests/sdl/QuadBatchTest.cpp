#include "sdl/renderer/QuadBatch.h"

#include "sdl/renderer/AreaSet.h"
#include "sdl/renderer/PixelRuns.h"
#include "sdl/renderer/SdlTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using SdlRender::BatchKey;
using SdlRender::QuadBatch;
using Change = QuadBatch::Change;

constexpr SDL_Rect FRAME{0, 0, 640, 480};

// A quad recorded as the renderer records one: the texture's texels at
// (u, v) with the given size in texels, drawn at (x, y) with (w, h) pixels.
struct Quad {
    float x, y, w, h;
    float u = 0, v = 0, texelsW = 0, texelsH = 0;
};

class QuadBatchTest : public ::testing::Test {
protected:
    // Records one scene; no renderer is needed to compare recordings.
    QuadBatch::Change Record(const std::vector<Quad>& quads, SDL_Rect& area) {
        batch.BeginRecording();
        for (const Quad& q : quads) {
            const float tw = q.texelsW > 0 ? q.texelsW : q.w;
            const float th = q.texelsH > 0 ? q.texelsH : q.h;
            const float u0 = q.u / 256, u1 = (q.u + tw) / 256;
            const float v0 = q.v / 256, v1 = (q.v + th) / 256;
            const SDL_Color white{255, 255, 255, 255};
            const SDL_Vertex corners[4] = {{{q.x, q.y}, white, {u0, v0}},
                                           {{q.x + q.w, q.y}, white, {u1, v0}},
                                           {{q.x + q.w, q.y + q.h}, white, {u1, v1}},
                                           {{q.x, q.y + q.h}, white, {u0, v1}}};
            batch.AddQuad(key, corners);
        }
        batch.Flush();
        area = SDL_Rect{0, 0, 0, 0};
        Change change = batch.ChangedArea(FRAME, area);
        batch.EndRecording();
        return change;
    }

    SdlRender::SdlTexture texture{nullptr, 256, 256, 7};
    BatchKey key{&texture, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, false};
    QuadBatch batch;
};

TEST_F(QuadBatchTest, TheChangedAreaHoldsEveryDifferenceAndNoCutStretchedQuad) {
    const Quad background{0, 0, 256, 256};
    const Quad tile{300, 300, 32, 32};
    // Stretched (64 texels on 32 pixels) and off the pixel grid: SDL may
    // draw a cut one differently, so an area reaching into it takes it whole.
    const Quad stretched{100.5f, 100, 32, 32, 0, 0, 64, 64};
    struct Case {
        const char* name;
        std::vector<Quad> before;
        std::vector<Quad> after;
        Change change;
        SDL_Rect area;
    };
    const Case cases[] = {
        {"unchanged", {background, tile}, {background, tile}, Change::None, {}},
        // Old and new place, a pixel of margin round each; the background
        // under them is cut, which copies exactly.
        {"moved",
         {background, tile},
         {background, {310, 300, 32, 32}},
         Change::Area,
         {299, 299, 44, 34}},
        {"added last", {background}, {background, tile}, Change::Area, {299, 299, 34, 34}},
        {"removed first", {tile, stretched}, {stretched}, Change::Area, {299, 299, 34, 34}},
        {"grows over a stretched quad",
         {background, stretched},
         {background, stretched, {120, 120, 8, 8}},
         Change::Area,
         {99, 99, 35, 34}},
        {"most of the frame", {{0, 0, 600, 400}}, {{1, 0, 600, 400}}, Change::Everything, {}},
    };
    for (const Case& c : cases) {
        batch.StopRecording();
        SDL_Rect area;
        EXPECT_EQ(Record(c.before, area), Change::Everything) << c.name << ": nothing to compare";
        ASSERT_EQ(Record(c.after, area), c.change) << c.name;
        if (c.change == Change::Area) {
            EXPECT_EQ(area.x, c.area.x) << c.name;
            EXPECT_EQ(area.y, c.area.y) << c.name;
            EXPECT_EQ(area.w, c.area.w) << c.name;
            EXPECT_EQ(area.h, c.area.h) << c.name;
        }
    }
}

// Two quads moving far apart over a still background: two areas, and the
// still picture between them is not drawn again.
TEST_F(QuadBatchTest, ChangesFarApartGiveAreasOfTheirOwn) {
    const Quad background{0, 0, 256, 256};
    const Quad still{100, 100, 32, 32};
    SDL_Rect area;
    EXPECT_EQ(Record({background, {10, 10, 8, 8}, still, {10, 200, 8, 8}}, area),
              Change::Everything);
    batch.BeginRecording();
    for (const Quad& q : {background, Quad{12, 10, 8, 8}, still, Quad{12, 200, 8, 8}}) {
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex corners[4] = {{{q.x, q.y}, white, {0, 0}},
                                       {{q.x + q.w, q.y}, white, {q.w / 256, 0}},
                                       {{q.x + q.w, q.y + q.h}, white, {q.w / 256, q.h / 256}},
                                       {{q.x, q.y + q.h}, white, {0, q.h / 256}}};
        batch.AddQuad(key, corners);
    }
    batch.Flush();
    SdlRender::AreaSet areas;
    ASSERT_EQ(batch.ChangedAreas(FRAME, areas), Change::Area);
    ASSERT_EQ(areas.Areas().size(), 2u);
    EXPECT_TRUE(
        SDL_RectEquals(&areas.Areas()[0], std::array<SDL_Rect, 1>{{{9, 9, 12, 10}}}.data()));
    EXPECT_TRUE(
        SDL_RectEquals(&areas.Areas()[1], std::array<SDL_Rect, 1>{{{9, 199, 12, 10}}}.data()));
    batch.EndRecording();
}

// The frame is cleared before a partial redraw only when nothing opaque
// is drawn first over all of the area.
TEST_F(QuadBatchTest, AnOpaquePictureFirstUnderTheAreaSparesClearingIt) {
    SdlRender::SdlTexture picture{nullptr, 256, 256, 7};
    picture.SetOpaque(true);
    const BatchKey opaque{&picture, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, false};
    struct Case {
        const char* name;
        BatchKey first;
        Uint8 alpha;
        SDL_Rect area;
        bool covered;
    };
    const Case cases[] = {
        {"inside the picture", opaque, 255, {10, 10, 50, 50}, true},
        {"reaching past it", opaque, 255, {200, 10, 100, 50}, false},
        {"translucent texels", key, 255, {10, 10, 50, 50}, false},
        {"drawn translucent", opaque, 128, {10, 10, 50, 50}, false},
        {"copied, whatever its texels",
         {&texture, SDL_BLENDMODE_NONE},
         255,
         {10, 10, 50, 50},
         true},
    };
    for (const Case& c : cases) {
        batch.StopRecording();
        batch.BeginRecording();
        const SDL_Color colour{255, 255, 255, c.alpha};
        const SDL_Vertex corners[4] = {{{0, 0}, colour, {0, 0}},
                                       {{256, 0}, colour, {1, 0}},
                                       {{256, 256}, colour, {1, 1}},
                                       {{0, 256}, colour, {0, 1}}};
        batch.AddQuad(c.first, corners);
        batch.Flush();
        EXPECT_EQ(batch.CoversOpaquely(c.area), c.covered) << c.name;
        batch.EndRecording();
    }
}

// Solid quads: the one-pixel white texture stretched and tinted.
SDL_Vertex SolidCorner(float x, float y, SDL_Color colour) {
    return {{x, y}, colour, {0, 0}};
}

void AddSolid(QuadBatch& batch, const BatchKey& key, SDL_FRect r, SDL_Color colour) {
    const SDL_Vertex corners[4] = {
        SolidCorner(r.x, r.y, colour), SolidCorner(r.x + r.w, r.y, colour),
        SolidCorner(r.x + r.w, r.y + r.h, colour), SolidCorner(r.x, r.y + r.h, colour)};
    batch.AddQuad(key, corners);
}

// A shade over the whole frame and a moved tile: with rectangle fills the
// shade is cut exactly, so only the tile's area is drawn again.
TEST_F(QuadBatchTest, FilledSolidQuadsOnWholePixelsDoNotGrowTheChangedArea) {
    SdlRender::SdlTexture white{nullptr, 1, 1, 7};
    const BatchKey solid{&white, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, true};
    struct Case {
        const char* name;
        bool fills;
        SDL_FRect shade;
        Change change;
    };
    const Case cases[] = {
        {"filled", true, {0, 0, 640, 480}, Change::Area},
        {"stretched texture", false, {0, 0, 640, 480}, Change::Everything},
        {"filled, off the pixel grid", true, {0, 0.5f, 640, 479}, Change::Everything},
    };
    for (const Case& c : cases) {
        batch.StopRecording();
        batch.SetRectangleFills(c.fills);
        Change change = Change::None;
        SDL_Rect area{0, 0, 0, 0};
        for (float x : {300.0f, 310.0f}) {
            batch.BeginRecording();
            const Quad tile{x, 300, 32, 32};
            const SDL_Color white{255, 255, 255, 255};
            const SDL_Vertex corners[4] = {{{tile.x, tile.y}, white, {0, 0}},
                                           {{tile.x + 32, tile.y}, white, {0.125f, 0}},
                                           {{tile.x + 32, tile.y + 32}, white, {0.125f, 0.125f}},
                                           {{tile.x, tile.y + 32}, white, {0, 0.125f}}};
            batch.AddQuad(key, corners);
            AddSolid(batch, solid, c.shade, {0, 0, 0, 128});
            batch.Flush();
            change = batch.ChangedArea(FRAME, area);
            batch.EndRecording();
        }
        EXPECT_EQ(change, c.change) << c.name;
    }
}

// Fills must put the colours the stretched one-pixel texture puts, in
// every blend mode and in drawing order with quads that cannot be filled,
// also when translucent ones go straight into the renderer's surface.
TEST(QuadBatchFillTest, FillsDrawWhatTheStretchedTextureDraws) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* sdl =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 opaqueWhite = 0xFFFFFFFF;
    SDL_UpdateTexture(sdl, nullptr, &opaqueWhite, 4);
    SdlRender::SdlTexture white{sdl, 1, 1, 7};
    enum class Way { Stretched, Filled, FilledIntoTheSurface };
    auto draw = [&](Way way) {
        QuadBatch batch(renderer);
        batch.SetRectangleFills(way != Way::Stretched);
        batch.SetDirectSurface(way == Way::FilledIntoTheSurface ? surface : nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int y = 0; y < 48; ++y) {
            SDL_SetRenderDrawColor(renderer, Uint8(y * 5), Uint8(200 - y * 3), 77, 255);
            SDL_RenderDrawLine(renderer, 0, y, 63, y);
        }
        const struct {
            SDL_BlendMode blend;
            SDL_FRect place;
            SDL_Color colour;
        } quads[] = {
            {SDL_BLENDMODE_NONE, {2, 2, 20, 10}, {200, 30, 40, 255}},
            {SDL_BLENDMODE_BLEND, {10, 5, 40, 30}, {32, 15, 5, 160}},
            {SDL_BLENDMODE_BLEND, {12.5f, 7, 9, 9}, {250, 250, 0, 90}}, // not on the grid
            {SDL_BLENDMODE_BLEND, {20, 20, 30, 20}, {0, 0, 0, 128}},
            {SDL_BLENDMODE_ADD, {0, 30, 64, 10}, {60, 70, 80, 200}},
            {SDL_BLENDMODE_BLEND, {-4, 36, 80, 20}, {255, 255, 255, 1}}, // beyond the frame
            {SDL_BLENDMODE_BLEND, {40, 0, 20, 48}, {255, 128, 3, 254}},
            {SDL_BLENDMODE_BLEND, {30, 12, 10, 10}, {10, 220, 30, 255}},
        };
        for (const auto& q : quads) {
            AddSolid(batch, {&white, q.blend, SDL_ScaleModeNearest, true}, q.place, q.colour);
        }
        batch.Flush();
        // Cut by SDL's clip only (as when drawing again within an area),
        // and after a quad SDL still holds queued.
        const SDL_Rect clip{5, 5, 30, 30};
        SDL_RenderSetClipRect(renderer, &clip);
        AddSolid(batch, {&white, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, true}, {0, 0, 64, 8},
                 {9, 99, 199, 255});
        AddSolid(batch, {&white, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, true}, {0, 0, 64, 48},
                 {100, 200, 50, 100});
        batch.Flush();
        std::vector<Uint32> pixels(64 * 48);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4);
        return pixels;
    };
    const std::vector<Uint32> stretched = draw(Way::Stretched);
    for (Way way : {Way::Filled, Way::FilledIntoTheSurface}) {
        const std::vector<Uint32> filled = draw(way);
        int differing = 0;
        for (std::size_t i = 0; i < filled.size(); ++i) {
            differing += (filled[i] & 0xFFFFFF) != (stretched[i] & 0xFFFFFF) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << (way == Way::Filled ? "filled by SDL" : "filled directly");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Copies whose texels the texture also holds as runs, or of opaque
// textures SDL lets us read, go straight into the surface where they are
// drawn unscaled and untinted; the picture is SDL's, in drawing order with
// the quads SDL still draws.
TEST(QuadBatchCopyTest, UnscaledCopiesDrawIntoTheSurfaceWhatSdlDraws) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Clear, opaque and translucent texels in every row.
    std::vector<Uint32> texels(8 * 8);
    for (int i = 0; i < 64; ++i) {
        const Uint32 alpha = i % 3 == 0 ? 0 : (i % 3 == 1 ? 255 : Uint32(i * 4));
        texels[std::size_t(i)] = alpha << 24 | Uint32(i * 3) << 16 | Uint32(255 - i) << 8 | 90;
    }
    SDL_Texture* sdl =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    SDL_UpdateTexture(sdl, nullptr, texels.data(), 8 * 4);
    SdlRender::SdlTexture copy{sdl, 8, 8, 7};
    copy.SetRuns(std::make_unique<SdlRender::PixelRuns>(texels.data(), 8, 8, 8 * 4));
    const BatchKey key{&copy, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, false};
    // An opaque picture in the frame's format, as the renderer keeps one.
    std::vector<Uint32> stones(8 * 8);
    for (int i = 0; i < 64; ++i) {
        stones[std::size_t(i)] = 0xFF000000u | Uint32(i * 4) << 16 | Uint32(i) << 8 | 200;
    }
    SDL_Texture* plain =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    SDL_UpdateTexture(plain, nullptr, stones.data(), 8 * 4);
    SdlRender::SdlTexture stone{plain, 8, 8, 7};
    stone.SetOpaque(true);
    const BatchKey copied{&stone, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, false};
    const BatchKey blended{&stone, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest, false};
    auto add = [](QuadBatch& batch, const BatchKey& key, SDL_FRect place, SDL_Color colour) {
        const float x1 = place.x + place.w, y1 = place.y + place.h;
        const SDL_Vertex corners[4] = {{{place.x, place.y}, colour, {0, 0}},
                                       {{x1, place.y}, colour, {1, 0}},
                                       {{x1, y1}, colour, {1, 1}},
                                       {{place.x, y1}, colour, {0, 1}}};
        batch.AddQuad(key, corners);
    };
    const SDL_Color white{255, 255, 255, 255};
    auto draw = [&](bool direct) {
        QuadBatch batch(renderer);
        batch.SetDirectSurface(direct ? surface : nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int y = 0; y < 48; ++y) {
            SDL_SetRenderDrawColor(renderer, Uint8(y * 5), Uint8(200 - y * 3), 77, 255);
            SDL_RenderDrawLine(renderer, 0, y, 63, y);
        }
        add(batch, key, {2, 2, 8, 8}, white);
        add(batch, key, {6, 4, 16, 16}, white);           // stretched: SDL's
        add(batch, key, {8, 8, 8, 8}, white);             // over it, in order
        add(batch, key, {20, 4, 8, 8}, {255, 0, 0, 255}); // tinted: SDL's
        add(batch, key, {-3, 42, 8, 8}, white);           // beyond the frame
        batch.SetClip({30, 0, 5, 40});                    // cut by the batch
        add(batch, key, {28, 3, 8, 8}, white);
        batch.SetClip({0, 0, 64, 48});
        batch.Flush();
        // Cut by SDL's clip only (drawing again within an area).
        const SDL_Rect clip{40, 10, 6, 5};
        SDL_RenderSetClipRect(renderer, &clip);
        add(batch, key, {38, 8, 8, 8}, white);
        batch.Flush();
        SDL_RenderSetClipRect(renderer, nullptr);
        add(batch, copied, {48, 20, 8, 8}, white);
        add(batch, blended, {52, 24, 8, 8}, white);          // over it, in order
        add(batch, copied, {44, 30, 12, 12}, white);         // stretched: SDL's
        add(batch, copied, {50, 34, 8, 8}, white);           // over it again
        add(batch, blended, {58, 42, 8, 8}, {9, 9, 9, 255}); // tinted: SDL's
        batch.SetClip({0, 0, 60, 46});                       // cut by the batch
        add(batch, copied, {56, 40, 8, 8}, white);
        batch.SetClip({0, 0, 64, 48});
        batch.Flush();
        std::vector<Uint32> pixels(64 * 48);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4);
        return pixels;
    };
    const std::vector<Uint32> bySdl = draw(false);
    const std::vector<Uint32> direct = draw(true);
    int differing = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) {
        differing += (direct[i] & 0xFFFFFF) != (bySdl[i] & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
