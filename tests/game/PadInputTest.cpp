/*
 * Drives PadInput from a VirtualController: each Poll reads the controller and, unless play has
 * claimed the pad for that poll, reports menu keys through the callback given at construction.
 * Tests set buttons and axes, poll, and compare the key names sent, or query the pad's play-side
 * state after a claimed poll. A press is reported once, and a held direction repeats on
 * HeldRepeat's timing.
 */
#include "game/PadInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TM {
namespace {

using Platform::PadAxis;
using Platform::PadButton;
using Platform::VirtualController;

// A virtual controller read through SDL's controller layer, and the keys
// the menus get from it.
class PadInputTest : public ::testing::Test {
protected:
    // The callback collects key names. The first poll lets the pad find the controller, which
    // already exists because members are built in declaration order, and controller and keys come
    // before pad.
    PadInputTest() : pad([this](const char* key) { keys.push_back(key); }) { pad.Poll(0.02f); }

    // Clears keys so that only this poll's output comes back; with claimed set, the claim is made
    // just before the poll it applies to.
    std::vector<std::string> Poll(bool claimed = false) {
        keys.clear();
        if (claimed) {
            pad.ClaimForPlay();
        }
        pad.Poll(0.02f);
        return keys;
    }
    void Tap(PadButton button) {
        controller.SetButton(button, true);
        Poll();
        controller.SetButton(button, false);
        Poll();
    }

    VirtualController controller{"Test Pad"};
    std::vector<std::string> keys;
    PadInput pad;
};

TEST_F(PadInputTest, InTheMenusTheControllerIsTheArrowsReturnEscapeAndP) {
    ASSERT_TRUE(pad.Connected());
    EXPECT_EQ(pad.Name(), "Test Pad");
    struct Case {
        PadButton button;
        const char* key;
    };
    const Case cases[] = {
        {PadButton::DPadDown, "Down"},   {PadButton::DPadLeft, "Left"}, {PadButton::DPadUp, "Up"},
        {PadButton::DPadRight, "Right"}, {PadButton::A, "Return"},      {PadButton::B, "Escape"},
        {PadButton::Start, "P"},
    };
    for (const Case& c : cases) {
        controller.SetButton(c.button, true);
        EXPECT_EQ(Poll(), std::vector<std::string>{c.key}) << c.key;
        // The same button still held on the next poll sends nothing.
        EXPECT_TRUE(Poll().empty()) << c.key << " held";
        controller.SetButton(c.button, false);
        Poll();
    }
    // Unmapped buttons say nothing.
    controller.SetButton(PadButton::Y, true);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(PadInputTest, TheStickPastHalfItsTravelIsAnArrowAndRepeatsWhileHeld) {
    // 100 short of the direction threshold sends nothing, while -30000 is past it.
    controller.SetAxis(PadAxis::LeftX, -PadInput::STICK_DIRECTION + 100);
    EXPECT_TRUE(Poll().empty());
    controller.SetAxis(PadAxis::LeftX, -30000);
    EXPECT_EQ(Poll(), std::vector<std::string>{"Left"});
    keys.clear();
    // One poll that covers the delay plus half an interval yields exactly one repeat.
    pad.Poll(HeldRepeat::DELAY + HeldRepeat::INTERVAL / 2);
    EXPECT_EQ(keys, std::vector<std::string>{"Left"});
}

TEST_F(PadInputTest, ClaimedByPlayItSendsNoKeysAndItsPressesAreForPlay) {
    controller.SetButton(PadButton::B, true);
    controller.SetButton(PadButton::DPadRight, true);
    EXPECT_TRUE(Poll(true).empty());
    EXPECT_TRUE(pad.ForPlay());
    EXPECT_TRUE(pad.Pressed(PadButton::B));
    EXPECT_EQ(pad.StepsX(), 1);
    // A direction held on into a menu is no fresh press there.
    EXPECT_TRUE(Poll().empty());
    EXPECT_FALSE(pad.ForPlay());
    EXPECT_FALSE(pad.Pressed(PadButton::B));
}

TEST_F(PadInputTest, TheStickHasADeadZoneAndTheTriggerCountsPastHalf) {
    controller.SetAxis(PadAxis::LeftX, PadInput::STICK_DEAD_ZONE - 1);
    // Just inside the dead zone X reads exactly 0, and full negative Y travel reads -1.
    controller.SetAxis(PadAxis::LeftY, -32767);
    controller.SetAxis(PadAxis::RightTrigger, 0);
    Poll(true);
    EXPECT_EQ(pad.StickX(), 0.0f);
    EXPECT_FLOAT_EQ(pad.StickY(), -1.0f);
    EXPECT_FALSE(pad.TriggerHeld());
    controller.SetAxis(PadAxis::RightTrigger, 32767);
    Poll(true);
    EXPECT_TRUE(pad.TriggerHeld());
}

TEST_F(PadInputTest, RumbleReachesTheControllerOnlyWhileSwitchedOn) {
    pad.Rumble(0x3000, 0x1000, 80);
    pad.EnableRumble(false);
    pad.Rumble(0xFFFF, 0xFFFF, 200);
    std::vector<VirtualController::RumbleRequest> started;
    for (const auto& r : controller.Rumbles()) {
        // Only requests with some strength count, which leaves out zero requests that end a
        // rumble; the strong one made while rumble was off must not appear.
        if (r.low != 0 || r.high != 0) {
            started.push_back(r);
        }
    }
    EXPECT_EQ(started, (std::vector<VirtualController::RumbleRequest>{{0x3000, 0x1000}}));
}

TEST_F(PadInputTest, TheLastInputIsTheControllersUntilAnotherDeviceIsUsed) {
    EXPECT_FALSE(pad.LastInputFromPad());
    Tap(PadButton::X);
    EXPECT_TRUE(pad.LastInputFromPad());
    pad.NoteOtherInput();
    EXPECT_FALSE(pad.LastInputFromPad());
}

TEST_F(PadInputTest, AnUnpluggedControllerReadsReleasedAndAFreshOneIsFound) {
    controller.SetButton(PadButton::A, true);
    Poll();
    controller.Detach();
    EXPECT_TRUE(Poll().empty());
    EXPECT_FALSE(pad.Connected());
    EXPECT_FALSE(pad.Held(PadButton::A));
    // A controller appearing after the detach is found by the next poll.
    VirtualController other("Other Pad");
    Poll();
    EXPECT_EQ(pad.Name(), "Other Pad");
}

} // namespace
} // namespace TM
