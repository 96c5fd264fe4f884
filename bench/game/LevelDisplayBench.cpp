// One frame of the level display into the recording renderer: the editor's
// default 20 x 15 level and a 500 x 500 one, every cell a tinted block.

#include "game/Level.h"
#include "tests/testkit/RecordingRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void LevelDisplay(benchmark::State& state) {
    const auto side = std::int32_t(state.range(0));
    const auto height = state.range(1) ? std::int32_t(state.range(1)) : side;
    TM::Level level;
    level.Init(side, height);
    TM::Tile block = TM::EmptyTile();
    block.TileType = 2;
    block.Color = 0xFFA1A1FF;
    level.Fill(block);
    level.Dimmed = 1;
    Testkit::RecordingRenderer renderer;
    for (auto _ : state) {
        level.Display(renderer);
        renderer.ClearCalls();
    }
    state.SetItemsProcessed(state.iterations() * side * height);
}
BENCHMARK(LevelDisplay)->Args({20, 15})->Args({500, 500})->Unit(benchmark::kMicrosecond);

} // namespace
