#pragma once

// Builds a level from a few lines of text: one character per cell, rows top
// to bottom, every row as long as the first. Used by the tests and by the
// content tools to write levels readably.
//
// Blocks (placed as level blocks, not player blocks; the cell named is the
// block's origin, continuation cells are marked so the picture stays true):
//   .  empty                        #  single block
//   ~  water: single block coloured 0xFF0000FF
//   H  long block, horizontal (next cell to the right: -)
//   V  long block, vertical (cell below: |)
//   /  ramp rising to the right     \  ramp falling to the right
//   x  diagonal kind 3 variant 1    X  diagonal kind 3 variant 2 (both solid)
//   p  long ramp rising to the right, two cells (next cell: -)
//   q  long ramp falling to the right, two cells (next cell: -)
//   o  one-cell roll                O  roll, two cells high (cell below: |)
//   =  bridge, two cells (next cell: -)
//   S  stairs rising to the right   s  stairs rising to the left
//   -  covered by the block to the left
//   |  covered by the block above
// Units (the cell itself stays empty; the unit stands on the cell's bottom
// edge at its horizontal centre, pixel (32x + 16, 32y + 32)):
//   R  red spawner facing right     B  blue spawner facing right
//   r  red soldier facing right     b  blue soldier facing right
//   E  red exit                     F  blue exit
// Spawners from the grid release one soldier every 50 steps; use Units for
// other counts, intervals or facings. Units from the grid come first, in
// reading order, then the listed ones. Starts are stored (StoreUnitStarts).
// Any other character is an error of the text: the helper aborts the test.

#include "game/BlockCatalogue.h"
#include "game/Level.h"
#include "game/StartSoldier.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace TM::Testing {

struct UnitText {
    std::int32_t Type = UnitStartSoldierRed;
    std::int32_t CellX = 0;
    std::int32_t CellY = 0;
    bool FacingLeft = false;
    // Spawners only.
    std::int32_t ReleaseCount = 1;
    std::int32_t ReleaseInterval = 50;
};

struct LevelText {
    std::vector<std::string> Rows{};
    std::vector<UnitText> Units{};
    std::uint32_t Target = 0;
    // Allowance per block kind 0..8.
    std::vector<std::uint32_t> Allowance{};
    std::string Text1{};
    std::string Text2{};
};

// World pixel of the feet of a unit standing in cell (x, y).
inline Point UnitFeet(std::int32_t cellX, std::int32_t cellY) {
    return Point{cellX * Level::CELL_SIZE + Level::CELL_SIZE / 2, (cellY + 1) * Level::CELL_SIZE};
}

namespace Detail {

struct BlockChar {
    std::int32_t Kind;
    std::uint32_t Variant;
    std::uint32_t Color;
};

inline const std::map<char, BlockChar>& BlockChars() {
    static const std::map<char, BlockChar> chars = {
        {'#', {BlockSingle, 0, UNTINTED_COLOR}},
        {'~', {BlockSingle, 0, WATER_COLOR}},
        {'H', {BlockLong, 0, UNTINTED_COLOR}},
        {'V', {BlockLong, 1, UNTINTED_COLOR}},
        {'/', {BlockDiagonal, 0, UNTINTED_COLOR}},
        {'\\', {BlockDiagonal, 3, UNTINTED_COLOR}},
        {'x', {BlockDiagonal, 1, UNTINTED_COLOR}},
        {'X', {BlockDiagonal, 2, UNTINTED_COLOR}},
        {'p', {BlockLongDiagonal, 0, UNTINTED_COLOR}},
        {'q', {BlockLongDiagonal, 1, UNTINTED_COLOR}},
        {'o', {BlockRollSingle, 0, UNTINTED_COLOR}},
        {'O', {BlockRoll, 0, UNTINTED_COLOR}},
        {'=', {BlockBridge, 0, UNTINTED_COLOR}},
        {'S', {BlockStairs, 0, UNTINTED_COLOR}},
        {'s', {BlockStairs, 1, UNTINTED_COLOR}},
    };
    return chars;
}

inline const std::map<char, UnitText>& UnitChars() {
    static const std::map<char, UnitText> chars = {
        {'R', {UnitStartSoldierRed}}, {'B', {UnitStartSoldierBlue}}, {'r', {UnitTinSoldierRed}},
        {'b', {UnitTinSoldierBlue}},  {'E', {UnitExitRed}},          {'F', {UnitExitBlue}},
    };
    return chars;
}

[[noreturn]] inline void Fail(const char* what, int x, int y) {
    std::fprintf(stderr, "LevelText: %s at cell (%d, %d)\n", what, x, y);
    std::abort();
}

inline void AddUnit(Level& level, IGameAssets* assets, const UnitText& text) {
    std::unique_ptr<Unit> unit = CreateUnit(text.Type, assets);
    if (!unit) {
        Fail("unknown unit type", text.CellX, text.CellY);
    }
    unit->Position = UnitFeet(text.CellX, text.CellY);
    unit->FacingLeft = text.FacingLeft ? 1 : 0;
    if (auto* spawner = dynamic_cast<StartSoldier*>(unit.get())) {
        spawner->ReleaseCount = text.ReleaseCount;
        spawner->ReleaseInterval = text.ReleaseInterval;
    }
    level.AddUnit(std::move(unit));
}

} // namespace Detail

inline void BuildLevel(Level& level, const LevelText& text, IGameAssets* assets = nullptr) {
    level.SetAssets(assets);
    level.ClearUnits();
    auto height = std::int32_t(text.Rows.size());
    auto width = height > 0 ? std::int32_t(text.Rows[0].size()) : 0;
    level.SetDefaultTile(EmptyTile());
    level.Init(width, height);
    std::map<Point, std::uint32_t> removed;
    std::vector<UnitText> gridUnits;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::string& row = text.Rows[std::size_t(y)];
        if (std::int32_t(row.size()) != width) {
            Detail::Fail("row length differs from the first row", 0, y);
        }
        for (std::int32_t x = 0; x < width; ++x) {
            char c = row[std::size_t(x)];
            if (c == '.' || c == '-' || c == '|') {
                continue;
            }
            if (auto b = Detail::BlockChars().find(c); b != Detail::BlockChars().end()) {
                const BlockDef* def =
                    BlockCatalogue::Standard().Find(b->second.Kind, b->second.Variant);
                BlockDef copy = *def;
                copy.Color = b->second.Color;
                if (!level.CanPlaceBlock(x, y, copy, false)) {
                    Detail::Fail("block does not fit", x, y);
                }
                level.PlaceBlock(x, y, copy, b->second.Variant, false, removed);
                continue;
            }
            if (auto u = Detail::UnitChars().find(c); u != Detail::UnitChars().end()) {
                UnitText unit = u->second;
                unit.CellX = x;
                unit.CellY = y;
                gridUnits.push_back(unit);
                continue;
            }
            Detail::Fail("unknown character", x, y);
        }
    }
    for (const UnitText& unit : gridUnits) {
        Detail::AddUnit(level, assets, unit);
    }
    for (const UnitText& unit : text.Units) {
        Detail::AddUnit(level, assets, unit);
    }
    level.Target = text.Target;
    for (std::size_t k = 0; k < text.Allowance.size() && k < std::size(level.BlockAllowance); ++k) {
        level.BlockAllowance[k] = text.Allowance[k];
    }
    level.Text1 = text.Text1;
    level.Text2 = text.Text2;
    level.StoreUnitStarts();
}

} // namespace TM::Testing
