#pragma once

// One cell of a level grid. TileType only decides how the cell is drawn; the
// block fields say which placed block the cell belongs to, and every cell of
// a block names the same origin (its top-left cell), kind and variant.

#include "game/Geometry.h"

#include <cstdint>

namespace TM {

// Colour of a cell that carries no tint of its own.
inline constexpr std::uint32_t UNTINTED_COLOR = 0xFFFF00FF;
// Single and long blocks whose origin cell has this colour are water.
inline constexpr std::uint32_t WATER_COLOR = 0xFF0000FF;

// Tile types that are not drawn from a section.
inline constexpr std::uint32_t TILE_NEVER_WRITTEN = 0;
inline constexpr std::uint32_t TILE_EMPTY = 1;
// Tile types run from 0 to TILE_TYPE_COUNT - 1.
inline constexpr std::uint32_t TILE_TYPE_COUNT = 26;

struct Tile {
    std::uint32_t TileType = TILE_NEVER_WRITTEN;
    std::uint32_t Color = UNTINTED_COLOR;
    Point BlockOrigin;
    std::uint32_t BlockKind = 0;
    std::uint32_t BlockVariant = 0;
    std::uint8_t PlayerPlaced = 0;

    bool IsEmpty() const { return TileType == TILE_EMPTY; }
    friend bool operator==(const Tile&, const Tile&) = default;
};

// The tile of a cleared cell and of every cell of a new level.
inline Tile EmptyTile() {
    Tile tile;
    tile.TileType = TILE_EMPTY;
    return tile;
}

} // namespace TM
