#pragma once

// The block shapes the player and the editor can place, by kind and variant
// (variant = rotation or mirror image of the kind's shape), and the image
// section that draws each tile type.
//
// The catalogue is a fixed table shared read-only by every level and by the
// game states; BlockCatalogue::Standard() builds it on first use and keeps it
// for the life of the process. Pattern tiles are untinted and carry no block
// data: placing a block copies them and fills the block fields in.

#include "game/Tile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace TM {

enum BlockKind : std::int32_t {
    BlockEmpty = 0,
    BlockSingle = 1,
    BlockLong = 2,
    BlockDiagonal = 3,
    BlockLongDiagonal = 4,
    BlockRoll = 5,
    BlockBridge = 6,
    BlockStairs = 7,
    BlockRollSingle = 8,
};

// Kinds run from 0 to BLOCK_KIND_COUNT - 1.
inline constexpr std::int32_t BLOCK_KIND_COUNT = 9;

// One block shape: up to 2 x 2 pattern tiles, indexed by column offset dx and
// row offset dy at dx * 2 + dy. A pattern tile of type 0 is not part of the
// shape.
struct BlockDef {
    std::int32_t Kind = BlockEmpty;
    std::array<Tile, 4> Pattern{};
    std::uint32_t Color = UNTINTED_COLOR;

    const Tile& Cell(int dx, int dy) const { return Pattern[dx * 2 + dy]; }
    Tile& Cell(int dx, int dy) { return Pattern[dx * 2 + dy]; }
};

class BlockCatalogue {
public:
    static const BlockCatalogue& Standard();

    // The definition of that kind and variant, or null when there is none.
    const BlockDef* Find(std::int64_t kind, std::int64_t variant) const;
    // 0 for a kind the catalogue does not hold.
    std::size_t VariantCount(std::int64_t kind) const;
    const std::map<std::int32_t, std::vector<BlockDef>>& Kinds() const { return kinds_; }

private:
    BlockCatalogue();

    std::map<std::int32_t, std::vector<BlockDef>> kinds_;
};

// A kind's name in the text files people write and read (level sources,
// solutions, replays): "empty" for kind 0, then single long ramp longramp
// roll bridge stairs rollsingle for kinds 1 to 8; null for any other number.
const char* BlockKindName(std::int64_t kind);
// The kind a name stands for, or -1.
std::int32_t BlockKindFromName(std::string_view name);

// The name of the image section that draws a tile type; null for types 0
// and 1 (never drawn from a section) and for types past the table.
const char* TileSectionName(std::uint32_t tileType);

} // namespace TM
