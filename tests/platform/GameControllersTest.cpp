/*
 * Checks GameControllers against a VirtualController. While the pad is attached, Read reports it
 * connected by name, with its buttons and axes in the standard layout, and Rumble requests reach
 * it. Once it is detached, Read reports nothing held and Rumble fails. A pad attached afterwards
 * is found again.
 */
#include "platform/GameControllers.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(GameControllersTest, AVirtualControllerIsReadInTheStandardLayoutUntilItIsUnplugged) {
    // Expects no controller at all before the virtual one is attached.
    EXPECT_FALSE(GameControllers::Read().connected);
    VirtualController pad("Test Pad");
    ASSERT_TRUE(pad.Attached());
    EXPECT_TRUE(GameControllers::Read().connected);
    pad.SetButton(PadButton::A, true);
    pad.SetButton(PadButton::DPadLeft, true);
    pad.SetAxis(PadAxis::LeftY, -20000);
    pad.SetAxis(PadAxis::RightTrigger, 32767);

    PadState state = GameControllers::Read();
    ASSERT_TRUE(state.connected);
    EXPECT_EQ(state.name, "Test Pad");
    EXPECT_TRUE(state.Held(PadButton::A));
    EXPECT_TRUE(state.Held(PadButton::DPadLeft));
    EXPECT_FALSE(state.Held(PadButton::B));
    EXPECT_EQ(state.Axis(PadAxis::LeftY), -20000);
    EXPECT_EQ(state.Axis(PadAxis::RightTrigger), 32767);

    pad.SetButton(PadButton::A, false);
    EXPECT_FALSE(GameControllers::Read().Held(PadButton::A));

    // The recorded request keeps both strengths; the duration is not part of it.
    EXPECT_TRUE(GameControllers::Rumble(0x4000, 0x1000, 100));
    ASSERT_FALSE(pad.Rumbles().empty());
    EXPECT_EQ(pad.Rumbles().front(), (VirtualController::RumbleRequest{0x4000, 0x1000}));

    pad.Detach();
    state = GameControllers::Read();
    EXPECT_FALSE(state.connected);
    // After detaching, no buttons read as held and Rumble returns false.
    EXPECT_EQ(state.buttons, 0u);
    EXPECT_FALSE(GameControllers::Rumble(0x4000, 0x1000, 100));

    // Plugged in again later, it is found again.
    VirtualController again("Second Pad");
    // Read finds the new pad with no further setup call.
    EXPECT_EQ(GameControllers::Read().name, "Second Pad");
}

} // namespace
} // namespace Platform
