/*
 * Checks unit construction by type number. It covers which class, colour and settings each type
 * yields, how a value list in the fake assets supplies bounds and a picture, and when SetAnimation
 * restarts the animation clock.
 */
#include "game/Unit.h"

#include "FakeGameAssets.h"
#include "game/Level.h"
#include "game/StartSoldier.h"
#include "game/TinSoldier.h"

#include <gtest/gtest.h>

namespace {

using TM::Rect;
using TM::Unit;
using TM::Testing::FakeGameAssets;

TEST(UnitTest, CreateUnitMakesTheClassColourAndSettingsOfEachType) {
    struct Case {
        std::int32_t type;
        bool soldier;
        bool spawner;
        bool red;
        std::uint8_t isStatic;
        float lifetime;
    };
    // Soldier types 0 and 5 are the only non-static ones, 2 and 4 are spawners, and only type 6
    // has a lifetime. Red is checked only for soldiers and spawners.
    const Case cases[] = {
        {0, true, false, true, 0, 0.0f},   {1, false, false, false, 1, 0.0f},
        {2, false, true, true, 1, 0.0f},   {3, false, false, false, 1, 0.0f},
        {4, false, true, false, 1, 0.0f},  {5, true, false, false, 0, 0.0f},
        {6, false, false, false, 1, 0.8f},
    };
    FakeGameAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Unit> unit = TM::CreateUnit(c.type, &assets);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->UnitType, c.type);
        EXPECT_EQ(unit->Static, c.isStatic);
        EXPECT_FLOAT_EQ(unit->Lifetime, c.lifetime);
        auto* soldier = dynamic_cast<TM::TinSoldier*>(unit.get());
        auto* spawner = dynamic_cast<TM::StartSoldier*>(unit.get());
        EXPECT_EQ(soldier != nullptr, c.soldier);
        EXPECT_EQ(spawner != nullptr, c.spawner);
        if (soldier) {
            EXPECT_EQ(soldier->Red, c.red ? 1 : 0);
            EXPECT_EQ(soldier->ColorSuffix, c.red ? ".Red" : ".Blue");
        }
        if (spawner) {
            EXPECT_EQ(spawner->Red, c.red ? 1 : 0);
        }
    }
    // Types below 0 or above 6 give no unit.
    for (std::int32_t type : {-1, 7, 1000}) {
        EXPECT_EQ(TM::CreateUnit(type, &assets), nullptr);
    }
}

TEST(UnitTest, ValueListGivesBoundsAndTheFirstAnimationOrImage) {
    FakeGameAssets assets;
    assets.SetBounds("Unit.Exit.Blue", -7, -21, 15, 22);
    assets.values["Unit.Exit.Blue"]["Image"] = "Exit.Still";
    std::unique_ptr<Unit> exit = TM::CreateUnit(TM::UnitExitBlue, &assets);
    // SetBounds takes x, y, width and height, while Rect holds edges: -7 + 15 = 8 and -21 + 22 =
    // 1.
    EXPECT_EQ(exit->Bounds, (Rect{-7, -21, 8, 1}));
    EXPECT_EQ(exit->ImageName, "Exit.Still");
    EXPECT_EQ(exit->AnimationName, "");
    // Halved toward zero, then moved to the feet.
    exit->Position = {100, 50};
    // -7 / 2 = -3, -21 / 2 = -10, 15 / 2 = 7 and 22 / 2 = 11, then shifted by the position (100,
    // 50).
    EXPECT_EQ(exit->GetBounds(), (Rect{100 - 3, 50 - 10, 100 - 3 + 7, 50 - 10 + 11}));

    // An animation wins over an image.
    assets.values["Unit.Exit.Blue"]["Animation"] = "Exit.Wave";
    exit = TM::CreateUnit(TM::UnitExitBlue, &assets);
    EXPECT_EQ(exit->AnimationName, "Exit.Wave");
    EXPECT_EQ(exit->ImageName, "");

    // Without a value list the bounds are empty and nothing is shown.
    std::unique_ptr<Unit> bare = TM::CreateUnit(TM::UnitExitRed, nullptr);
    EXPECT_EQ(bare->Bounds, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(bare->AnimationName, "");
    EXPECT_EQ(bare->ImageName, "");
}

TEST(UnitTest, SetAnimationLeavesARunningAnimationUndisturbed) {
    FakeGameAssets assets;
    std::unique_ptr<Unit> soldier = TM::CreateUnit(TM::UnitTinSoldierRed, &assets);
    soldier->SetAnimation("Walk");
    TM::Level level;
    soldier->Animate(level, 0.25f);
    // 0.25 seconds passed to Animate shows as 250 in the animation time.
    EXPECT_FLOAT_EQ(soldier->AnimationPos.Time, 250.0f);
    soldier->SetAnimation("Walk");
    EXPECT_FLOAT_EQ(soldier->AnimationPos.Time, 250.0f);
    // Switching to an image is what lets the next SetAnimation start from zero and clear the image
    // name.
    soldier->SetImage("Still");
    soldier->SetAnimation("Walk");
    EXPECT_FLOAT_EQ(soldier->AnimationPos.Time, 0.0f);
    EXPECT_EQ(soldier->ImageName, "");
}

} // namespace
