/*
 * Checks the outcome queries on small built levels: how many soldiers the spawner has yet to
 * release, how many are walking, and whether those together can still meet the level's target.
 */
#include "game/Outcome.h"

#include "FakeGameAssets.h"
#include "LevelText.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::LevelText;
using Testing::UnitText;

TEST(OutcomeTest, TargetIsReachableWhileSoldiersToComeAndWalkingCoverWhatIsNeeded) {
    const std::vector<std::string> dry = {"....", "####"};
    const std::vector<std::string> wet = {"....", "~~~~"};
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t released;
        std::uint32_t target;
        int steps;
        bool reachable;
        std::uint64_t toCome;
        std::uint64_t walking;
    } cases[] = {
        {"all still to come", dry, 2, 2, 0, true, 2, 0},
        {"too few ever released", dry, 1, 2, 0, false, 1, 0},
        {"one out, one to come", dry, 2, 2, 1, true, 1, 1},
        {"nothing needed", dry, 0, 0, 0, true, 0, 0},
        {"the only soldier drowned", wet, 1, 1, 200, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::FakeGameAssets assets;
        Level level;
        UnitText spawner{UnitStartSoldierBlue, 1, 0, false, c.released, 500};
        // Each case gets fresh assets and a fresh level, and ResetForPlay comes before the fixed
        // number of steps is run.
        Testing::BuildLevel(level, LevelText{c.rows, {spawner}, c.target}, &assets);
        level.ResetForPlay();
        // On the water row, 200 steps let the single soldier walk out and drown, leaving none to
        // come or walking, so a target of one is out of reach.
        for (int i = 0; i < c.steps; ++i) {
            level.Update(Level::STEP_SECONDS);
        }
        EXPECT_EQ(SoldiersToCome(level), c.toCome);
        EXPECT_EQ(SoldiersWalking(level), c.walking);
        EXPECT_EQ(TargetReachable(level), c.reachable);
    }
}

} // namespace
} // namespace TM
