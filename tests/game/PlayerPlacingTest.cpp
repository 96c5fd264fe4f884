/*
 * Tests PlayerPlacing on a working copy of the level's block allowance: Place spends one block of
 * a kind into a cell, Take gives a block back, and Placed counts the blocks now on the level.
 */
#include "game/PlayerPlacing.h"

#include "LevelText.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

// Three empty cells on a floor; two single blocks and one long block to place.
class PlayerPlacingTest : public testing::Test {
protected:
    PlayerPlacingTest() {
        Testing::BuildLevel(level, {{"...", "###"}, {}, 0, {0, 2, 1}});
        // Place and Take change this copy, not level.BlockAllowance, and the tests read the copy
        // to see what is left.
        std::copy(std::begin(level.BlockAllowance), std::end(level.BlockAllowance), allowance);
    }

    PlayerPlacing::Result Place(std::int32_t kind, Point cell) {
        return PlayerPlacing::Place(level, allowance, cell, kind, 0, PlayerPlacing::BLOCK_COLOR);
    }

    Level level;
    PlayerPlacing::Allowance allowance{};
};

TEST_F(PlayerPlacingTest, ReplacingTheLongBlockGivesItBackAndUsesASingle) {
    ASSERT_EQ(Place(BlockLong, {0, 0}), PlayerPlacing::Result::Placed);
    EXPECT_EQ(allowance[BlockLong], 0u);
    // The single goes into (1, 0), a cell the long block covers, so the whole long block is
    // removed: it returns to the allowance and (0, 0) is left empty.
    ASSERT_EQ(Place(BlockSingle, {1, 0}), PlayerPlacing::Result::Placed);
    EXPECT_EQ(allowance[BlockLong], 1u);
    EXPECT_EQ(allowance[BlockSingle], 1u);
    EXPECT_EQ(PlayerPlacing::Placed(level, allowance), 1u);
    EXPECT_EQ(level.GetTile(0, 0).BlockKind, std::uint32_t(BlockEmpty));
}

TEST_F(PlayerPlacingTest, RefusesWhatThePlayerMayNotDo) {
    EXPECT_EQ(Place(BlockSingle, {0, 1}), PlayerPlacing::Result::DoesNotFit); // level block
    EXPECT_EQ(Place(BlockSingle, {3, 0}), PlayerPlacing::Result::DoesNotFit); // off the grid
    EXPECT_EQ(Place(BlockStairs, {0, 0}), PlayerPlacing::Result::NoneLeft);
    EXPECT_FALSE(PlayerPlacing::Take(level, allowance, {0, 1}));
    EXPECT_EQ(PlayerPlacing::Placed(level, allowance), 0u);
}

TEST_F(PlayerPlacingTest, TakingBackGivesTheBlockBackAndAnEmptyCellStaysEmpty) {
    ASSERT_EQ(Place(BlockSingle, {2, 0}), PlayerPlacing::Result::Placed);
    EXPECT_TRUE(PlayerPlacing::Take(level, allowance, {2, 0}));
    // (1, 0) was never filled, yet Take still reports true, and the allowance stays at two.
    EXPECT_TRUE(PlayerPlacing::Take(level, allowance, {1, 0}));
    EXPECT_EQ(allowance[BlockSingle], 2u);
    EXPECT_EQ(PlayerPlacing::Placed(level, allowance), 0u);
}

} // namespace
} // namespace TM
