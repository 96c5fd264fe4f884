#include "sdl/renderer/QuadBatch.h"

#include "sdl/renderer/SdlTexture.h"

#include <gtest/gtest.h>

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

} // namespace
