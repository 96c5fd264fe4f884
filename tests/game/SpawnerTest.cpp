/*
 * Checks the soldier spawner's release timing, what it releases, and how a reset restores it.
 * ReleaseSteps steps the level and records each step, counted from 1, on which level.Out changed.
 * Its results show when each soldier came out. A spawner fresh from the file and one after
 * ResetForPlay time their first release differently.
 */
#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/StartSoldier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TM::Level;
using TM::StartSoldier;
using TM::Testing::FakeGameAssets;
using TM::Testing::LevelText;
using TM::Testing::UnitText;

class SpawnerTest : public testing::Test {
protected:
    void Build(std::int32_t count, std::int32_t interval, bool facingLeft = false) {
        // The spawner is the only unit in the level text, standing at cell (2, 0).
        UnitText spawner{TM::UnitStartSoldierBlue, 2, 0, facingLeft, count, interval};
        TM::Testing::BuildLevel(level, LevelText{{".....", "#####"}, {spawner}}, &assets);
    }

    // The spawner stays first in the unit list because released soldiers are added after it. The
    // reference cast throws if the first unit is not a spawner.
    StartSoldier& Spawner() { return dynamic_cast<StartSoldier&>(*level.Units().front()); }

    // The steps (counted from 1) at which a soldier came out.
    std::vector<int> ReleaseSteps(int steps) {
        std::vector<int> released;
        for (int step = 1; step <= steps; ++step) {
            std::int32_t before = level.Out;
            level.StepUnits();
            if (level.Out != before) {
                released.push_back(step);
            }
        }
        return released;
    }

    FakeGameAssets assets;
    Level level;
};

TEST_F(SpawnerTest, AfterAResetReleasesOnTheFirstStepAndThenEveryInterval) {
    Build(3, 50);
    level.ResetForPlay();
    EXPECT_EQ(ReleaseSteps(300), (std::vector<int>{1, 51, 101}));
    EXPECT_EQ(level.Out, 3);
    // The spawner and the three soldiers it released.
    EXPECT_EQ(level.Units().size(), 4u);
}

TEST_F(SpawnerTest, FreshFromTheFileTheTimerCountsUpFromFiftyOne) {
    struct Case {
        std::int32_t interval;
        std::vector<int> steps;
    };
    // The first release falls at step interval − 50, but no earlier than step 1. Later releases
    // follow one interval apart. For interval 100 that gives 50, then 150; for interval 52 it
    // gives 2, then 54.
    const Case cases[] = {
        {30, {1, 31}},
        {51, {1, 52}},
        {52, {2, 54}},
        {100, {50, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Build(2, c.interval);
        EXPECT_EQ(ReleaseSteps(200), c.steps);
    }
}

TEST_F(SpawnerTest, ReleasedSoldierHasTheSpawnersColourPlaceAndFacingAndStepsAtOnce) {
    Build(1, 50, true);
    level.StepUnits();
    ASSERT_EQ(level.Units().size(), 2u);
    const TM::Unit& soldier = *level.Units().back();
    EXPECT_EQ(soldier.UnitType, TM::UnitTinSoldierBlue);
    EXPECT_EQ(soldier.FacingLeft, 1);
    // Released at the spawner's feet and already one pixel on its way.
    EXPECT_EQ(soldier.Position, (TM::Point{Spawner().Position.X - 1, Spawner().Position.Y}));
}

TEST_F(SpawnerTest, StoppingARunRemovesSoldiersAndRestartsEverySpawner) {
    Build(2, 10);
    // The reset below must put the spawner back at its stored start, not where it was moved.
    level.Units().front()->Position = {0, 0}; // moved after its start was stored
    ReleaseSteps(30);
    level.Arrived = 1;
    ASSERT_EQ(level.Out, 2);
    level.ResetForPlay();
    EXPECT_EQ(level.Units().size(), 1u);
    EXPECT_EQ(level.Out, 0);
    EXPECT_EQ(level.Arrived, 0u);
    EXPECT_EQ(Spawner().ReleasedSoFar, 0);
    // After a reset the timer sits at the interval, so release comes on the first step and then
    // every 10 steps.
    EXPECT_EQ(Spawner().ReleaseTimer, 10);
    EXPECT_EQ(Spawner().Position, TM::Testing::UnitFeet(2, 0));
    EXPECT_EQ(ReleaseSteps(30), (std::vector<int>{1, 11}));
}

} // namespace
