/*
 * Checks LevelProof. Check replays a Replay's actions against a saved level's bytes and reports
 * Solved, NotSolved or CannotRun, and ProofPath names the proof file that sits beside a level
 * file.
 */
#include "game/LevelProof.h"

#include "FakeGameAssets.h"
#include "LevelText.h"

#include <gtest/gtest.h>

#include <vector>

namespace TM {
namespace {

// One red soldier walks right towards its exit over a gap at cell (3, 1):
// the proof is played against the level file's bytes, as saved.
TEST(LevelProofTest, CheckPlaysTheProofAgainstTheLevelAsSaved) {
    Testing::FakeGameAssets assets;
    Level level;
    // An 8 x 2 level with a spawner at (0, 0), an exit at (7, 0) and a gap at (3, 1); target 1,
    // with allowance 0 for kind 0 and 1 for kind 1.
    Testing::BuildLevel(level, {{"R......E", "###.####"}, {}, 1, {0, 1}}, &assets);
    const NRV::IO::ByteBuffer bytes = level.Save();
    // Filling the gap solves the level, doing nothing leaves it unsolved, and placing a block the
    // allowances forbid stops the run.
    const struct {
        const char* name;
        std::vector<ReplayAction> actions;
        ReplayRunner::Outcome outcome;
    } cases[] = {
        {"block over the gap",
         {ReplayAction::Place(20, BlockSingle, 0, 3, 1), ReplayAction::Go(40)},
         ReplayRunner::Outcome::Solved},
        {"no block", {ReplayAction::Go(0)}, ReplayRunner::Outcome::NotSolved},
        {"block the level does not allow",
         {ReplayAction::Place(0, BlockLong, 0, 3, 1), ReplayAction::Go(0)},
         ReplayRunner::Outcome::CannotRun},
    };
    for (const auto& c : cases) {
        Replay proof;
        proof.Actions = c.actions;
        const ReplayRunner::Result result = LevelProof::Check(bytes, &assets, proof);
        EXPECT_EQ(result.What, c.outcome) << c.name << ": " << ReplayRunner::Describe(result);
    }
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
    // Only "data/level<name>.dat" with a non-empty name gets a ".sol" sibling; every other path
    // yields an empty string.
    for (const auto& c : cases) {
        EXPECT_EQ(LevelProof::ProofPath(c.level), c.proof) << c.level;
    }
}

} // namespace
} // namespace TM
