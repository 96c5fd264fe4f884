/*
 * Runs a level: a tile layer of cells plus the units that move over it. Update and UpdateUpToStep
 * spend elapsed seconds in fixed steps of STEP_SECONDS: they animate the units up to each step
 * boundary, then step them, and erase dead units as those passes reach them. A block fills the
 * defined cells of a 2 x 2 pattern from the standard catalogue, and every one of those cells
 * stores the block's origin. A per-type index of the units serves TouchesUnitOfType; each erase
 * marks it stale.
 */
#include "game/Level.h"

#include "platform/DebugOutput.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TM {

namespace {

// Tells whether a 64-bit cell coordinate fits an int32: for x = INT32_MAX and dx = 1, the sum 2^31
// clamps to 2^31 - 1, no longer matches, and the cell is refused.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The cell index of a pixel, rounding toward zero like the original
// arithmetic (so pixels -31..31 all fall in column 0).
std::int64_t CellOf(std::int64_t pixel) {
    return pixel / Level::CELL_SIZE;
}

// Narrows a scanned range of cells to the cells that can hold a block. On a
// wrapping axis any run of `size` cells covers them all.
inline bool ClampRange(std::int64_t& first, std::int64_t& last, std::int32_t size, bool wrap) {
    if (size <= 0) {
        return false;
    }
    if (wrap) {
        last = std::min(last, first + size - 1);
    } else {
        // Without wrapping, the range is cut to the grid: size 3 with first -3 and last 4 becomes
        // 0..2. A range wholly outside leaves first above last, and the call fails.
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, size - 1);
    }
    return first <= last;
}

} // namespace

Level::Level(IGameAssets* assets) : assets_(assets) {}

Level::~Level() = default;

// Default-constructs the layer and then copies through operator=, so the copy gets clones of the
// units rather than sharing them.
Level::Level(const Level& other) : TileLayer2D<Tile>() {
    *this = other;
}

Level& Level::operator=(const Level& other) {
    // Needed because the assignment clears units_ before cloning from the source; on
    // self-assignment that would empty the very list being cloned.
    if (this == &other) {
        return *this;
    }
    TileLayer2D<Tile>::operator=(other);
    StepTime = other.StepTime;
    Offset = other.Offset;
    Zoom = other.Zoom;
    ZoomFixed = other.ZoomFixed;
    Text1 = other.Text1;
    Text2 = other.Text2;
    std::copy(std::begin(other.BlockAllowance), std::end(other.BlockAllowance),
              std::begin(BlockAllowance));
    Target = other.Target;
    Arrived = other.Arrived;
    Out = other.Out;
    StepsRun = other.StepsRun;
    Dimmed = other.Dimmed;
    assets_ = other.assets_;
    units_.clear();
    // The per-type index held pointers into the old unit list, so it is marked for rebuilding.
    unitsByTypeValid_ = false;
    for (const std::unique_ptr<Unit>& unit : other.units_) {
        units_.push_back(unit->Clone());
    }
    return *this;
}

void Level::Update(float seconds) {
    // NaN would stick in StepTime and stop every later step; a negative
    // time would run the animations backwards.
    if (!(seconds >= 0.0f)) {
        return;
    }
    // Each pass finishes the current step and runs it. With step S, StepTime 0.7 S and 1.5 S
    // elapsed, the first pass spends 0.3 S and the second a full S. The last 0.2 S animates and
    // leaves StepTime at 0.2 S.
    while (StepTime + seconds >= STEP_SECONDS) {
        if (!RunToStep(seconds)) {
            return;
        }
    }
    AnimateUnits(seconds);
    StepTime += seconds;
}

// Runs at most one step. It returns true when a step ran, with seconds cut to what is left, or
// zeroed if that remainder was dropped. It returns false once the time ends inside the current
// step; it has then animated that time and zeroed seconds. NaN or negative input is zeroed and
// returns false.
bool Level::UpdateUpToStep(float& seconds) {
    if (!(seconds >= 0.0f)) {
        seconds = 0.0f;
        return false;
    }
    if (StepTime + seconds >= STEP_SECONDS) {
        if (!RunToStep(seconds)) {
            seconds = 0.0f;
        }
        return true;
    }
    AnimateUnits(seconds);
    StepTime += seconds;
    seconds = 0.0f;
    return false;
}

// Animates the unspent part of the current step, restarts StepTime at zero, steps every unit and
// takes that part off seconds.
bool Level::RunToStep(float& seconds) {
    const float part = STEP_SECONDS - StepTime;
    AnimateUnits(part);
    const float rest = seconds - part;
    StepTime = 0.0f;
    StepUnits();
    // A frame time so large that a step no longer shows in it would never
    // run out; its remainder is dropped after this step.
    if (!(rest < seconds)) {
        return false;
    }
    seconds = rest;
    return true;
}

void Level::AnimateUnits(float seconds) {
    for (std::size_t i = 0; i < units_.size();) {
        if (units_[i]->Dead) {
            EraseUnit(i);
            continue;
        }
        units_[i]->Animate(*this, seconds);
        ++i;
    }
}

void Level::StepUnits() {
    if (StepsRun < UINT32_MAX) {
        ++StepsRun;
    }
    // Index-based: units appended by a step are reached in this same pass.
    for (std::size_t i = 0; i < units_.size();) {
        if (units_[i]->Dead) {
            EraseUnit(i);
            continue;
        }
        units_[i]->Step(*this);
        ++i;
    }
}

bool Level::IsRemovable(const Tile& tile) const {
    return BlockCatalogue::Standard().Find(tile.BlockKind, tile.BlockVariant) != nullptr;
}

bool Level::CanPlaceBlock(std::int32_t x, std::int32_t y, const BlockDef& def,
                          bool allowReplace) const {
    // Each defined cell of the pattern must lie in the level and be empty. With allowReplace, a
    // cell may instead hold a player-placed block that the catalogue knows. Cells marked
    // TILE_NEVER_WRITTEN are not part of the block and are skipped.
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            if (def.Cell(dx, dy).TileType == TILE_NEVER_WRITTEN) {
                continue;
            }
            std::int64_t cx = std::int64_t(x) + dx;
            std::int64_t cy = std::int64_t(y) + dy;
            if (cx != Clamp32(cx) || cy != Clamp32(cy) ||
                IsOutside(std::int32_t(cx), std::int32_t(cy))) {
                return false;
            }
            const Tile& tile = GetTile(std::int32_t(cx), std::int32_t(cy));
            bool replaceable =
                allowReplace && tile.BlockKind != 0 && tile.PlayerPlaced && IsRemovable(tile);
            if (!tile.IsEmpty() && !replaceable) {
                return false;
            }
        }
    }
    return true;
}

void Level::PlaceBlock(std::int32_t x, std::int32_t y, const BlockDef& def, std::uint32_t variant,
                       bool playerPlaced, std::map<Point, std::uint32_t>& removed) {
    // The first pass takes out every block the pattern overlaps and records each once, by origin,
    // with its kind. Only then are the new cells written, so no cell of an old block is left
    // beside the new one.
    removed.clear();
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            if (def.Cell(dx, dy).TileType == TILE_NEVER_WRITTEN) {
                continue;
            }
            std::int32_t cx = MovedBy(x, dx);
            std::int32_t cy = MovedBy(y, dy);
            const Tile& tile = GetTile(cx, cy);
            if (tile.BlockKind != 0) {
                removed[tile.BlockOrigin] = tile.BlockKind;
            }
            RemoveBlock(cx, cy);
        }
    }
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            // Each defined cell is stamped with the block's kind, origin, variant, colour and who
            // placed it, which RemoveBlock and Collide read back.
            Tile tile = def.Cell(dx, dy);
            if (tile.TileType == TILE_NEVER_WRITTEN) {
                continue;
            }
            tile.BlockKind = static_cast<std::uint32_t>(def.Kind);
            tile.BlockOrigin = Point{x, y};
            tile.BlockVariant = variant;
            tile.Color = def.Color;
            tile.PlayerPlaced = playerPlaced ? 1 : 0;
            SetTile(MovedBy(x, dx), MovedBy(y, dy), tile);
        }
    }
}

void Level::RemoveBlock(std::int32_t x, std::int32_t y) {
    // Taken by value because the loop below overwrites this cell while its origin is still needed.
    // Any cell of a block removes all of the block, through the origin it stores.
    const Tile tile = GetTile(x, y);
    if (tile.IsEmpty() || tile.BlockKind == 0) {
        return;
    }
    const BlockDef* def = BlockCatalogue::Standard().Find(tile.BlockKind, tile.BlockVariant);
    if (!def) {
        NRV::DebugPrint("Level::RemoveBlock Cell (%d, %d) holds unknown block %u variant %u", x, y,
                        tile.BlockKind, tile.BlockVariant);
        return;
    }
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            if (def->Cell(dx, dy).TileType == TILE_NEVER_WRITTEN) {
                continue;
            }
            Tile empty = EmptyTile();
            empty.BlockOrigin =
                Point{MovedBy(tile.BlockOrigin.X, dx), MovedBy(tile.BlockOrigin.Y, dy)};
            SetTile(empty.BlockOrigin.X, empty.BlockOrigin.Y, empty);
        }
    }
}

bool Level::Collide(const Rect& rect, std::uint32_t moveFlags, std::uint32_t& result) const {
    result = 0;
    // The rectangle's right and bottom edges are excluded, hence the - 1 on them, taken in 64 bits
    // so that INT32_MIN does not overflow.
    std::int64_t firstColumn = CellOf(rect.Left);
    std::int64_t lastColumn = CellOf(std::int64_t(rect.Right) - 1);
    std::int64_t firstRow = CellOf(rect.Top);
    std::int64_t lastRow = CellOf(std::int64_t(rect.Bottom) - 1);
    if (!ClampRange(firstColumn, lastColumn, Width, WrapX) ||
        !ClampRange(firstRow, lastRow, Height, WrapY)) {
        return false;
    }

    // Blocks are judged in the order of their origins, each once. The scan
    // is a few cells, so the origins are kept sorted as they come; cells are
    // read without the virtual call, which no layer overrides.
    std::vector<Point>& origins = origins_;
    origins.clear();
    for (std::int64_t cx = firstColumn; cx <= lastColumn; ++cx) {
        for (std::int64_t cy = firstRow; cy <= lastRow; ++cy) {
            const Tile* cell = CellAt(std::int32_t(cx), std::int32_t(cy));
            const Tile* tile = cell ? cell : &DefaultTile;
            if (!tile->IsEmpty() && tile->BlockKind != 0) {
                const auto at = std::lower_bound(origins.begin(), origins.end(), tile->BlockOrigin);
                if (at == origins.end() || !(*at == tile->BlockOrigin)) {
                    origins.insert(at, tile->BlockOrigin);
                }
            }
        }
    }

    for (const Point& origin : origins) {
        // Blocks are tried in origin order, and the first that stops the movement decides;
        // HitWater is set when that block reports water.
        const Tile& tile = TileLayer2D<Tile>::GetTile(origin.X, origin.Y);
        bool water = false;
        if (BlockStops(tile.BlockKind, tile.BlockVariant, origin, tile.Color == WATER_COLOR,
                       rect.Left, rect.Bottom, moveFlags, water)) {
            result |= water ? HitWater : 0;
            return true;
        }
    }
    return false;
}

bool Level::TouchesUnitOfType(const Unit& unit, std::int32_t type) const {
    const Rect bounds = unit.GetBounds();
    if (type < 0 || type >= UNIT_TYPE_COUNT) {
        for (const std::unique_ptr<Unit>& other : units_) {
            if (other->UnitType == type && other->GetBounds().Overlaps(bounds)) {
                return true;
            }
        }
        return false;
    }
    // The index is rebuilt only when stale, so repeated queries between changes share one rebuild.
    if (!unitsByTypeValid_) {
        for (std::vector<const Unit*>& list : unitsByType_) {
            list.clear();
        }
        for (const std::unique_ptr<Unit>& other : units_) {
            if (other->UnitType >= 0 && other->UnitType < UNIT_TYPE_COUNT) {
                unitsByType_[other->UnitType].push_back(other.get());
            }
        }
        unitsByTypeValid_ = true;
    }
    for (const Unit* other : unitsByType_[type]) {
        // The type is checked again, so a unit whose UnitType has changed since indexing is not
        // matched under its old type.
        if (other->UnitType == type && other->GetBounds().Overlaps(bounds)) {
            return true;
        }
    }
    return false;
}

Unit* Level::UnitAt(float x, float y) const {
    // NaN hits nothing; other values are clamped into int32 range so the cast cannot overflow. The
    // first unit in list order whose bounds hold the point wins.
    if (std::isnan(x) || std::isnan(y)) {
        return nullptr;
    }
    constexpr float low = float(std::numeric_limits<std::int32_t>::min());
    constexpr float high = 2147483520.0f; // the largest float below 2^31
    auto px = std::int32_t(std::clamp(x, low, high));
    auto py = std::int32_t(std::clamp(y, low, high));
    for (const std::unique_ptr<Unit>& unit : units_) {
        if (unit->GetBounds().Contains(px, py)) {
            return unit.get();
        }
    }
    return nullptr;
}

void Level::AddUnit(std::unique_ptr<Unit> unit) {
    if (!unit) {
        return;
    }
    // A valid index is kept current by appending to it; a type outside the index, or an index
    // already stale, leaves it marked for rebuilding.
    if (unitsByTypeValid_ && unit->UnitType >= 0 && unit->UnitType < UNIT_TYPE_COUNT) {
        unitsByType_[unit->UnitType].push_back(unit.get());
    } else {
        unitsByTypeValid_ = false;
    }
    units_.push_back(std::move(unit));
}

// Matches by address and erases only the first match; a pointer not in the list changes nothing.
void Level::RemoveUnit(const Unit* unit) {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (units_[i].get() == unit) {
            EraseUnit(i);
            return;
        }
    }
}

void Level::EraseUnit(std::size_t index) {
    unitsByTypeValid_ = false;
    units_.erase(units_.begin() + std::ptrdiff_t(index));
}

void Level::ClearUnits() {
    unitsByTypeValid_ = false;
    units_.clear();
}

void Level::StoreUnitStarts() {
    for (const std::unique_ptr<Unit>& unit : units_) {
        unit->StoreStart();
    }
}

void Level::ResetForPlay() {
    // Counters go back to zero, every unit returns to its stored start, and soldiers and splashes
    // are then deleted.
    Arrived = 0;
    Out = 0;
    StepsRun = 0;
    for (const std::unique_ptr<Unit>& unit : units_) {
        unit->RestoreStart();
        // A splash belongs to the run that made it: it has no start of its
        // own and would stand frozen at (0, 0) until the next run.
        if (unit->IsSoldier() || unit->UnitType == UnitSplash) {
            unit->Dead = 1;
        }
    }
    DeleteDeadUnits();
}

void Level::DeleteDeadUnits() {
    unitsByTypeValid_ = false;
    std::erase_if(units_, [](const std::unique_ptr<Unit>& unit) { return unit->Dead != 0; });
}

void Level::SoldierArrived() {
    Arrived += 1;
    NRV::Trace::Line("Level.SoldierArrived %u/%u", unsigned(Arrived), unsigned(Target));
    if (Arrived == Target) {
        NRV::Trace::Line("Level.Done");
    }
    // LevelDone plays only on the arrival that makes Arrived equal Target; every other arrival,
    // including any beyond Target, plays Goal.
    PlaySound(Arrived == Target ? "LevelDone" : "Goal");
}

void Level::PlaySound(const std::string& name) const {
    if (assets_) {
        assets_->PlaySound(name);
    }
}

} // namespace TM
