/*
 * Tests placing and removing blocks on a 4 x 3 level built from text, whose only level block sits
 * at (0, 2). The fixture places each block as player-placed and passes every placement the same
 * removed map, which the tests then compare.
 */
#include "LevelText.h"
#include "game/Level.h"

#include <gtest/gtest.h>

namespace {

using TM::BlockCatalogue;
using TM::BlockDef;
using TM::Level;
using TM::Point;
using TM::Testing::BuildLevel;

const BlockDef& Def(std::int32_t kind, std::int64_t variant) {
    return *BlockCatalogue::Standard().Find(kind, variant);
}

class LevelBlocksTest : public testing::Test {
protected:
    void SetUp() override {
        // A level block at (0, 2) and a row of empty cells above it.
        BuildLevel(level, {{"....", "....", "#..."}});
    }

    void PlacePlayer(std::int32_t x, std::int32_t y, const BlockDef& def, std::uint32_t variant) {
        level.PlaceBlock(x, y, def, variant, true, removed);
    }

    Level level;
    std::map<Point, std::uint32_t> removed;
};

TEST_F(LevelBlocksTest, PlacingWritesTheShapeWithItsBlockFields) {
    BlockDef red = Def(TM::BlockLong, 1);
    red.Color = 0xFFFF0000;
    // Variant 1 of the long block stands upright. Placed at (2, 0), it fills (2, 0) as tile type 5
    // and (2, 1) as type 6, and each cell carries the kind, variant, colour, player flag and
    // origin (2, 0).
    PlacePlayer(2, 0, red, 1);
    const TM::Tile& top = level.GetTile(2, 0);
    const TM::Tile& bottom = level.GetTile(2, 1);
    EXPECT_EQ(top.TileType, 5u);
    EXPECT_EQ(bottom.TileType, 6u);
    for (const TM::Tile* t : {&top, &bottom}) {
        EXPECT_EQ(t->BlockKind, 2u);
        EXPECT_EQ(t->BlockVariant, 1u);
        EXPECT_EQ(t->BlockOrigin, (Point{2, 0}));
        EXPECT_EQ(t->Color, 0xFFFF0000u);
        EXPECT_EQ(t->PlayerPlaced, 1);
    }
    EXPECT_TRUE(level.GetTile(3, 0).IsEmpty());
    EXPECT_TRUE(removed.empty());
}

TEST_F(LevelBlocksTest, CanPlaceBlockRefusesOutsideCellsLevelBlocksAndOwnBlocksWithoutReplace) {
    PlacePlayer(1, 1, Def(TM::BlockSingle, 0), 0);
    struct Case {
        std::int32_t x, y;
        std::int32_t kind;
        int variant;
        bool allowReplace;
        bool fits;
    };
    // Around the player's single at (1, 1): a flat long block at (0, 1) covers (0, 1) and (1, 1),
    // so it fits only with replace allowed. An upright one at (1, 0) covers (1, 0) and (1, 1). At
    // x 0x7FFFFFFF the second cell lies past the grid.
    const Case cases[] = {
        {2, 0, TM::BlockLong, 0, false, true},
        {3, 0, TM::BlockLong, 0, false, false},  // right half outside
        {0, 2, TM::BlockSingle, 0, true, false}, // level block
        {-1, 0, TM::BlockSingle, 0, true, false},
        {0, 1, TM::BlockLong, 0, false, false}, // over the player block
        {0, 1, TM::BlockLong, 0, true, true},
        {1, 0, TM::BlockLong, 1, true, true},
        {2, 2, TM::BlockLong, 1, true, false}, // bottom outside
        {0x7FFFFFFF, 0, TM::BlockLong, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " kind " << c.kind);
        EXPECT_EQ(level.CanPlaceBlock(c.x, c.y, Def(c.kind, c.variant), c.allowReplace), c.fits);
    }
}

TEST_F(LevelBlocksTest, PlacingOverAPlayerBlockRemovesAllOfItAndReportsIt) {
    PlacePlayer(1, 0, Def(TM::BlockBridge, 0), 0); // cells (1,0) and (2,0)
    PlacePlayer(2, 1, Def(TM::BlockSingle, 0), 0);
    PlacePlayer(2, 0, Def(TM::BlockLong, 1), 1); // over (2,0) and (2,1)
    // The new block covers one cell of each old block. The removed map names each displaced block
    // once, by origin, with its kind (6 the bridge, 1 the single), and the bridge's other cell (1,
    // 0) is cleared too.
    EXPECT_EQ(removed, (std::map<Point, std::uint32_t>{{{1, 0}, 6}, {{2, 1}, 1}}));
    EXPECT_TRUE(level.GetTile(1, 0).IsEmpty());
    // A cleared cell keeps its own position as its origin.
    EXPECT_EQ(level.GetTile(1, 0).BlockOrigin, (Point{1, 0}));
    EXPECT_EQ(level.GetTile(2, 0).TileType, 5u);
    EXPECT_EQ(level.GetTile(2, 1).TileType, 6u);
}

TEST_F(LevelBlocksTest, RemovingEitherCellClearsTheWholeBlock) {
    for (Point named : {Point{1, 0}, Point{2, 0}}) {
        PlacePlayer(1, 0, Def(TM::BlockBridge, 0), 0);
        level.RemoveBlock(named.X, named.Y);
        for (std::int32_t x : {1, 2}) {
            const TM::Tile& t = level.GetTile(x, 0);
            EXPECT_EQ(t, ([&] {
                          TM::Tile e = TM::EmptyTile();
                          e.BlockOrigin = Point{x, 0};
                          return e;
                      }()));
        }
    }
}

TEST_F(LevelBlocksTest, ABlockTheCatalogueDoesNotKnowIsNotRemovable) {
    TM::Tile odd = level.GetTile(0, 2);
    odd.BlockVariant = 7;
    odd.PlayerPlaced = 1;
    level.SetTile(0, 2, odd);
    NRV::DebugCapture capture;
    level.RemoveBlock(0, 2);
    // Variant 7 is not in the catalogue, so removal leaves the tile as it was and reports through
    // the debug output naming Level::RemoveBlock.
    EXPECT_EQ(level.GetTile(0, 2), odd);
    EXPECT_TRUE(capture.Contains("Level::RemoveBlock"));
    EXPECT_FALSE(level.CanPlaceBlock(0, 2, Def(TM::BlockSingle, 0), true));
}

} // namespace
