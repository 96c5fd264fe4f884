// Replays: verifying each campaign solution headless (read the solution,
// load the level, play it to the end), one benchmark per level, aimed at
// no more than 5 ms each; and reading replays of growing length, which
// must take time in proportion to their length (reported as the
// complexity fit, O(N) expected; the longest stays under the reader's size
// limit).

#include "game/Level.h"
#include "game/ReplayFile.h"
#include "game/ReplayRunner.h"
#include "util/FileOps.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

const std::filesystem::path LEVELS = TINMARCH_LEVELS_DIR;

// Unit bounds as the game's value lists give them (data/gfx/sections.tsv).
class ShippedAssets : public TM::IGameAssets {
public:
    void PlaySound(const std::string&) override {}
    std::string ParameterList(const std::string& list, const std::string& key) override {
        static const std::map<std::string, std::map<std::string, std::string>> values = {
            {"Unit.TinSoldier.Red", Bounds(-14, -56, 28, 56)},
            {"Unit.TinSoldier.Blue", Bounds(-14, -56, 28, 56)},
            {"Unit.Exit.Red", Bounds(-8, -36, 16, 36)},
            {"Unit.Exit.Blue", Bounds(-8, -36, 16, 36)},
            {"Unit.StartSoldier.Red", Bounds(-32, -112, 64, 112)},
            {"Unit.StartSoldier.Blue", Bounds(-32, -112, 64, 112)},
            {"Unit.Splash", Bounds(-32, -64, 64, 64)},
        };
        auto it = values.find(list);
        if (it == values.end()) {
            return {};
        }
        auto value = it->second.find(key);
        return value == it->second.end() ? std::string() : value->second;
    }
    TM::AnimationPosition AnimationStart(const std::string&) override { return {}; }
    void AdvanceAnimation(TM::AnimationPosition&, float) override {}

private:
    static std::map<std::string, std::string> Bounds(int l, int t, int w, int h) {
        return {{"Bounds.L", std::to_string(l)},
                {"Bounds.T", std::to_string(t)},
                {"Bounds.W", std::to_string(w)},
                {"Bounds.H", std::to_string(h)}};
    }
};

void VerifySolution(benchmark::State& state, int number) {
    const std::string name = "level" + std::to_string(number);
    const std::string solution = (LEVELS / (name + ".sol")).string();
    const NRV::IO::ByteBuffer level =
        NRV::IO::LoadFileToBuffer((LEVELS / (name + ".dat")).string());
    ShippedAssets assets;
    std::uint32_t steps = 0;
    for (auto _ : state) {
        TM::Replay replay;
        std::string error;
        if (!TM::ReplayFile::Load(solution, replay, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const TM::ReplayRunner::Result result = TM::ReplayRunner::Run(level, &assets, replay);
        if (result.What != TM::ReplayRunner::Outcome::Solved) {
            state.SkipWithError(TM::ReplayRunner::Describe(result).c_str());
            return;
        }
        steps = result.Steps;
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = steps;
}

// Every campaign solution there is, registered before the run.
const bool REGISTERED = [] {
    for (int n = 1; std::filesystem::exists(LEVELS / ("level" + std::to_string(n) + ".sol")); ++n) {
        benchmark::RegisterBenchmark(("VerifySolution/level" + std::to_string(n)).c_str(),
                                     VerifySolution, n)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

void ReadReplay(benchmark::State& state) {
    TM::Replay replay;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const auto step = std::uint32_t(i);
        replay.Actions.push_back(i % 2 == 0 ? TM::ReplayAction::Place(step, 1, 0, 11, 12)
                                            : TM::ReplayAction::Take(step, 11, 12));
    }
    const std::string text = TM::ReplayFile::Write(replay);
    for (auto _ : state) {
        TM::Replay read;
        std::string error;
        benchmark::DoNotOptimize(TM::ReplayFile::Parse(text, "bench", read, error));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ReadReplay)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

} // namespace
