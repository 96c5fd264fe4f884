#pragma once

// A level: a grid of 32 x 32 pixel cells holding blocks, the units standing
// on it, and the per-level settings stored in its file (view offset and zoom,
// two free texts, the target number of soldiers, the block allowances).
//
// Logic runs in fixed steps of 0.02 s of game time: Update splits the frame
// time at step boundaries, animating units by exactly the elapsed time and
// stepping every unit once per completed step; a frame time that is negative
// or not a number is ignored. Units appended during a pass
// (released soldiers, splashes) are reached by the same pass; units marked
// dead are deleted at the next pass.
//
// Collision: a unit tests a one-pixel column at the centre of its bounds
// against the blocks; every block is judged once through its origin cell,
// slopes by the column's left edge and bottom. Rolls never block; stairs
// block only units moving down or up the stairs; single and long blocks whose
// origin is coloured WATER_COLOR report HitWater.
//
// File format (little-endian): a sequence of chunks, each a u16 id, a u32
// payload length and the payload. Header 0x1000 (width u32, height u32,
// zoom i32 in 1024ths, offset x and y i32, text 1 and 2 as u32 length +
// bytes, target u32); tile 0x1001 (x, y i32, type, colour, kind, variant u32,
// origin x, y i32); unit 0x1002 (type u32 and the unit's record); allowance
// 0x1100 (nine pairs of kind u32, count u32). Load reads each payload within
// its own bounds: a field past the end of a payload reads as 0, and a chunk
// header that does not fit ends the load. Load always succeeds.
//
// Sounds ("Goal", "LevelDone", "Splash"), value lists and animations come
// from the IGameAssets the level is given (none: silent, empty values).

#include "game/BlockCatalogue.h"
#include "game/GameAssets.h"
#include "game/Geometry.h"
#include "game/Tile.h"
#include "game/TileLayer2D.h"
#include "game/Unit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NRV::IO {
class ByteBuffer;
}

namespace Zandrel {
class XRenderer;
}

namespace TM {

class Level : public NRV::Gamebase::TileLayer2D<Tile> {
public:
    // Movement flags for Collide, from the signs of the movement.
    static constexpr std::uint32_t MoveUp = 1;
    static constexpr std::uint32_t MoveDown = 2;
    static constexpr std::uint32_t MoveLeft = 4;
    static constexpr std::uint32_t MoveRight = 8;
    // Collision result bit: the struck block is water.
    static constexpr std::uint32_t HitWater = 2;

    // Seconds of game time per logic step.
    static constexpr float STEP_SECONDS = 0.02f;
    static constexpr std::int32_t CELL_SIZE = 32;
    static constexpr std::int32_t ZOOM_ONE = 1024;

    static constexpr std::uint16_t ChunkHeader = 0x1000;
    static constexpr std::uint16_t ChunkTile = 0x1001;
    static constexpr std::uint16_t ChunkUnit = 0x1002;
    static constexpr std::uint16_t ChunkAllowance = 0x1100;

    explicit Level(IGameAssets* assets = nullptr);
    ~Level() override;
    // Copies the grid, every per-level field and a copy of every unit.
    Level(const Level& other);
    Level& operator=(const Level& other);

    IGameAssets* Assets() const { return assets_; }
    void SetAssets(IGameAssets* assets) { assets_ = assets; }

    // File format above. Load keeps the grid, target and view until a
    // header arrives, and drops every unit, allowance and count first.
    bool Load(const NRV::IO::ByteBuffer& bytes);
    bool Load(const std::uint8_t* data, std::size_t size);
    NRV::IO::ByteBuffer Save();

    void Update(float seconds);
    // Update up to and including the next logic step, for callers that act
    // between steps: true when a step ran, seconds then holding the time
    // still to run; false when the time ran out first (seconds is then 0).
    bool UpdateUpToStep(float& seconds);
    void AnimateUnits(float seconds);
    void StepUnits();

    // Whether def fits with its top-left pattern cell on cell (x, y): every
    // cell of the shape inside the grid and empty, or, with allowReplace, a
    // cell of a block the player placed.
    bool CanPlaceBlock(std::int32_t x, std::int32_t y, const BlockDef& def,
                       bool allowReplace) const;
    // Removes every block under the shape (reporting origin -> kind of each
    // in removed) and writes the shape with its block fields.
    void PlaceBlock(std::int32_t x, std::int32_t y, const BlockDef& def, std::uint32_t variant,
                    bool playerPlaced, std::map<Point, std::uint32_t>& removed);
    // Clears the whole block that cell (x, y) belongs to. A cell whose kind
    // and variant name no catalogue entry is not removable.
    void RemoveBlock(std::int32_t x, std::int32_t y);

    // True when rect, moving in the direction of moveFlags, would be inside a
    // block; result receives HitWater.
    bool Collide(const Rect& rect, std::uint32_t moveFlags, std::uint32_t& result) const;
    // Collide's judgement of one block: whether the block of kind and variant
    // whose origin cell is origin stops the column at pixel x whose bottom
    // edge is bottom, moving by moveFlags. waterColoured tells whether the
    // origin's tile is coloured WATER_COLOR; water becomes true when the
    // block that stops the column is water, and false otherwise. The
    // solver's walk judges its blocks by this too, as it must give
    // Collide's answers; inline, as both run it for every block a step meets.
    static bool BlockStops(std::uint32_t kind, std::uint32_t variant, Point origin,
                           bool waterColoured, std::int32_t x, std::int32_t bottom,
                           std::uint32_t moveFlags, bool& water) {
        const std::int64_t top = std::int64_t(CELL_SIZE) * origin.Y;
        const std::int64_t left = std::int64_t(x) - std::int64_t(CELL_SIZE) * origin.X;
        const std::int64_t b = bottom;
        water = false;
        switch (kind) {
        case BlockSingle:
        case BlockLong:
            water = waterColoured;
            return true;
        case BlockDiagonal:
            if (variant == 0) {
                return b > top + 31 - left;
            }
            if (variant == 3) {
                return b > top + left;
            }
            return variant == 1 || variant == 2;
        case BlockLongDiagonal:
            if (variant == 0) {
                return b > top + 31 - left / 2;
            }
            if (variant == 1) {
                return b > top + left / 2;
            }
            return variant == 2 || variant == 3;
        case BlockBridge:
            return true;
        case BlockStairs:
            // One-way: a slope for units going up them or landing on them,
            // nothing for units walking down the other side.
            if (variant == 0) {
                return (moveFlags & (MoveRight | MoveDown)) != 0 && b > top + 31 - left;
            }
            if (variant == 1) {
                return (moveFlags & (MoveLeft | MoveDown)) != 0 && b > top + left;
            }
            return false;
        default:
            // Rolls and anything unknown never block.
            return false;
        }
    }
    // True when the unit's centre column may move by (dx, dy). Inline: a
    // soldier asks up to three times a step.
    bool CanMove(const Unit& unit, std::int32_t dx, std::int32_t dy, std::uint32_t& result) const {
        const Rect bounds = unit.GetBounds();
        const std::int64_t centre =
            std::int64_t(bounds.Left) + (std::int64_t(bounds.Right) - bounds.Left) / 2;
        auto clamp = [](std::int64_t v) {
            return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        const Rect column{clamp(centre + dx), clamp(std::int64_t(bounds.Top) + dy),
                          clamp(centre + 1 + dx), clamp(std::int64_t(bounds.Bottom) + dy)};
        std::uint32_t flags = 0;
        flags |= dy < 0 ? MoveUp : 0;
        flags |= dy > 0 ? MoveDown : 0;
        flags |= dx < 0 ? MoveLeft : 0;
        flags |= dx > 0 ? MoveRight : 0;
        return !Collide(column, flags, result);
    }

    // Whether any unit of that type overlaps the unit. A unit's type is
    // taken as fixed once it is on the level.
    bool TouchesUnitOfType(const Unit& unit, std::int32_t type) const;
    // The first unit whose bounds hold the point (truncated), or null.
    Unit* UnitAt(float x, float y) const;
    void AddUnit(std::unique_ptr<Unit> unit);
    // Deletes the unit at once; nothing for a unit the level does not hold.
    void RemoveUnit(const Unit* unit);
    const std::vector<std::unique_ptr<Unit>>& Units() const { return units_; }
    void ClearUnits();

    void StoreUnitStarts();
    // Counts back to 0, units to their starts, soldiers removed.
    void ResetForPlay();
    void SoldierArrived();
    bool IsDone() const { return Arrived >= Target; }

    void PlaySound(const std::string& name) const;

    // Draws every cell and then every unit in list order under a camera
    // built from Offset and Zoom, and leaves the world, view and projection
    // transforms set for whatever the caller draws next. Cells never written
    // show as magenta boxes; empty cells draw nothing; Dimmed halves every
    // block colour. Only the cells within the 640 x 480 view (and a margin
    // of one) are visited, so a frame costs what shows, not what the level
    // holds; an unusable Zoom or Offset visits every cell.
    void Display(Zandrel::XRenderer& renderer) const;
    // The cells Display visits: columns left..right-1, rows top..bottom-1.
    struct CellRange {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        bool operator==(const CellRange&) const = default;
    };
    CellRange VisibleCells() const;
    // The mapping between window pixels of the 640 x 480 view and world
    // pixels that Display draws with; picking uses it to find cells.
    PointF WindowToWorld(PointF window) const;
    PointF WorldToWindow(PointF world) const;

    float StepTime = 0.0f;
    PointF Offset{-320.0f, 240.0f};
    float Zoom = 1.0f;
    std::int32_t ZoomFixed = ZOOM_ONE;
    std::string Text1;
    std::string Text2;
    std::uint32_t BlockAllowance[BLOCK_KIND_COUNT] = {};
    std::uint32_t Target = 0;
    std::uint32_t Arrived = 0;
    std::int32_t Out = 0;
    // Logic steps since the load or the last ResetForPlay: how long a
    // solution took, in the one unit every frame rate agrees on.
    std::uint32_t StepsRun = 0;
    std::uint8_t Dimmed = 0;

private:
    // Runs the time up to the next step boundary and that step; seconds
    // becomes the rest. False when the rest was dropped.
    bool RunToStep(float& seconds);
    bool IsRemovable(const Tile& tile) const;
    void DeleteDeadUnits();
    void EraseUnit(std::size_t index);

    std::vector<std::unique_ptr<Unit>> units_;
    IGameAssets* assets_ = nullptr;
    // Scratch list of Collide, kept to spare an allocation per call.
    mutable std::vector<Point> origins_;
    // The units of each type, so that every soldier's look for its exit
    // scans the exits and not every soldier. Rebuilt after deletions.
    mutable std::vector<const Unit*> unitsByType_[UNIT_TYPE_COUNT];
    mutable bool unitsByTypeValid_ = false;
};

} // namespace TM
