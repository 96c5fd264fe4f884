// The level's logic step on a large, busy level: 200 x 100 cells in ten
// lanes, each a floor with ramps and stairs walled in at both ends, and
// 1,000 soldiers walking back and forth on them.

#include "game/Level.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

constexpr std::int32_t WIDTH = 200;
constexpr std::int32_t HEIGHT = 100;
constexpr std::int32_t LANES = 10;
constexpr std::int32_t SOLDIERS = 1000;

// Soldiers 20 x 20 pixels standing on their feet; nothing else.
class BenchAssets : public TM::IGameAssets {
public:
    void PlaySound(const std::string&) override {}
    // Only the four bounds keys have values (left -20, top -40, 40 wide, 40 high); every other key
    // reads as empty.
    std::string ParameterList(const std::string&, const std::string& key) override {
        static const std::map<std::string, std::string> values = {
            {"Bounds.L", "-20"}, {"Bounds.T", "-40"}, {"Bounds.W", "40"}, {"Bounds.H", "40"}};
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    TM::AnimationPosition AnimationStart(const std::string&) override { return {}; }
    // Animation only accumulates time; no frames are looked up.
    void AdvanceAnimation(TM::AnimationPosition& position, float milliseconds) override {
        position.Time += milliseconds;
    }
};

void Place(TM::Level& level, std::int32_t x, std::int32_t y, std::int32_t kind,
           std::uint32_t variant) {
    // Blocks the placement removes are collected here and dropped.
    std::map<TM::Point, std::uint32_t> removed;
    level.PlaceBlock(x, y, *TM::BlockCatalogue::Standard().Find(kind, variant), variant, false,
                     removed);
}

void BuildBusyLevel(TM::Level& level, TM::IGameAssets* assets) {
    level.SetAssets(assets);
    level.SetDefaultTile(TM::EmptyTile());
    level.Init(WIDTH, HEIGHT);
    // 10 rows per lane: lane 0's floor is row 9, lane 9's is row 99, the bottom row.
    const std::int32_t laneHeight = HEIGHT / LANES;
    for (std::int32_t lane = 0; lane < LANES; ++lane) {
        std::int32_t floor = lane * laneHeight + laneHeight - 1;
        for (std::int32_t x = 0; x < WIDTH; ++x) {
            Place(level, x, floor, TM::BlockSingle, 0);
        }
        // Walls three cells high at columns 0 and 199, directly above the floor.
        for (std::int32_t y = floor - 3; y < floor; ++y) {
            Place(level, 0, y, TM::BlockSingle, 0);
            Place(level, WIDTH - 1, y, TM::BlockSingle, 0);
        }
        // Obstacles at x = 20, 60, 100 and 140: a diagonal, a single block and a diagonal of
        // variant 3 side by side, and stairs 20 cells further on, variant 0 at 40 and 120, variant
        // 1 at 80 and 160.
        for (std::int32_t x = 20; x < WIDTH - 20; x += 40) {
            Place(level, x, floor - 1, TM::BlockDiagonal, 0);
            Place(level, x + 1, floor - 1, TM::BlockSingle, 0);
            Place(level, x + 2, floor - 1, TM::BlockDiagonal, 3);
            Place(level, x + 20, floor - 1, TM::BlockStairs, x % 80 == 20 ? 0 : 1);
        }
    }
    // 100 soldiers per lane, alternating red and blue by the parity of i.
    const std::int32_t perLane = SOLDIERS / LANES;
    for (std::int32_t i = 0; i < SOLDIERS; ++i) {
        std::int32_t lane = i / perLane;
        std::int32_t slot = i % perLane;
        auto soldier =
            TM::CreateUnit(i % 2 ? TM::UnitTinSoldierRed : TM::UnitTinSoldierBlue, assets);
        // Slots spread along the lane at 32 units per cell: slot 0 at 48, slot 99 at 48 +
        // 99*196*32/100 = 6257; y is the floor row times 32.
        soldier->Position = TM::Point{48 + slot * (WIDTH - 4) * 32 / perLane,
                                      (lane * laneHeight + laneHeight - 1) * 32};
        // Every third soldier (i = 0, 3, 6, ...) starts facing left.
        soldier->FacingLeft = i % 3 == 0 ? 1 : 0;
        level.AddUnit(std::move(soldier));
    }
    level.StoreUnitStarts();
}

void BM_LevelUpdateOneStepWithThousandSoldiers(benchmark::State& state) {
    BenchAssets assets;
    TM::Level level;
    BuildBusyLevel(level, &assets);
    for (auto _ : state) {
        level.Update(TM::Level::STEP_SECONDS);
    }
    // Checked once after the loop; any change in the unit count marks the run as failed.
    if (level.Units().size() != std::size_t(SOLDIERS)) {
        state.SkipWithError("soldiers were lost");
    }
    // kIsRate divides by elapsed time, giving steps per second and, scaled by 1,000, soldier steps
    // per second.
    state.counters["steps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["soldier_steps"] = benchmark::Counter(
        double(state.iterations()) * double(SOLDIERS), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelUpdateOneStepWithThousandSoldiers)->Unit(benchmark::kMicrosecond);

} // namespace
