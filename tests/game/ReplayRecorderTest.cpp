/*
 * Checks how the replay recorder turns frame times and play events into stepped actions. Building
 * time is counted in whole steps with the remainder carried over; the half-step note in the first
 * test implies a step of 0.02 s. Marching steps also advance the clock. A Stop starts a new
 * attempt whose building edits are all restated at step zero.
 */
#include "game/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <limits>

namespace TM {
namespace {

constexpr std::int32_t SINGLE = 1;

TEST(ReplayRecorderTest, ActionsTakeTheStepOfBuildingTimeAndMarchingSteps) {
    ReplayRecorder recorder;
    recorder.Begin("level7", 42, "1.2.0");
    // 0.05 s is 2.5 steps, so the Place below is stamped at step 2.
    recorder.Build(0.05f); // two whole steps, a half left over
    recorder.Placed(SINGLE, 0, {3, 4});
    recorder.Build(0.01f); // the half and this make the third
    recorder.Went();
    // After Go at step 3, these two marching steps bring the clock to 5.
    recorder.Stepped();
    recorder.Stepped();
    const Replay& replay = recorder.Attempt();
    EXPECT_EQ(replay.LevelName, "level7");
    EXPECT_EQ(replay.LevelHash, 42u);
    EXPECT_EQ(replay.Version, "1.2.0");
    EXPECT_EQ(replay.Actions, (std::vector<ReplayAction>{ReplayAction::Place(2, SINGLE, 0, 3, 4),
                                                         ReplayAction::Go(3)}));
    EXPECT_EQ(recorder.Step(), 5u);
}

TEST(ReplayRecorderTest, StopStartsAnAttemptFromTheBlocksStandingAtStepZero) {
    ReplayRecorder recorder;
    recorder.Begin("level7", 42, "");
    recorder.Build(1.0f);
    recorder.Placed(SINGLE, 0, {3, 4});
    recorder.Build(1.0f);
    recorder.Taken({3, 4});
    recorder.Placed(SINGLE, 0, {5, 4});
    recorder.Went();
    recorder.Stepped();
    // From here a fresh attempt is recorded. The earlier edits are kept in order, each restamped
    // at step 0, and the clock restarts, so 0.1 s of building puts Go at step 5.
    recorder.Stopped();
    recorder.Build(0.1f);
    recorder.Went();
    EXPECT_EQ(recorder.Attempt().Actions,
              (std::vector<ReplayAction>{
                  ReplayAction::Place(0, SINGLE, 0, 3, 4), ReplayAction::Take(0, 3, 4),
                  ReplayAction::Place(0, SINGLE, 0, 5, 4), ReplayAction::Go(5)}));
}

TEST(ReplayRecorderTest, ClockNeitherOverflowsNorTakesBrokenTime) {
    ReplayRecorder recorder;
    recorder.Begin("", 0, "");
    // Negative and NaN times add nothing.
    recorder.Build(-1.0f);
    recorder.Build(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(recorder.Step(), 0u);
    recorder.Build(1e30f);
    recorder.Build(1e30f);
    // Two huge times and a step saturate at UINT32_MAX rather than wrapping round.
    recorder.Stepped();
    EXPECT_EQ(recorder.Step(), UINT32_MAX);
}

} // namespace
} // namespace TM
