/*
 * Drives Level::Collide through a table. Each case puts one block, chosen by kind, variant and
 * colour, with its origin on cell (1, 1) of an empty 4 x 4 level. It then tests a column one pixel
 * wide and 20 pixels tall moving in one direction, and expects a hit or a miss, with HitWater only
 * where the block counts as water. A second test checks three more rules: a cell is judged through
 * the block at its origin cell, broken origins and unknown kinds never block, and an unbounded
 * rectangle is limited to the grid.
 */
#include "game/Level.h"

#include <gtest/gtest.h>

namespace {

using TM::Level;
using TM::Rect;

// One probe: the block to place and the column to test, with the expected hit and whether the
// result should carry HitWater.
struct CollideCase {
    const char* what;
    std::int32_t kind;
    std::uint32_t variant;
    std::uint32_t color;
    // The one-pixel column: its left edge and bottom (exclusive).
    std::int32_t left;
    std::int32_t bottom;
    std::uint32_t moveFlags;
    bool hit;
    bool water;
};

// Short names for the table's colours and movement flags.
constexpr std::uint32_t PLAIN = TM::UNTINTED_COLOR;
constexpr std::uint32_t WATER = TM::WATER_COLOR;
constexpr std::uint32_t DOWN = Level::MoveDown;
constexpr std::uint32_t LEFT = Level::MoveLeft;
constexpr std::uint32_t RIGHT = Level::MoveRight;
constexpr std::uint32_t UP = Level::MoveUp;

// Every block sits with its origin on cell (1, 1): pixels 32..63 (and 64..95
// for the second cell of two-cell shapes) by 32..63.
const CollideCase CASES[] = {
    {"single: above", 1, 0, PLAIN, 40, 32, DOWN, false, false},
    {"single: into", 1, 0, PLAIN, 40, 33, DOWN, true, false},
    {"single water", 1, 0, WATER, 40, 33, DOWN, true, true},
    {"long water", 2, 0, WATER, 90, 33, RIGHT, true, true},
    {"bridge in water colour is no water", 6, 0, WATER, 40, 33, DOWN, true, false},
    {"diagonal in water colour is no water", 3, 1, WATER, 40, 33, DOWN, true, false},
    {"ramp up: left edge on surface", 3, 0, PLAIN, 32, 63, DOWN, false, false},
    {"ramp up: left edge below surface", 3, 0, PLAIN, 32, 64, DOWN, true, false},
    {"ramp up: right edge just in", 3, 0, PLAIN, 63, 33, DOWN, true, false},
    {"ramp up: right edge on top", 3, 0, PLAIN, 63, 32, DOWN, false, false},
    {"ramp up: shape is the slope, not the cell", 3, 0, PLAIN, 40, 55, RIGHT, false, false},
    {"ramp down: left edge top", 3, 3, PLAIN, 32, 33, LEFT, true, false},
    {"ramp down: right edge on surface", 3, 3, PLAIN, 63, 63, LEFT, false, false},
    {"ramp down: right edge below", 3, 3, PLAIN, 63, 64, LEFT, true, false},
    {"solid diagonal 1", 3, 1, PLAIN, 63, 33, DOWN, true, false},
    {"solid diagonal 2", 3, 2, PLAIN, 32, 33, DOWN, true, false},
    {"long ramp up: start", 4, 0, PLAIN, 32, 63, DOWN, false, false},
    {"long ramp up: start below", 4, 0, PLAIN, 32, 64, DOWN, true, false},
    {"long ramp up: second cell", 4, 0, PLAIN, 65, 47, DOWN, false, false},
    {"long ramp up: second cell below", 4, 0, PLAIN, 65, 48, DOWN, true, false},
    {"long ramp up: end", 4, 0, PLAIN, 95, 33, DOWN, true, false},
    {"long ramp down: start", 4, 1, PLAIN, 32, 33, DOWN, true, false},
    {"long ramp down: end on surface", 4, 1, PLAIN, 95, 63, DOWN, false, false},
    {"long ramp down: end below", 4, 1, PLAIN, 95, 64, DOWN, true, false},
    {"solid long diagonal 2", 4, 2, PLAIN, 90, 33, DOWN, true, false},
    {"solid long diagonal 3", 4, 3, PLAIN, 40, 33, DOWN, true, false},
    {"roll: passes through", 5, 0, PLAIN, 40, 90, DOWN, false, false},
    {"single roll: passes through", 8, 0, PLAIN, 40, 60, DOWN, false, false},
    {"bridge", 6, 0, PLAIN, 90, 33, LEFT, true, false},
    {"stairs up-right moving right", 7, 0, PLAIN, 32, 64, RIGHT, true, false},
    {"stairs up-right landing", 7, 0, PLAIN, 32, 64, DOWN, true, false},
    {"stairs up-right landing on surface", 7, 0, PLAIN, 32, 63, DOWN, false, false},
    {"stairs up-right walking down them", 7, 0, PLAIN, 32, 64, LEFT, false, false},
    {"stairs up-right climbing up through", 7, 0, PLAIN, 40, 64, UP, false, false},
    {"stairs up-left moving left", 7, 1, PLAIN, 63, 64, LEFT, true, false},
    {"stairs up-left landing", 7, 1, PLAIN, 63, 64, DOWN, true, false},
    {"stairs up-left walking down them", 7, 1, PLAIN, 63, 64, RIGHT, false, false},
    {"stairs up-left on surface", 7, 1, PLAIN, 63, 63, LEFT, false, false},
};

// Copies the catalogue entry so its colour can be overridden, and places it at (1, 1) with the
// flag false, where player placements elsewhere pass true; the map of displaced blocks is not
// looked at.
void PlaceAt(Level& level, std::int32_t kind, std::uint32_t variant, std::uint32_t color) {
    TM::BlockDef def = *TM::BlockCatalogue::Standard().Find(kind, variant);
    def.Color = color;
    std::map<TM::Point, std::uint32_t> removed;
    level.PlaceBlock(1, 1, def, variant, false, removed);
}

TEST(CollideTest, JudgesEveryBlockByItsShape) {
    for (const CollideCase& c : CASES) {
        SCOPED_TRACE(c.what);
        Level level;
        level.SetDefaultTile(TM::EmptyTile());
        level.Init(4, 4);
        PlaceAt(level, c.kind, c.variant, c.color);
        // Seeded with 99 so the check below shows that Collide writes the result on a miss as well
        // as on a hit: it must read 0 unless the block was water.
        std::uint32_t result = 99;
        // The column spans bottom - 20 up to bottom, exclusive. For "single: above" that is rows
        // 12..31, ending just over the block's top row 32, while bottom 33 reaches row 32 and
        // hits.
        Rect column{c.left, c.bottom - 20, c.left + 1, c.bottom};
        EXPECT_EQ(level.Collide(column, c.moveFlags, result), c.hit);
        EXPECT_EQ(result, c.water ? Level::HitWater : 0u);
    }
}

TEST(CollideTest, BlocksAreJudgedThroughTheirOriginCell) {
    Level level;
    level.SetDefaultTile(TM::EmptyTile());
    level.Init(4, 4);
    // A cell claiming a water block whose origin cell holds a roll: the roll
    // decides.
    PlaceAt(level, 8, 0, TM::UNTINTED_COLOR);
    TM::Tile stray = TM::EmptyTile();
    stray.TileType = 2;
    stray.BlockKind = 1;
    stray.Color = TM::WATER_COLOR;
    stray.BlockOrigin = {1, 1};
    level.SetTile(1, 2, stray);
    std::uint32_t result = 0;
    // The column runs from row 50 of cell (1, 1) into cell (1, 2). The stray cell names (1, 1) as
    // its origin, and the roll there lets the column through.
    EXPECT_FALSE(level.Collide(Rect{32, 50, 33, 70}, DOWN, result));
    // An origin outside the grid and an unknown kind never block.
    stray.BlockOrigin = {-5, 100};
    level.SetTile(2, 2, stray);
    stray.BlockOrigin = {3, 3};
    stray.BlockKind = 12;
    level.SetTile(3, 3, stray);
    // This rectangle covers both strays, at (2, 2) and (3, 3).
    EXPECT_FALSE(level.Collide(Rect{64, 64, 128, 128}, DOWN, result));
    // Huge rectangles are limited to the grid.
    TM::Tile wall = TM::EmptyTile();
    wall.TileType = 2;
    wall.BlockKind = 1;
    level.SetTile(0, 0, wall);
    // The wall at (0, 0) must still be found when the rectangle spans the whole int32 range.
    EXPECT_TRUE(level.Collide(Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, DOWN, result));
}

} // namespace
