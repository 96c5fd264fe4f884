/*
 * Keeps a flat per-cell table of a non-wrapping level's blocks and answers one-pixel-wide column
 * collision queries by handing the blocks found there to Level::BlockStops. The constructor reads
 * every cell once. It also records, for each origin cell, the other cells whose block starts
 * there, so Refresh can re-read those cells when an origin tile changes. Collide maps pixels to
 * cells and clips the rows to the grid. It judges a single block directly and several distinct
 * origins in ascending origin order, using a mutable scratch list.
 */
#include "tools/solve/WalkGrid.h"

#include <algorithm>

namespace TM::Solve {

namespace {

// Truncating division, so pixels 0 to CELL_SIZE - 1 fall in cell 0 and pixel CELL_SIZE starts cell
// 1.
std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

} // namespace

WalkGrid::WalkGrid(const Level& level)
    : width_(level.Width), height_(level.Height),
      usable_(!level.WrapX && !level.WrapY && level.Width > 0 && level.Height > 0) {
    // The tables stay empty here, so callers check Usable before Collide or Refresh, which index
    // them.
    if (!usable_) {
        return;
    }
    // The product is taken in 64 bits, then narrowed to the cell count.
    const auto count = std::uint32_t(std::int64_t(width_) * height_);
    cells_.resize(count);
    dependents_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Read(level, i);
        const Cell& c = cells_[i];
        // Origins outside the grid get no dependent entry, so Refresh of such a cell re-reads only
        // the cell itself.
        if (c.Block && c.Origin.X >= 0 && c.Origin.X < width_ && c.Origin.Y >= 0 &&
            c.Origin.Y < height_) {
            const auto origin = std::uint32_t(c.Origin.Y * width_ + c.Origin.X);
            // A cell that is its own origin is skipped, since Refresh already re-reads each listed
            // cell.
            if (origin != i) {
                dependents_[origin].push_back(i);
            }
        }
    }
}

void WalkGrid::Read(const Level& level, std::uint32_t i) {
    const auto x = std::int32_t(i % std::uint32_t(width_));
    const auto y = std::int32_t(i / std::uint32_t(width_));
    const Tile& tile = level.TileLayer2D<Tile>::GetTile(x, y);
    Cell c;
    // Empty tiles and tiles of BlockKind 0 leave the default Cell: no block, kind and variant 0.
    c.Block = !tile.IsEmpty() && tile.BlockKind != 0;
    if (c.Block) {
        c.Origin = tile.BlockOrigin;
        // Kind, variant and water come from the origin's tile, not this one, which is why a change
        // at an origin must re-read its dependents.
        const Tile& judged = level.TileLayer2D<Tile>::GetTile(c.Origin.X, c.Origin.Y);
        c.Kind = judged.BlockKind;
        c.Variant = judged.BlockVariant;
        c.Water = judged.Color == WATER_COLOR;
    }
    cells_[i] = c;
}

void WalkGrid::Refresh(const Level& level, const std::vector<std::uint32_t>& cells) {
    for (std::uint32_t i : cells) {
        Read(level, i);
        // dependents_ is left as the constructor built it; Refresh only re-reads cell contents.
        for (std::uint32_t d : dependents_[i]) {
            Read(level, d);
        }
    }
}

bool WalkGrid::Collide(std::int32_t x, std::int32_t top, std::int32_t bottom,
                       std::uint32_t moveFlags, bool& water) const {
    water = false;
    const std::int64_t column = CellOf(x);
    if (column < 0 || column >= width_) {
        return false;
    }
    // Rows run from top's cell through the cell of bottom - 1, because bottom is exclusive: top =
    // 0 and bottom = CELL_SIZE cover row 0 alone. If bottom <= top, lastRow < firstRow and nothing
    // collides.
    const std::int64_t firstRow = std::max<std::int64_t>(CellOf(top), 0);
    const std::int64_t lastRow =
        std::min<std::int64_t>(CellOf(std::int64_t(bottom) - 1), height_ - 1);
    // Mostly a column finds one block or none: judged at once. Else the
    // blocks are judged in the order of their origins, each once.
    const Cell* one = nullptr;
    bool more = false;
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const Cell& c = cells_[std::size_t(row * width_ + column)];
        if (!c.Block) {
            continue;
        }
        // A second block with a different origin sends the query to the sorted path; repeats of
        // the same origin keep the fast path.
        if (one && !(one->Origin == c.Origin)) {
            more = true;
            break;
        }
        one = &c;
    }
    if (!one) {
        return false;
    }
    if (!more) {
        return Level::BlockStops(one->Kind, one->Variant, one->Origin, one->Water, x, bottom,
                                 moveFlags, water);
    }
    std::vector<const Cell*>& found = found_;
    found.clear();
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const Cell& c = cells_[std::size_t(row * width_ + column)];
        if (!c.Block) {
            continue;
        }
        auto at = found.begin();
        // Insertion by origin keeps the list sorted and drops later cells sharing an origin
        // already listed, so each block is judged once.
        while (at != found.end() && (*at)->Origin < c.Origin) {
            ++at;
        }
        if (at == found.end() || !((*at)->Origin == c.Origin)) {
            found.insert(at, &c);
        }
    }
    // The first block that stops ends the search, and water keeps the value that BlockStops set
    // for it.
    for (const Cell* c : found) {
        if (Level::BlockStops(c->Kind, c->Variant, c->Origin, c->Water, x, bottom, moveFlags,
                              water)) {
            return true;
        }
    }
    // Blocks that did not stop may still have set water, so it is cleared before reporting no
    // collision.
    water = false;
    return false;
}

} // namespace TM::Solve
