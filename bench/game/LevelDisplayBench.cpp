// One frame of the level display into the recording renderer: the editor's
// default 20 x 15 level and a 500 x 500 one, every cell a tinted block.
// LevelDisplayBigAgainstSmall draws both in every iteration and reports the
// ratio of the big level's time to the small one's as "big_per_small": a
// frame should cost what is visible, so it stays near 1.

#include "game/Level.h"
#include "tests/testkit/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<TM::Level> FilledLevel(std::int32_t width, std::int32_t height) {
    auto level = std::make_unique<TM::Level>();
    level->Init(width, height);
    TM::Tile block = TM::EmptyTile();
    block.TileType = 2;
    block.Color = 0xFFA1A1FF;
    level->Fill(block);
    level->Dimmed = 1;
    return level;
}

void LevelDisplay(benchmark::State& state) {
    const auto side = std::int32_t(state.range(0));
    const auto height = state.range(1) ? std::int32_t(state.range(1)) : side;
    auto level = FilledLevel(side, height);
    Testkit::RecordingRenderer renderer;
    for (auto _ : state) {
        level->Display(renderer);
        renderer.ClearCalls();
    }
    state.SetItemsProcessed(state.iterations() * side * height);
}
BENCHMARK(LevelDisplay)->Args({20, 15})->Args({500, 500})->Unit(benchmark::kMicrosecond);

void LevelDisplayBigAgainstSmall(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto small = FilledLevel(20, 15);
    auto big = FilledLevel(500, 500);
    Testkit::RecordingRenderer renderer;
    Clock::duration smallTime{};
    Clock::duration bigTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        small->Display(renderer);
        renderer.ClearCalls();
        auto middle = Clock::now();
        big->Display(renderer);
        renderer.ClearCalls();
        auto end = Clock::now();
        smallTime += middle - start;
        bigTime += end - middle;
    }
    state.counters["big_per_small"] =
        smallTime.count() > 0
            ? static_cast<double>(bigTime.count()) / static_cast<double>(smallTime.count())
            : 0.0;
}
BENCHMARK(LevelDisplayBigAgainstSmall)->Unit(benchmark::kMicrosecond);

} // namespace
