#include "game/Level.h"
#include "game/XCamera.h"
#include "plugins/XRenderer.h"

#include <algorithm>
#include <cmath>

namespace TM {

namespace {

// The view is laid out for a 640 x 480 window whatever the display size:
// the renderer scales the logical frame.
constexpr float VIEW_WIDTH = 640.0f;
constexpr float VIEW_HEIGHT = 480.0f;
constexpr float CELL = float(Level::CELL_SIZE);
constexpr std::uint32_t NEVER_WRITTEN_COLOR = 0xFFFF00FF;

std::uint32_t Dim(std::uint32_t color) {
    return ((color >> 1) & 0x7F7F7Fu) | 0xFF000000u;
}

} // namespace

void Level::Display(Zandrel::XRenderer& renderer) const {
    using Zandrel::Vector3;
    renderer.SetState(22, 25);
    renderer.SetState(23, 25);
    renderer.SetState(24, 25);

    const float z = Zoom;
    const float cx = Offset.X * z + VIEW_WIDTH / 2;
    const float cy = Offset.Y * z + VIEW_HEIGHT / 2;
    XCamera camera;
    camera.SetEye({cx, cy, 5});
    camera.SetTarget({cx, cy, 0});
    camera.SetUp({0, -1, 0});
    renderer.SetTransform(Zandrel::TRANSFORM_VIEW, camera.ViewMatrix());
    renderer.SetTransform(Zandrel::TRANSFORM_PROJECTION,
                          OrthoOffCenterLH(0, VIEW_WIDTH * z, 0, VIEW_HEIGHT * z, 0, 100));
    renderer.SetTransform(Zandrel::TRANSFORM_WORLD, Zandrel::Matrix4::Identity());

    renderer.SetState(2, 1);
    renderer.SetBlendMode(3);
    renderer.SetState(13, 1);

    // One section per tile type, fetched once a frame rather than per cell.
    Zandrel::tImageSection sections[TILE_TYPE_COUNT];
    if (assets_) {
        for (std::uint32_t type = TILE_EMPTY + 1; type < TILE_TYPE_COUNT; ++type) {
            sections[type] = assets_->TileSection(type);
        }
    }

    static const Zandrel::tImageSection noSection;
    const CellRange cells = VisibleCells();
    // Row by row, as the cells lie in memory: column by column, every cell
    // was a cache miss of its own.
    for (std::int32_t y = cells.top; y < cells.bottom; ++y) {
        for (std::int32_t x = cells.left; x < cells.right; ++x) {
            const Tile& tile = *CellAt(x, y);
            Vector3 p{CELL * float(x), CELL * float(y), 0};
            if (tile.TileType == TILE_NEVER_WRITTEN) {
                renderer.DrawRect(p, {CELL, CELL, 0}, NEVER_WRITTEN_COLOR);
                continue;
            }
            if (tile.TileType == TILE_EMPTY) {
                continue;
            }
            // A type the table does not know (only a damaged file gives one)
            // draws untextured instead of reading past the table.
            const Zandrel::tImageSection& section =
                tile.TileType < TILE_TYPE_COUNT ? sections[tile.TileType] : noSection;
            renderer.DrawQuad(p, p + Vector3{CELL, 0, 0}, p + Vector3{0, CELL, 0},
                              p + Vector3{CELL, CELL, 0}, section,
                              Dimmed ? Dim(tile.Color) : tile.Color);
        }
    }

    for (const auto& unit : units_) {
        unit->Draw(renderer);
    }
}

Level::CellRange Level::VisibleCells() const {
    CellRange all{0, 0, Width, Height};
    if (!std::isfinite(Zoom) || Zoom <= 0 || !std::isfinite(Offset.X) || !std::isfinite(Offset.Y)) {
        return all;
    }
    const PointF first = WindowToWorld({0, 0});
    const PointF last = WindowToWorld({VIEW_WIDTH, VIEW_HEIGHT});
    // One cell more on every side: a cell that only touches the edge costs
    // little, and rounding never drops one that shows.
    auto cell = [](float world, std::int32_t limit) {
        const double index = std::floor(double(world) / CELL);
        return std::int32_t(std::clamp(index, -1.0, double(limit) + 1.0));
    };
    CellRange range;
    range.left = std::clamp(cell(first.X, Width) - 1, 0, Width);
    range.top = std::clamp(cell(first.Y, Height) - 1, 0, Height);
    range.right = std::clamp(cell(last.X, Width) + 2, range.left, Width);
    range.bottom = std::clamp(cell(last.Y, Height) + 2, range.top, Height);
    return range;
}

PointF Level::WindowToWorld(PointF window) const {
    return {(window.X + Offset.X) * Zoom + VIEW_WIDTH / 2,
            (window.Y + Offset.Y - VIEW_HEIGHT) * Zoom + VIEW_HEIGHT / 2};
}

PointF Level::WorldToWindow(PointF world) const {
    return {(world.X - VIEW_WIDTH / 2) / Zoom - Offset.X,
            (world.Y - VIEW_HEIGHT / 2) / Zoom - Offset.Y + VIEW_HEIGHT};
}

} // namespace TM
