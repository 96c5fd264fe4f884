// Blocks placed by the player's rules: within the allowance, on empty cells
// or over the player's own blocks, which come back.

#include "tools/solve/PlayerPlacement.h"

#include "tests/game/LevelText.h"

#include <gtest/gtest.h>

namespace {

using TM::Solve::PlaceAsPlayer;
using TM::Solve::Placement;

// Each test gets a fresh level from SetUp: four columns, two empty rows over a row of the level's
// own blocks, and an allowance of one single and one long block, with every other kind at zero.
// PlaceAsPlayer writes its reason for a refusal into why.
class PlayerPlacement : public testing::Test {
protected:
    void SetUp() override {
        TM::Testing::LevelText text;
        text.Rows = {"....", "....", "####"};
        // Zeroing every kind first is what makes the diagonal case below fail on the allowance.
        text.Allowance.assign(TM::BLOCK_KIND_COUNT, 0);
        text.Allowance[TM::BlockSingle] = 1;
        text.Allowance[TM::BlockLong] = 1;
        TM::Testing::BuildLevel(level, text);
    }

    TM::Level level;
    std::string why;
};

TEST_F(PlayerPlacement, RefusesWhatTheClickWouldRefuse) {
    struct Refused {
        std::vector<Placement> Blocks;
        const char* Reason;
    };
    // Each case gives the blocks as kind, variant, column and row, with a piece of the expected
    // reason; two singles fail because the allowance holds only one.
    const Refused cases[] = {
        {{{TM::BlockSingle, 0, 0, 2}}, "does not fit"}, // on the level's own block
        {{{TM::BlockLong, 0, 3, 0}}, "does not fit"},   // half outside the grid
        {{{TM::BlockSingle, 0, 0, 0}, {TM::BlockSingle, 0, 1, 0}}, "allowance"},
        {{{TM::BlockDiagonal, 0, 0, 0}}, "allowance"}, // a kind not allowed
        {{{TM::BlockSingle, 7, 0, 0}}, "no block"},    // no such variant
    };
    for (const Refused& c : cases) {
        // Each case works on a copy, so a refusal that changed the level could not spoil later
        // cases; the reason only has to contain the expected words.
        TM::Level copy(level);
        EXPECT_FALSE(PlaceAsPlayer(copy, c.Blocks, why));
        EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
    }
}

TEST_F(PlayerPlacement, ReplacingAPlayersBlockGivesItBack) {
    ASSERT_TRUE(PlaceAsPlayer(level, {{TM::BlockSingle, 0, 1, 1}}, why)) << why;
    // The long block covers the single, which returns to the allowance.
    ASSERT_TRUE(PlaceAsPlayer(level, {{TM::BlockLong, 0, 0, 1}, {TM::BlockSingle, 0, 2, 0}}, why))
        << why;
    // The long block at column 0, row 1 covers cell (1,1), so the single it replaced went back and
    // is spent again at (2,0), leaving both allowances at zero.
    EXPECT_EQ(level.GetTile(1, 1).BlockKind, std::uint32_t(TM::BlockLong));
    EXPECT_EQ(level.GetTile(2, 0).BlockKind, std::uint32_t(TM::BlockSingle));
    EXPECT_TRUE(level.GetTile(1, 1).PlayerPlaced);
    EXPECT_EQ(level.BlockAllowance[TM::BlockSingle], 0u);
    EXPECT_EQ(level.BlockAllowance[TM::BlockLong], 0u);
}

TEST(Placements, AreTheBlocksASolutionPlacesBeforeItsOneGo) {
    using TM::ReplayAction;
    std::vector<Placement> blocks;
    std::string why;
    const TM::Replay solution{"",
                              {},
                              "",
                              {ReplayAction::Place(0, TM::BlockLong, 1, 3, 4),
                               ReplayAction::Place(0, TM::BlockSingle, 0, 5, 6),
                               ReplayAction::Go(0)}};
    // Only the Place actions before the one Go become blocks, each keeping its kind, variant,
    // column and row in order while its first argument is dropped.
    ASSERT_TRUE(TM::Solve::Placements(solution, blocks, why)) << why;
    EXPECT_EQ(blocks,
              (std::vector<Placement>{{TM::BlockLong, 1, 3, 4}, {TM::BlockSingle, 0, 5, 6}}));

    // A course of play is not one set of blocks.
    const std::vector<ReplayAction> played[] = {
        {ReplayAction::Place(0, TM::BlockSingle, 0, 1, 1), ReplayAction::Take(4, 1, 1),
         ReplayAction::Go(5)},
        {ReplayAction::Go(0), ReplayAction::Stop(9), ReplayAction::Go(12)},
        {ReplayAction::Go(0), ReplayAction::Place(9, TM::BlockSingle, 0, 1, 1)},
    };
    for (const std::vector<ReplayAction>& actions : played) {
        // Each sequence holds a Take, a second Go or a Place after Go; the refusal must also leave
        // blocks empty, though it held two from the first call.
        EXPECT_FALSE(TM::Solve::Placements({"", {}, "", actions}, blocks, why));
        EXPECT_TRUE(blocks.empty());
        EXPECT_NE(why.find("action"), std::string::npos) << why;
    }
}

TEST(PlacementLine, IsTheSolutionFileForm) {
    EXPECT_EQ(TM::Solve::PlacementLine({TM::BlockLongDiagonal, 2, 13, 7}), "longramp 2 13 7");
}

} // namespace
