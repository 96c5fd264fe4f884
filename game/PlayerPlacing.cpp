/*
 * Applies the placing rules to a level and an allowance owned by the caller. Place looks the block
 * up and tints a copy. PlaceDef checks the fit, then the allowance, then places the block, credits
 * every block the placement removed and debits the new one. Take is PlaceDef with the catalogue's
 * empty block.
 */
#include "game/PlayerPlacing.h"

#include "game/Level.h"

#include <algorithm>

namespace TM {

PlayerPlacing::Result PlayerPlacing::Place(Level& level, Allowance& allowance, Point cell,
                                           std::int32_t kind, std::uint32_t variant,
                                           std::uint32_t colour) {
    const BlockDef* found = BlockCatalogue::Standard().Find(kind, variant);
    if (found == nullptr) {
        return Result::DoesNotFit;
    }
    // A copy, so the tint never touches the catalogue's entry.
    BlockDef def = *found;
    def.Color = colour;
    return PlaceDef(level, allowance, cell, def, variant);
}

PlayerPlacing::Result PlayerPlacing::PlaceDef(Level& level, Allowance& allowance, Point cell,
                                              const BlockDef& def, std::uint32_t variant) {
    const std::int32_t kind = def.Kind;
    if (!level.CanPlaceBlock(cell.X, cell.Y, def, true)) {
        return Result::DoesNotFit;
    }
    // Checked before anything is given back, so with no block of a kind left, even replacing a
    // block of that same kind reports NoneLeft. The empty kind needs no allowance.
    if (kind != BlockEmpty && allowance[kind] == 0) {
        return Result::NoneLeft;
    }
    std::map<Point, std::uint32_t> removed;
    // The level fills removed with the kind of each block the placement cleared, keyed by origin.
    level.PlaceBlock(cell.X, cell.Y, def, variant, true, removed);
    GiveBack(allowance, removed);
    if (kind != BlockEmpty) {
        allowance[kind] -= 1;
    }
    return Result::Placed;
}

bool PlayerPlacing::Take(Level& level, Allowance& allowance, Point cell) {
    const BlockDef* empty = BlockCatalogue::Standard().Find(BlockEmpty, 0);
    return empty != nullptr && PlaceDef(level, allowance, cell, *empty, 0) == Result::Placed;
}

std::uint32_t PlayerPlacing::Placed(const Level& level, const Allowance& allowance) {
    std::uint64_t given = 0;
    std::uint64_t left = 0;
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        given += level.BlockAllowance[kind];
        left += allowance[kind];
    }
    // Summed in 64 bits. When more is left than the level gave, the answer is 0, and the result is
    // capped at UINT32_MAX.
    return given > left ? std::uint32_t(std::min<std::uint64_t>(given - left, UINT32_MAX)) : 0;
}

void PlayerPlacing::GiveBack(Allowance& allowance, const std::map<Point, std::uint32_t>& removed) {
    for (const auto& [origin, kind] : removed) {
        // Removed kinds outside the table are skipped instead of being used as an index.
        if (kind < std::uint32_t(BLOCK_KIND_COUNT)) {
            allowance[kind] += 1;
        }
    }
}

} // namespace TM
