/*
 * Builds the fixed table of block shapes, keyed by kind with one definition per variant, and maps
 * kind numbers and tile types to their text and image-section names. The constructor fills each
 * kind's variants from pattern cells, and Standard hands out the one instance it builds on first
 * call. Find and VariantCount check bounds, so numbers out of range give null or 0.
 */
#include "game/BlockCatalogue.h"

#include <initializer_list>

namespace TM {

namespace {

struct PatternCell {
    int Dx;
    int Dy;
    std::uint32_t TileType;
};

// Each cell sets only the tile type at offset (Dx, Dy), so a slot no cell names keeps type 0 and
// is not part of the shape; for example {0, 1, 6} writes Pattern[1], since 0 * 2 + 1 = 1.
BlockDef MakeDef(std::int32_t kind, std::initializer_list<PatternCell> cells) {
    BlockDef def;
    def.Kind = kind;
    for (const PatternCell& c : cells) {
        def.Cell(c.Dx, c.Dy).TileType = c.TileType;
    }
    return def;
}

// Indexed by kind number, so its order must match BlockKind for BlockKindName and
// BlockKindFromName to agree.
constexpr const char* KIND_NAMES[BLOCK_KIND_COUNT] = {
    "empty", "single", "long", "ramp", "longramp", "roll", "bridge", "stairs", "rollsingle",
};

// Indexed by tile type, so the numbers in the constructor's patterns pick entries here; types 0
// and 1 have no section.
constexpr const char* SECTION_NAMES[TILE_TYPE_COUNT] = {
    nullptr,
    nullptr,
    "Tile.Block",
    "Tile.BlockL",
    "Tile.BlockR",
    "Tile.BlockT",
    "Tile.BlockB",
    "Tile.Block.Diagonal.TRBLU",
    "Tile.Block.Diagonal.TLBRU",
    "Tile.Block.Diagonal.TLBRD",
    "Tile.Block.Diagonal.TRBLD",
    "Tile.Block.DiagonalSlow.TRBLU.1",
    "Tile.Block.DiagonalSlow.TRBLU.2",
    "Tile.Block.DiagonalSlow.TRBLD.1",
    "Tile.Block.DiagonalSlow.TRBLD.2",
    "Tile.Block.DiagonalSlow.TLBRU.1",
    "Tile.Block.DiagonalSlow.TLBRU.2",
    "Tile.Block.DiagonalSlow.TLBRD.1",
    "Tile.Block.DiagonalSlow.TLBRD.2",
    "Tile.Block.Roll.T",
    "Tile.Block.Roll.B",
    "Tile.Bridge.L",
    "Tile.Bridge.R",
    "Tile.Stairs.R",
    "Tile.Stairs.L",
    "Tile.Block.Roll",
};

} // namespace

BlockCatalogue::BlockCatalogue() {
    kinds_[BlockEmpty] = {MakeDef(BlockEmpty, {{0, 0, 1}})};
    kinds_[BlockSingle] = {MakeDef(BlockSingle, {{0, 0, 2}})};
    // Tile type 3 at (0, 0) and type 4 at (1, 0) draw this variant as Tile.BlockL, then
    // Tile.BlockR one column to the right.
    kinds_[BlockLong] = {
        MakeDef(BlockLong, {{0, 0, 3}, {1, 0, 4}}),
        MakeDef(BlockLong, {{0, 0, 5}, {0, 1, 6}}),
    };
    kinds_[BlockDiagonal] = {
        MakeDef(BlockDiagonal, {{0, 0, 7}}),
        MakeDef(BlockDiagonal, {{0, 0, 10}}),
        MakeDef(BlockDiagonal, {{0, 0, 9}}),
        MakeDef(BlockDiagonal, {{0, 0, 8}}),
    };
    kinds_[BlockLongDiagonal] = {
        MakeDef(BlockLongDiagonal, {{0, 0, 11}, {1, 0, 12}}),
        MakeDef(BlockLongDiagonal, {{0, 0, 15}, {1, 0, 16}}),
        MakeDef(BlockLongDiagonal, {{0, 0, 13}, {1, 0, 14}}),
        MakeDef(BlockLongDiagonal, {{0, 0, 17}, {1, 0, 18}}),
    };
    kinds_[BlockRoll] = {MakeDef(BlockRoll, {{0, 0, 19}, {0, 1, 20}})};
    kinds_[BlockBridge] = {MakeDef(BlockBridge, {{0, 0, 21}, {1, 0, 22}})};
    kinds_[BlockStairs] = {
        MakeDef(BlockStairs, {{0, 0, 23}}),
        MakeDef(BlockStairs, {{0, 0, 24}}),
    };
    kinds_[BlockRollSingle] = {MakeDef(BlockRollSingle, {{0, 0, 25}})};
}

const BlockCatalogue& BlockCatalogue::Standard() {
    // Initialised on the first call, then shared for the life of the process.
    static const BlockCatalogue catalogue;
    return catalogue;
}

const BlockDef* BlockCatalogue::Find(std::int64_t kind, std::int64_t variant) const {
    auto it = kinds_.find(static_cast<std::int32_t>(kind));
    // The kind is range-checked as well as looked up because the lookup key is cast to 32 bits:
    // 2^32 + 2 truncates to key 2 but fails kind < BLOCK_KIND_COUNT, so it gives null.
    if (kind < 0 || kind >= BLOCK_KIND_COUNT || it == kinds_.end() || variant < 0 ||
        std::size_t(variant) >= it->second.size()) {
        return nullptr;
    }
    return &it->second[std::size_t(variant)];
}

std::size_t BlockCatalogue::VariantCount(std::int64_t kind) const {
    if (kind < 0 || kind >= BLOCK_KIND_COUNT) {
        return 0;
    }
    auto it = kinds_.find(static_cast<std::int32_t>(kind));
    return it == kinds_.end() ? 0 : it->second.size();
}

const char* BlockKindName(std::int64_t kind) {
    return kind >= 0 && kind < BLOCK_KIND_COUNT ? KIND_NAMES[kind] : nullptr;
}

std::int32_t BlockKindFromName(std::string_view name) {
    // A linear scan over the nine names with exact comparison, so case matters.
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        if (name == KIND_NAMES[kind]) {
            return kind;
        }
    }
    return -1;
}

const char* TileSectionName(std::uint32_t tileType) {
    // The type is unsigned, so only the upper bound needs a check.
    return tileType < TILE_TYPE_COUNT ? SECTION_NAMES[tileType] : nullptr;
}

} // namespace TM
