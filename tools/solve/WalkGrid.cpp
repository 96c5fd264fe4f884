#include "tools/solve/WalkGrid.h"

#include <algorithm>

namespace TM::Solve {

namespace {

std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

} // namespace

WalkGrid::WalkGrid(const Level& level)
    : width_(level.Width), height_(level.Height),
      usable_(!level.WrapX && !level.WrapY && level.Width > 0 && level.Height > 0) {
    if (!usable_) {
        return;
    }
    const auto count = std::uint32_t(std::int64_t(width_) * height_);
    cells_.resize(count);
    dependents_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Read(level, i);
        const Cell& c = cells_[i];
        if (c.Block && c.Origin.X >= 0 && c.Origin.X < width_ && c.Origin.Y >= 0 &&
            c.Origin.Y < height_) {
            const auto origin = std::uint32_t(c.Origin.Y * width_ + c.Origin.X);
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
    c.Block = !tile.IsEmpty() && tile.BlockKind != 0;
    if (c.Block) {
        c.Origin = tile.BlockOrigin;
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
    const std::int64_t firstRow = std::max<std::int64_t>(CellOf(top), 0);
    const std::int64_t lastRow =
        std::min<std::int64_t>(CellOf(std::int64_t(bottom) - 1), height_ - 1);
    // The blocks found, in the order of their origins, each once. A
    // soldier's column spans two or three rows: a few places suffice.
    constexpr std::size_t FEW = 4;
    const Cell* few[FEW] = {};
    std::size_t count = 0;
    std::vector<const Cell*>& many = found_;
    many.clear();
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const Cell& c = cells_[std::size_t(row * width_ + column)];
        if (!c.Block) {
            continue;
        }
        if (count < FEW) {
            std::size_t at = 0;
            while (at < count && few[at]->Origin < c.Origin) {
                ++at;
            }
            if (at < count && few[at]->Origin == c.Origin) {
                continue;
            }
            for (std::size_t k = count; k > at; --k) {
                few[k] = few[k - 1];
            }
            few[at] = &c;
            ++count;
            continue;
        }
        if (many.empty()) {
            many.assign(few, few + count);
        }
        auto at = many.begin();
        while (at != many.end() && (*at)->Origin < c.Origin) {
            ++at;
        }
        if (at == many.end() || !((*at)->Origin == c.Origin)) {
            many.insert(at, &c);
        }
    }
    const Cell* const* begin = many.empty() ? few : many.data();
    const Cell* const* end = many.empty() ? few + count : many.data() + many.size();
    for (const Cell* const* f = begin; f != end; ++f) {
        const Cell& c = **f;
        const std::int64_t blockTop = std::int64_t(Level::CELL_SIZE) * c.Origin.Y;
        const std::int64_t left = std::int64_t(x) - std::int64_t(Level::CELL_SIZE) * c.Origin.X;
        const std::int64_t b = bottom;
        bool hit = false;
        switch (c.Kind) {
        case BlockSingle:
        case BlockLong:
            water = c.Water;
            hit = true;
            break;
        case BlockDiagonal:
            if (c.Variant == 0) {
                hit = b > blockTop + 31 - left;
            } else if (c.Variant == 1 || c.Variant == 2) {
                hit = true;
            } else if (c.Variant == 3) {
                hit = b > blockTop + left;
            }
            break;
        case BlockLongDiagonal:
            if (c.Variant == 0) {
                hit = b > blockTop + 31 - left / 2;
            } else if (c.Variant == 1) {
                hit = b > blockTop + left / 2;
            } else if (c.Variant == 2 || c.Variant == 3) {
                hit = true;
            }
            break;
        case BlockBridge:
            hit = true;
            break;
        case BlockStairs:
            if (c.Variant == 0 && (moveFlags & (Level::MoveRight | Level::MoveDown))) {
                hit = b > blockTop + 31 - left;
            } else if (c.Variant == 1 && (moveFlags & (Level::MoveLeft | Level::MoveDown))) {
                hit = b > blockTop + left;
            }
            break;
        default:
            break;
        }
        if (hit) {
            return true;
        }
    }
    return false;
}

} // namespace TM::Solve
