// tinmarch_solve: grades levels by the fewest blocks that solve them.
//   tinmarch_solve [--positions N] [--seconds S] [--blocks N] [--threads N] [--first] [--print]
//                  [--play] LEVEL...
// LEVEL is a level file (.dat) or a level source (.lvl). Per level one line:
// solved or not, the fewest blocks, the number of different sets of that
// many blocks that solve it, the positions tried and the time. --positions,
// --seconds and --blocks (the most blocks tried) bound the search of each
// level; --first stops at the first solution instead of counting them all;
// --print adds one solution in the solution-file form. --play plays each
// level's solution file (LEVEL with the extension .sol) instead of
// searching, and tells whether it wins. The search runs on every core, or
// on --threads threads.
// Exits with 1 when a level or its solution cannot be read, else 0.

#include "game/ReplayFile.h"
#include "tools/levelc/LevelSource.h"
#include "tools/solve/LevelSolver.h"
#include "tools/solve/ShippedUnitBounds.h"
#include "util/ByteBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using TM::Solve::SolveResult;

bool LoadLevel(const std::string& path, TM::Level& level, TM::IGameAssets& assets) {
    std::string text;
    if (!TM::Content::ReadTextFile(path, text)) {
        std::fprintf(stderr, "tinmarch_solve: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (std::filesystem::path(path).extension() == ".lvl") {
        std::string error;
        if (!TM::Content::CompileLevelText(text, bytes, error)) {
            std::fprintf(stderr, "tinmarch_solve: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
    }
    level.SetAssets(&assets);
    level.Load(bytes.data(), bytes.size());
    level.StoreUnitStarts();
    return true;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

int Usage() {
    std::fprintf(stderr, "usage: tinmarch_solve [--positions N] [--seconds S] [--blocks N] "
                         "[--threads N] [--first] [--print] [--play] LEVEL...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    TM::Solve::SolveLimits limits;
    limits.Threads = int(std::max(1u, std::thread::hardware_concurrency()));
    bool print = false;
    bool play = false;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double n = 0.0;
        if ((arg == "--positions" || arg == "--seconds" || arg == "--blocks" ||
             arg == "--threads") &&
            i + 1 < argc && ParseNumber(argv[i + 1], n)) {
            if (arg == "--threads") {
                limits.Threads = int(std::clamp(n, 1.0, 64.0));
            } else if (arg == "--positions") {
                limits.MaxPositions = std::uint64_t(n);
            } else if (arg == "--blocks") {
                limits.MaxBlocks = int(std::min(n, 1000.0));
            } else {
                limits.MaxSeconds = n;
            }
            ++i;
        } else if (arg == "--first") {
            limits.CountAll = false;
        } else if (arg == "--print") {
            print = true;
        } else if (arg == "--play") {
            play = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            levels.push_back(arg);
        }
    }
    if (levels.empty()) {
        return Usage();
    }
    int status = 0;
    for (const std::string& path : levels) {
        TM::Solve::ShippedUnitBounds assets;
        TM::Level level;
        if (!LoadLevel(path, level, assets)) {
            status = 1;
            continue;
        }
        const std::string name = std::filesystem::path(path).filename().string();
        if (play) {
            std::string why;
            TM::Replay replay;
            std::vector<TM::Solve::Placement> solution;
            const std::string sol = std::filesystem::path(path).replace_extension(".sol").string();
            if (!TM::ReplayFile::Load(sol, replay, why) ||
                !TM::Solve::Placements(replay, solution, why) ||
                !TM::Solve::PlaceAsPlayer(level, solution, why)) {
                std::printf("%s: the solution cannot be placed: %s\n", name.c_str(), why.c_str());
                status = 1;
            } else {
                std::printf("%s: the solution of %zu blocks %s\n", name.c_str(), solution.size(),
                            TM::Solve::LevelSolver::Wins(level) ? "wins" : "does not win");
            }
            continue;
        }
        const SolveResult r = TM::Solve::LevelSolver(level).Solve(limits);
        const unsigned long long positions = r.Positions;
        switch (r.State) {
        case SolveResult::Status::Solved:
            std::printf("%s: solved, fewest blocks %d, minimal solutions %llu%s, positions %llu, "
                        "%.2f s\n",
                        name.c_str(), r.FewestBlocks, (unsigned long long)r.MinimalSolutions,
                        r.CountComplete ? "" : " or more", positions, r.Seconds);
            break;
        case SolveResult::Status::Unsolvable:
            std::printf("%s: not solvable, positions %llu, %.2f s\n", name.c_str(), positions,
                        r.Seconds);
            break;
        case SolveResult::Status::Stopped:
            std::printf("%s: stopped at the bound, no solution with fewer than %d blocks, "
                        "positions %llu, %.2f s\n",
                        name.c_str(), r.ProvenNoneBelow, positions, r.Seconds);
            break;
        }
        if (print) {
            for (const TM::Solve::Placement& p : r.Example) {
                std::printf("  %s\n", TM::Solve::PlacementLine(p).c_str());
            }
        }
    }
    return status;
}
