#include "game/LevelProof.h"

#include "game/Level.h"

#include <map>
#include <utility>

namespace TM {

namespace {

// Row-major order, as a person reads a level.
struct RowMajor {
    bool operator()(const Point& a, const Point& b) const {
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    }
};

} // namespace

Replay LevelProof::FromPlayerBlocks(const Level& level) {
    // Every cell of a block names the block's top-left pattern cell as its
    // origin: one placement per block.
    std::map<Point, std::pair<std::int32_t, std::uint32_t>, RowMajor> blocks;
    for (std::int32_t y = 0; y < level.Height; ++y) {
        for (std::int32_t x = 0; x < level.Width; ++x) {
            const Tile& tile = level.GetTile(x, y);
            if (tile.PlayerPlaced != 0 && tile.TileType != TILE_EMPTY) {
                blocks.emplace(tile.BlockOrigin,
                               std::pair{std::int32_t(tile.BlockKind), tile.BlockVariant});
            }
        }
    }
    Replay proof;
    for (const auto& [cell, block] : blocks) {
        proof.Actions.push_back(ReplayAction::Place(0, block.first, block.second, cell.X, cell.Y));
    }
    proof.Actions.push_back(ReplayAction::Go(0));
    return proof;
}

std::string LevelProof::ProofPath(const std::string& levelPath) {
    constexpr std::string_view prefix = "data/level";
    constexpr std::string_view suffix = ".dat";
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
