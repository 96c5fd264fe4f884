#include "game/LevelProof.h"

#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/PlayerPlacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace TM {
namespace {

// One red soldier walks right towards its exit over a gap at cell (3, 2),
// with a free row above its head.
class LevelProofTest : public testing::Test {
protected:
    LevelProofTest() {
        Testing::BuildLevel(level, {{"........", "R......E", "###.####"}, {}, 1, {0, 1, 0, 0, 1}},
                            &assets);
        std::copy(std::begin(level.BlockAllowance), std::end(level.BlockAllowance), allowance);
    }
    void Place(Point cell, std::int32_t kind, std::uint32_t variant) {
        ASSERT_EQ(
            PlayerPlacing::Place(level, allowance, cell, kind, variant, PlayerPlacing::BLOCK_COLOR),
            PlayerPlacing::Result::Placed);
    }

    Testing::FakeGameAssets assets;
    Level level;
    PlayerPlacing::Allowance allowance{};
};

TEST_F(LevelProofTest, ThePlayersBlocksInReadingOrderThenGoSolveTheLevelAgain) {
    const NRV::IO::ByteBuffer bytes = level.Save();
    // A two-cell block out of the way (one placement, not one per cell),
    // then the block over the gap; the level's own blocks are no part of
    // the proof.
    Place({5, 0}, BlockLongDiagonal, 1);
    Place({3, 2}, BlockSingle, 0);
    const Replay proof = LevelProof::FromPlayerBlocks(level);
    const std::vector<ReplayAction> expected{
        ReplayAction::Place(0, BlockLongDiagonal, 1, 5, 0),
        ReplayAction::Place(0, BlockSingle, 0, 3, 2),
        ReplayAction::Go(0),
    };
    EXPECT_EQ(proof.Actions, expected);

    const ReplayRunner::Result result = LevelProof::Check(bytes, &assets, proof);
    EXPECT_EQ(result.What, ReplayRunner::Outcome::Solved) << ReplayRunner::Describe(result);
}

TEST_F(LevelProofTest, WithoutPlayerBlocksTheProofOnlyGoesAndDoesNotSolveAGap) {
    const Replay proof = LevelProof::FromPlayerBlocks(level);
    EXPECT_EQ(proof.Actions, std::vector<ReplayAction>{ReplayAction::Go(0)});
    EXPECT_EQ(LevelProof::Check(level.Save(), &assets, proof).What,
              ReplayRunner::Outcome::NotSolved);
}

TEST(LevelProofPathTest, TheProofLiesBesideALevelFileAndNowhereElse) {
    const struct {
        const char* level;
        const char* proof;
    } cases[] = {
        {"data/levelcastle.dat", "data/levelcastle.sol"},
        {"data/level7.dat", "data/level7.sol"},
        {"data/level.dat", ""},
        {"data/levelcastle.txt", ""},
        {"castle.dat", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelProof::ProofPath(c.level), c.proof) << c.level;
    }
}

} // namespace
} // namespace TM
