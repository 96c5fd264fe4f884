// Positions the solver tries per second, on a shipped level whose proof
// needs a few thousand of them (level 9: no set of two blocks solves it).

#include "tools/levelc/LevelSource.h"
#include "tools/solve/LevelSolver.h"
#include "tools/solve/ShippedUnitBounds.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_SolverPositionsPerSecond(benchmark::State& state) {
    std::string bytes;
    if (!TM::Content::ReadTextFile(TINMARCH_LEVELS_DIR "/level9.dat", bytes)) {
        state.SkipWithError("level9.dat not found");
        return;
    }
    TM::Solve::ShippedUnitBounds assets;
    TM::Level level;
    level.SetAssets(&assets);
    level.Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    level.StoreUnitStarts();
    TM::Solve::SolveLimits limits;
    limits.MaxBlocks = 2;
    std::uint64_t positions = 0;
    for (auto _ : state) {
        const TM::Solve::SolveResult r = TM::Solve::LevelSolver(level).Solve(limits);
        positions += r.Positions;
        benchmark::DoNotOptimize(r.ProvenNoneBelow);
    }
    state.counters["positions_per_second"] =
        benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverPositionsPerSecond)->Unit(benchmark::kMillisecond);

} // namespace
