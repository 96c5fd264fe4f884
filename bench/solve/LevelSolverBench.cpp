// Positions the solver tries per second, on a shipped level whose proof
// needs some twenty thousand of them (level 9: no set of three blocks
// solves it), on one thread and on two.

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
    limits.MaxBlocks = 3;
    limits.Threads = int(state.range(0));
    std::uint64_t positions = 0;
    for (auto _ : state) {
        const TM::Solve::SolveResult r = TM::Solve::LevelSolver(level).Solve(limits);
        positions += r.Positions;
        benchmark::DoNotOptimize(r.ProvenNoneBelow);
    }
    state.counters["positions_per_second"] =
        benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverPositionsPerSecond)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
