#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/TinSoldier.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using TM::Level;
using TM::Point;
using TM::TinSoldier;
using TM::Unit;
using TM::Testing::FakeGameAssets;
using TM::Testing::LevelText;

// A level built from text with the fake assets; soldiers are 20 x 20 pixels
// standing on their feet, so their walking column is their Position.X.
class SoldierTest : public testing::Test {
protected:
    void Build(LevelText text) { TM::Testing::BuildLevel(level, text, &assets); }

    TinSoldier& Soldier(std::size_t n = 0) {
        for (const auto& unit : level.Units()) {
            if (auto* soldier = dynamic_cast<TinSoldier*>(unit.get()); soldier && n-- == 0) {
                return *soldier;
            }
        }
        ADD_FAILURE() << "no such soldier";
        static TinSoldier none(true);
        return none;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            level.StepUnits();
        }
    }

    FakeGameAssets assets;
    Level level;
};

TEST_F(SoldierTest, WalksOnePixelPerStepAndShowsItsWalkingAnimation) {
    Build({{".r...", "#####"}, {{TM::UnitTinSoldierBlue, 3, 0, true}}});
    Steps(5);
    EXPECT_EQ(Soldier(0).Position, (Point{48 + 5, 32}));
    EXPECT_EQ(Soldier(0).AnimationName, "Unit.TinSoldier.Red.R");
    EXPECT_EQ(Soldier(1).Position, (Point{112 - 5, 32}));
    EXPECT_EQ(Soldier(1).AnimationName, "Unit.TinSoldier.Blue.L");
    EXPECT_EQ(Soldier(1).OnGround, 1);
}

TEST_F(SoldierTest, ClimbsARampOnePixelUpForEachPixelAcross) {
    Build({{"......", "r./...", "######"}});
    Steps(47); // flat ground up to the foot of the ramp
    EXPECT_EQ(Soldier().Position, (Point{63, 64}));
    Steps(1);
    EXPECT_EQ(Soldier().Position, (Point{64, 63}));
    Steps(31);
    EXPECT_EQ(Soldier().Position, (Point{95, 32}));
    Steps(1); // over the top onto the empty cell beyond
    EXPECT_EQ(Soldier().Position, (Point{96, 32}));
    Steps(1);
    EXPECT_EQ(Soldier().Position, (Point{96, 33}));
}

TEST_F(SoldierTest, TurnsAtAWallItCannotClimbOnTheFirstStepItMeetsIt) {
    Build({{"r..#", "####"}});
    Steps(79); // X 16 -> 95, touching the wall's left edge
    EXPECT_EQ(Soldier().Position, (Point{95, 32}));
    EXPECT_EQ(Soldier().FacingLeft, 0);
    Steps(1);
    EXPECT_EQ(Soldier().Position, (Point{95, 32}));
    EXPECT_EQ(Soldier().FacingLeft, 1);
    Steps(1);
    EXPECT_EQ(Soldier().Position, (Point{94, 32}));
    EXPECT_EQ(Soldier().AnimationName, "Unit.TinSoldier.Red.L");
}

TEST_F(SoldierTest, ClimbsARiseOfOnePixelButTurnsAtTwo) {
    // Standing on the lower ramp, the soldier has the overhanging diagonal
    // ahead: its underside at pixel 63 of the next column is one or two
    // pixels above the soldier's feet.
    struct Case {
        std::int32_t feet;
        Point after;
        bool turned;
    };
    const Case cases[] = {{64, {63, 63}, false}, {65, {62, 65}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feet);
        Build({{"....", ".\\..", "./..", "####"}});
        auto soldier = TM::CreateUnit(TM::UnitTinSoldierRed, &assets);
        soldier->Position = Point{62, c.feet};
        soldier->FacingLeft = 0;
        level.AddUnit(std::move(soldier));
        Steps(1);
        EXPECT_EQ(Soldier().Position, c.after);
        EXPECT_EQ(Soldier().FacingLeft, c.turned ? 1 : 0);
    }
}

TEST_F(SoldierTest, FallsOntoARampSurfaceAndWalksOnAlongIt) {
    Build({{"..r.", "....", "../.", "####"}});
    // Feet at 32, centre column at pixel 16 of the ramp cell whose surface
    // there is 64 + 31 - 16 = 79.
    Steps(47);
    EXPECT_EQ(Soldier().Position, (Point{80, 79}));
    EXPECT_EQ(Soldier().OnGround, 0);
    EXPECT_EQ(Soldier().AnimationName, "Unit.TinSoldier.Red.Stand.R");
    Steps(1);
    EXPECT_EQ(Soldier().Position, (Point{81, 78}));
    EXPECT_EQ(Soldier().AnimationName, "Unit.TinSoldier.Red.R");
}

TEST_F(SoldierTest, WalksDownASlopeAtHalfSpeedKeepingItsWalkingAnimation) {
    Build({{"r...", "#\\..", "####"}});
    Steps(17); // X 16 -> 33 on the flat, then the slope begins
    EXPECT_EQ(Soldier().Position, (Point{33, 32}));
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        ASSERT_EQ(Soldier().AnimationName, "Unit.TinSoldier.Red.R") << "step " << i;
    }
    // Each pixel down costs a step of falling and a step of walking.
    EXPECT_EQ(Soldier().Position, (Point{63, 62}));
}

TEST_F(SoldierTest, StairsCarryUpOneWayAndLetThroughTheOther) {
    Build({{".....", "r.S..", "#####"}, {{TM::UnitTinSoldierBlue, 4, 1, true}}});
    Steps(79);
    EXPECT_EQ(Soldier(0).Position, (Point{95, 32})); // climbed the stairs
    // The blue soldier walked left through them at floor level.
    EXPECT_EQ(Soldier(1).Position, (Point{144 - 79, 64}));
}

TEST_F(SoldierTest, RollsNeitherBlockNorHoldASoldierUp) {
    Build({{"r.o..", "##o##", ".....", "#####"}});
    Steps(48); // X 64: over the roll in row 1, through the roll in row 0
    EXPECT_EQ(Soldier().Position.X, 64);
    Steps(64 + 2);
    EXPECT_EQ(Soldier().Position.Y, 96);
}

TEST_F(SoldierTest, DrownsOnWaterLeavingASplashThatLastsEightTenthsOfASecond) {
    Build({{"R....", "##~##"}});
    Steps(48);
    ASSERT_EQ(level.Out, 1);
    EXPECT_EQ(Soldier().Position, (Point{64, 32}));
    Steps(1);
    EXPECT_EQ(level.Out, 0);
    EXPECT_EQ(assets.sounds, (std::vector<std::string>{"Splash"}));
    const Unit& splash = *level.Units().back();
    EXPECT_EQ(splash.UnitType, TM::UnitSplash);
    EXPECT_EQ(splash.Position, (Point{64, 32}));
    EXPECT_EQ(splash.Static, 1);
    Steps(1);
    EXPECT_EQ(level.Units().size(), 2u); // the soldier is gone
    level.Update(0.79f);
    EXPECT_EQ(level.Units().size(), 2u);
    level.Update(0.05f);
    EXPECT_EQ(level.Units().size(), 1u);
}

TEST_F(SoldierTest, ResetForPlayRemovesSplashesWithTheSoldiers) {
    Build({{"R....", "##~##"}});
    Steps(49);
    ASSERT_EQ(level.Units().back()->UnitType, TM::UnitSplash);
    level.ResetForPlay();
    for (const auto& unit : level.Units()) {
        EXPECT_NE(unit->UnitType, TM::UnitSplash);
    }
}

TEST_F(SoldierTest, WaterIsOnlyASingleOrLongBlockInWaterColour) {
    Build({{"r.........", "####=-####"}});
    TM::Tile bridge = level.GetTile(4, 1);
    bridge.Color = TM::WATER_COLOR;
    level.SetTile(4, 1, bridge);
    Steps(150);
    EXPECT_EQ(Soldier().Position, (Point{166, 32}));
    EXPECT_TRUE(assets.sounds.empty());
}

TEST_F(SoldierTest, ArrivesOnlyOnceStandingOnAnExitOfItsOwnColour) {
    Build({{"r", ".", "E", "#"}, {}, 1});
    Steps(64); // falling through the exit's bounds
    EXPECT_EQ(Soldier().Position.Y, 96);
    EXPECT_EQ(level.Arrived, 0u);
    EXPECT_FALSE(level.IsDone());
    Steps(1);
    EXPECT_EQ(level.Arrived, 1u);
    EXPECT_TRUE(level.IsDone());
    EXPECT_EQ(assets.sounds, (std::vector<std::string>{"LevelDone"}));
    Steps(1);
    EXPECT_EQ(level.Units().size(), 1u);
}

TEST_F(SoldierTest, PassesExitsOfTheOtherColour) {
    Build({{"r.F.E", "#####"}, {}, 2});
    Steps(60);
    EXPECT_EQ(level.Arrived, 0u);
    Steps(60);
    EXPECT_EQ(level.Arrived, 1u);
    EXPECT_FALSE(level.IsDone());
    EXPECT_EQ(assets.sounds, (std::vector<std::string>{"Goal"}));
}

TEST_F(SoldierTest, SeesExitsAddedAndRemovedWhileTheLevelRuns) {
    Build({{"r.....", "######"}});
    Steps(1); // the soldier has looked for exits once
    auto exit = TM::CreateUnit(TM::UnitExitRed, &assets);
    exit->Position = TM::Testing::UnitFeet(4, 0);
    Unit* added = exit.get();
    level.AddUnit(std::move(exit));
    Steps(120);
    EXPECT_EQ(level.Arrived, 1u);

    added->Dead = 1;
    auto soldier = TM::CreateUnit(TM::UnitTinSoldierRed, &assets);
    soldier->Position = TM::Testing::UnitFeet(0, 0);
    soldier->FacingLeft = 0;
    level.AddUnit(std::move(soldier));
    Steps(150);
    EXPECT_EQ(level.Arrived, 1u);
    EXPECT_EQ(level.Units().size(), 1u);
}

TEST_F(SoldierTest, UpdateRunsOneStepPerFiftiethOfASecondAndAnimatesByTheFrameTime) {
    Build({{"r...", "####"}});
    level.Update(0.05f);
    EXPECT_EQ(Soldier().Position.X, 18);
    ASSERT_EQ(assets.advanced.size(), 3u);
    EXPECT_FLOAT_EQ(assets.advanced[0], 20.0f);
    EXPECT_FLOAT_EQ(assets.advanced[1], 20.0f);
    EXPECT_NEAR(assets.advanced[2], 10.0f, 1e-3);
    EXPECT_NEAR(level.StepTime, 0.01f, 1e-6);
    level.Update(0.005f);
    EXPECT_EQ(Soldier().Position.X, 18);
    level.Update(0.006f);
    EXPECT_EQ(Soldier().Position.X, 19);
    // A frame time too large to count down runs one step instead of hanging.
    level.Update(1e30f);
    EXPECT_EQ(Soldier().Position.X, 20);
}

TEST_F(SoldierTest, UpdateIgnoresAFrameTimeThatIsNegativeOrNotANumber) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), -0.05f,
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        Build({{"r...", "####"}});
        level.Update(0.03f);
        assets.advanced.clear();
        level.Update(bad);
        EXPECT_EQ(Soldier().Position.X, 17);
        EXPECT_TRUE(assets.advanced.empty());
        EXPECT_NEAR(level.StepTime, 0.01f, 1e-6);
        level.Update(0.01f);
        EXPECT_EQ(Soldier().Position.X, 18);
    }
}

} // namespace
