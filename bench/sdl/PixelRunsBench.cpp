// A 32 x 32 level tile (opaque middle, translucent rim two texels wide,
// clear corners) blended at 300 places of a 640 x 480 RGB888 frame, as the
// software-drawn title draws its level: by PixelRuns and by SDL_BlitSurface
// (an ARGB8888 surface blending). PixelRunsAgainstSdlBlit does both in
// every iteration and reports the ratio of our time to SDL's as the counter
// "ours_per_sdl" (below 1 means we are faster).

#include "sdl/renderer/PixelRuns.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int FRAME_W = 640;
constexpr int FRAME_H = 480;
constexpr int TILE = 32;
constexpr int PLACES = 300;

// The tile surface borrows texels rather than copying them, so texels is declared first and
// outlives it; the destructor frees both surfaces before the members are destroyed.
struct Scene {
    std::vector<std::uint32_t> texels;
    SDL_Surface* tile = nullptr;
    SDL_Surface* frame = nullptr;
    SdlRender::PixelRuns runs;

    Scene() : texels(TILE * TILE) {
        for (int y = 0; y < TILE; ++y) {
            for (int x = 0; x < TILE; ++x) {
                // edge is the distance to the nearest border; corners are texels whose column and
                // row distances sum to less than 2, such as (0,0), (0,1) and (1,0).
                const int edge = std::min(std::min(x, TILE - 1 - x), std::min(y, TILE - 1 - y));
                const bool corner = std::min(x, TILE - 1 - x) + std::min(y, TILE - 1 - y) < 2;
                // Alpha is 0 in corners, 100 on the outer ring, 180 on the next ring and 255
                // inside; red is x * 8, green is y * 8 and blue is fixed.
                const std::uint32_t alpha =
                    corner ? 0 : (edge >= 2 ? 255 : std::uint32_t(100 + 80 * edge));
                texels[std::size_t(y * TILE + x)] =
                    alpha << 24 | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8) << 8 | 0x40;
            }
        }
        // The pitch is 32 texels of 4 bytes, 128 bytes per row; PixelRuns gets the same layout
        // below.
        tile = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), TILE, TILE, 32, TILE * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
        frame = SDL_CreateRGBSurfaceWithFormat(0, FRAME_W, FRAME_H, 32, SDL_PIXELFORMAT_RGB888);
        if (tile != nullptr) {
            // Blending is set explicitly so that SDL blends the tile over the frame as Blend does.
            SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_BLEND);
        }
        runs = SdlRender::PixelRuns(texels.data(), TILE, TILE, TILE * 4);
    }
    ~Scene() {
        SDL_FreeSurface(tile);
        SDL_FreeSurface(frame);
    }
    // Each benchmark skips when a surface could not be made or when runs is empty.
    bool Usable() const { return tile != nullptr && frame != nullptr && !runs.Empty(); }

    // Places off the 32-pixel grid, some over the frame's edges.
    static SDL_Rect Place(int i) {
        // x is (i * 37) mod 672 minus 16, from -16 to 655, so some tiles cross the left edge or
        // start past 640; i = 1 gives (21, 37).
        return {(i * 37) % (FRAME_W + TILE) - TILE / 2, (i * 53) % (FRAME_H + TILE) - TILE / 2, 0,
                0};
    }
    void Ours() {
        for (int i = 0; i < PLACES; ++i) {
            const SDL_Rect place = Place(i);
            runs.Blend(frame->pixels, frame->pitch, frame->w, frame->h, place.x, place.y,
                       frame->clip_rect);
        }
        // DoNotOptimize with ClobberMemory makes the frame's writes count as used, so they cannot
        // be dropped.
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    void Sdl() {
        for (int i = 0; i < PLACES; ++i) {
            // place is not const because SDL_BlitSurface writes the clipped rectangle back into
            // it.
            SDL_Rect place = Place(i);
            SDL_BlitSurface(tile, nullptr, frame, &place);
        }
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
};

void PixelRunsBlend(benchmark::State& state) {
    Scene scene;
    if (!scene.Usable()) {
        state.SkipWithError("no surfaces");
        return;
    }
    for (auto _ : state) {
        scene.Ours();
    }
    state.SetItemsProcessed(state.iterations() * PLACES);
}
BENCHMARK(PixelRunsBlend)->Unit(benchmark::kMicrosecond);

void SdlBlitTile(benchmark::State& state) {
    Scene scene;
    if (!scene.Usable()) {
        state.SkipWithError("no surfaces");
        return;
    }
    for (auto _ : state) {
        scene.Sdl();
    }
    state.SetItemsProcessed(state.iterations() * PLACES);
}
BENCHMARK(SdlBlitTile)->Unit(benchmark::kMicrosecond);

void PixelRunsAgainstSdlBlit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Scene scene;
    if (!scene.Usable()) {
        state.SkipWithError("no surfaces");
        return;
    }
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Ours();
        const auto middle = Clock::now();
        scene.Sdl();
        const auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
    }
    // Ours at 30 µs against SDL's 60 µs, summed over the run, gives 0.5; with no SDL time measured
    // the counter is 0.
    state.counters["ours_per_sdl"] =
        theirs.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(theirs.count())
                           : 0.0;
}
BENCHMARK(PixelRunsAgainstSdlBlit)->Unit(benchmark::kMicrosecond);

} // namespace
