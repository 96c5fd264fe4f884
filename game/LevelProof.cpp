/*
 * Maps a level file's path to its proof file and replays the proof through the replay runner.
 */
#include "game/LevelProof.h"

#include <string_view>

namespace TM {

std::string LevelProof::ProofPath(const std::string& levelPath) {
    constexpr std::string_view prefix = "data/level";
    constexpr std::string_view suffix = ".dat";
    // The length test demands a non-empty name: "data/level3.dat" gives "data/level3.sol", and
    // "data/level.dat" gives an empty path.
    if (levelPath.size() <= prefix.size() + suffix.size() || !levelPath.starts_with(prefix) ||
        !levelPath.ends_with(suffix)) {
        return {};
    }
    return levelPath.substr(0, levelPath.size() - suffix.size()) + ".sol";
}

ReplayRunner::Result LevelProof::Check(const NRV::IO::ByteBuffer& levelBytes, IGameAssets* assets,
                                       const Replay& proof) {
    return ReplayRunner::Run(levelBytes, assets, proof);
}

} // namespace TM
