/*
 * Plays replays on a small level and checks the outcome the runner reports. It checks the solved
 * step counts, the block count, and the text Describe gives. Each action that cannot be carried
 * out ends the play as CannotRun with a step-stamped reason. A march that never ends is cut off at
 * MAX_RUN_STEPS. Run mutates the level it is given, so tests that run more than once rebuild it
 * first.
 */
#include "game/ReplayRunner.h"

#include "FakeGameAssets.h"
#include "LevelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TM {
namespace {

using Outcome = ReplayRunner::Outcome;

// One red soldier walks right towards its exit over a gap at cell (3, 1):
// one single block over the gap brings it home.
class ReplayRunnerTest : public testing::Test {
protected:
    ReplayRunnerTest() {
        Testing::BuildLevel(level, {{"R......E", "###.####"}, {}, 1, {0, 1}}, &assets);
    }

    // Wraps the actions in a Replay with no other fields set and plays them on the fixture level.
    ReplayRunner::Result Run(std::vector<ReplayAction> actions) {
        Replay replay;
        replay.Actions = std::move(actions);
        return ReplayRunner::Run(level, replay);
    }

    Testing::FakeGameAssets assets;
    Level level;
};

TEST_F(ReplayRunnerTest, BlockOverTheGapSolvesTheLevel) {
    const ReplayRunner::Result result =
        Run({ReplayAction::Place(0, BlockSingle, 0, 3, 1), ReplayAction::Go(0)});
    ASSERT_EQ(result.What, Outcome::Solved) << ReplayRunner::Describe(result);
    EXPECT_EQ(result.Blocks, 1u);
    // Go is at step 0 here, so the marching steps and the replay clock agree.
    EXPECT_EQ(result.Steps, result.ReplayStep);
    EXPECT_EQ(ReplayRunner::Describe(result),
              "solved in " + std::to_string(result.Steps) + " steps");
    // The placed block stays on the level after the run, coloured as a player block.
    EXPECT_EQ(level.GetTile(3, 1).Color, PlayerPlacing::BLOCK_COLOR);
}

TEST_F(ReplayRunnerTest, WithoutTheBlockTheLevelIsNotSolved) {
    const ReplayRunner::Result result = Run({ReplayAction::Go(0)});
    EXPECT_EQ(result.What, Outcome::NotSolved);
    EXPECT_EQ(ReplayRunner::Describe(result), "not solved");
}

TEST_F(ReplayRunnerTest, FailedTryThenStopAndBuildGivesTheSameRunAsAFreshStart) {
    Testing::FakeGameAssets freshAssets;
    Level fresh;
    // A second level and its own assets, so the direct run does not disturb the fixture level used
    // by the run below.
    Testing::BuildLevel(fresh, {{"R......E", "###.####"}, {}, 1, {0, 1}}, &freshAssets);
    Replay direct;
    direct.Actions = {ReplayAction::Place(0, BlockSingle, 0, 3, 1), ReplayAction::Go(0)};
    const ReplayRunner::Result first = ReplayRunner::Run(fresh, direct);

    // The soldier has fallen into the gap by step 150; the block goes in a
    // cell it first held wrongly.
    const ReplayRunner::Result again =
        Run({ReplayAction::Place(10, BlockSingle, 0, 4, 0), ReplayAction::Go(20),
             ReplayAction::Stop(170), ReplayAction::Take(175, 4, 0),
             ReplayAction::Place(180, BlockSingle, 0, 3, 1), ReplayAction::Go(200)});
    ASSERT_EQ(first.What, Outcome::Solved);
    ASSERT_EQ(again.What, Outcome::Solved) << ReplayRunner::Describe(again);
    // Steps counts only the marching of the last attempt, which is identical to the fresh run.
    // ReplayStep adds the 200 building steps before the last Go.
    EXPECT_EQ(again.Steps, first.Steps);
    EXPECT_EQ(again.ReplayStep, 200 + first.Steps);
    // Only the block still standing counts; the one taken back at step 175 does not.
    EXPECT_EQ(again.Blocks, 1u);
}

TEST_F(ReplayRunnerTest, ActionThatCannotHappenStopsThePlayAndSaysWhy) {
    const struct {
        const char* name;
        std::vector<ReplayAction> actions;
        const char* why;
    } cases[] = {
        {"over a level block",
         {ReplayAction::Place(5, BlockSingle, 0, 0, 1)},
         "step 5: the single block does not fit at (0, 1)"},
        {"off the grid",
         {ReplayAction::Place(0, BlockSingle, 0, 8, 0)},
         "step 0: the single block does not fit at (8, 0)"},
        {"none left",
         {ReplayAction::Place(0, BlockSingle, 0, 3, 1),
          ReplayAction::Place(0, BlockSingle, 0, 4, 0)},
         "step 0: no single block left to place"},
        {"kind the level does not give",
         {ReplayAction::Place(0, BlockDiagonal, 0, 3, 1)},
         "step 0: no ramp block left to place"},
        {"taking back a level block",
         {ReplayAction::Take(3, 0, 1)},
         "step 3: nothing to take back at (0, 1)"},
        {"building while marching",
         {ReplayAction::Go(0), ReplayAction::Place(7, BlockSingle, 0, 3, 1)},
         "step 7: blocks change only while building, not while the soldiers march"},
        {"stop while building", {ReplayAction::Stop(4)}, "step 4: Stop while building"},
        {"go twice",
         {ReplayAction::Go(0), ReplayAction::Go(9)},
         "step 9: Go! while the soldiers march"},
        {"steps going back",
         {ReplayAction::Go(10), ReplayAction::Stop(5)},
         "step 5: a step before the one of the action above"},
    };
    for (const auto& c : cases) {
        Testing::FakeGameAssets caseAssets;
        // Each case rebuilds the fixture level, because an earlier case may have left blocks or
        // soldiers on it.
        Testing::BuildLevel(level, {{"R......E", "###.####"}, {}, 1, {0, 1}}, &caseAssets);
        const ReplayRunner::Result result = Run(c.actions);
        EXPECT_EQ(result.What, Outcome::CannotRun) << c.name;
        // The reason is prefixed with the step of the action that failed. An out-of-order step is
        // reported at the later action's own step.
        EXPECT_EQ(result.Why, c.why) << c.name;
    }
}

TEST_F(ReplayRunnerTest, EndlessMarchIsCutShort) {
    // A soldier pacing between two walls, far from any exit, and a replay
    // that lets it pace for ever before stopping.
    Testing::BuildLevel(level, {{"#r..#E", "######"}, {}, 1}, &assets);
    // Stop at UINT32_MAX would let the soldier pace without end. The runner gives up at its cap
    // and reports the cap as the replay step.
    const ReplayRunner::Result result = Run({ReplayAction::Go(0), ReplayAction::Stop(UINT32_MAX)});
    EXPECT_EQ(result.What, Outcome::CannotRun);
    EXPECT_EQ(result.ReplayStep, ReplayRunner::MAX_RUN_STEPS);
}

} // namespace
} // namespace TM
