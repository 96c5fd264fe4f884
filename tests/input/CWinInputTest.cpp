/*
 * Drives CWinInput through the rig's window messages, manual clock, pointer and joysticks. Keys
 * arrive as key messages carrying a scan code and extended bit, and Frame advances the clock
 * before each Update. Tests then check keys, names, bindings and recorded events. Key codes double
 * as virtual keys: the same number is passed to KeyPressed and compared with FirstPressedVKey.
 */
#include "input/CWinInput.h"

#include "InputRig.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

namespace {

using namespace Zandrel;
using Platform::WParam;

class CWinInputTest : public InputTest::Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        ASSERT_TRUE(input.Initialize(&environment, window.get()));
        input.AddListener(&recorder);
    }
    void TearDown() override {
        input.RemoveAllListeners();
        input.Release();
        Rig::TearDown();
    }

    // Update always gets 0.016 seconds; advanceMs only moves the clock, which the key-repeat
    // timing follows.
    void Frame(std::uint64_t advanceMs = 16) {
        ms += advanceMs;
        input.Update(0.016f);
    }

    CWinInput input;
};

TEST_F(CWinInputTest, KeyMessagesHoldTheKeyOfTheirPhysicalKey) {
    struct Case {
        const char* what;
        std::uint32_t virtualKey;
        int scanCode;
        bool extended;
        int key;
    };
    // The key is the scan code, plus 128 when the extended bit is set: right Control is 29 + 128 =
    // 157 and cursor Up is 72 + 128 = 200. Right Shift and the non-extended numeric-pad keys keep
    // their scan codes.
    const Case cases[] = {
        {"left Shift", Platform::VK_SHIFT, 42, false, 42},
        {"right Shift", Platform::VK_SHIFT, 54, false, 54},
        {"left Control", Platform::VK_CONTROL, 29, false, 29},
        {"right Control", Platform::VK_CONTROL, 29, true, 157},
        {"right Alt", Platform::VK_MENU, 56, true, 184},
        {"Enter", Platform::VK_RETURN, 28, false, 28},
        {"numeric-pad Enter", Platform::VK_RETURN, 28, true, 156},
        {"cursor Up", Platform::VK_UP, 72, true, 200},
        {"numeric-pad Up", Platform::VK_UP, 72, false, 72},
        {"cursor Left", Platform::VK_LEFT, 75, true, 203},
        {"numeric-pad Left", Platform::VK_LEFT, 75, false, 75},
        {"Delete", Platform::VK_DELETE, 83, true, 211},
        {"numeric-pad Delete", Platform::VK_DELETE, 83, false, 83},
        {"F3", 0x72, 61, false, 61},
    };
    for (const Case& c : cases) {
        Key(c.virtualKey, c.scanCode, c.extended, true);
        EXPECT_EQ(input.FirstPressedVKey(), c.key) << c.what;
        EXPECT_TRUE(input.KeyPressed(c.key)) << c.what;
        Frame(); // the press is seen, so the release is not held back
        Key(c.virtualKey, c.scanCode, c.extended, false);
        EXPECT_FALSE(input.KeyPressed(c.key)) << c.what;
        EXPECT_EQ(input.FirstPressedVKey(), 0) << c.what;
    }
}

TEST_F(CWinInputTest, F3PressAnswersReleasedKeyPressedOnce) {
    Key(0x72, 61, false, true);
    Frame();
    EXPECT_TRUE(input.ReleasedKeyPressed(KEY_F3));
    // An auto-repeat down does not rearm the once-per-press answer; a release followed by a new
    // press does, even before the next update.
    Key(0x72, 61, false, true); // auto-repeat message
    Frame();
    EXPECT_FALSE(input.ReleasedKeyPressed(KEY_F3));
    Key(0x72, 61, false, false);
    Key(0x72, 61, false, true);
    EXPECT_TRUE(input.ReleasedKeyPressed(KEY_F3));
    auto down = recorder.OfType(IET_MAPPED_KEY_DOWN);
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down[0].Param1, KEY_F3);
}

TEST_F(CWinInputTest, ATapBetweenTwoUpdatesCountsOnceAtTheNextUpdate) {
    struct Case {
        const char* what;
        std::uint32_t down;
        std::uint32_t up;
        WParam downParam;
        Platform::LParam downL;
        Platform::LParam upL;
        int key;
    };
    // Down and up both arrive before the next update. The key is still held at that update and
    // released at the one after, and ReleasedKeyPressed answers true once.
    const Case cases[] = {
        {"P", Platform::WM_KEYDOWN, Platform::WM_KEYUP, 'P', KeyLParam(25, false, false),
         KeyLParam(25, false, true), 25},
        {"F2", Platform::WM_KEYDOWN, Platform::WM_KEYUP, 0x71, KeyLParam(60, false, false),
         KeyLParam(60, false, true), 60},
        {"left button", Platform::WM_LBUTTONDOWN, Platform::WM_LBUTTONUP, Platform::MK_LBUTTON, 0,
         0, KEY_MOUSE_LEFT_BUTTON},
    };
    for (const Case& c : cases) {
        Frame();
        Post(c.down, c.downParam, c.downL);
        // Key releases repeat the virtual key in wParam; the button release carries no button
        // flags.
        Post(c.up, c.down == Platform::WM_KEYDOWN ? c.downParam : 0, c.upL);
        Frame();
        EXPECT_TRUE(input.KeyPressed(c.key)) << c.what;
        EXPECT_TRUE(input.ReleasedKeyPressed(c.key)) << c.what;
        EXPECT_FALSE(input.ReleasedKeyPressed(c.key)) << c.what;
        Frame();
        EXPECT_FALSE(input.KeyPressed(c.key)) << c.what;
        EXPECT_FALSE(input.ReleasedKeyPressed(c.key)) << c.what;
    }
}

TEST_F(CWinInputTest, HeldKeyRepeatsThroughMessagesWithTheSystemTiming) {
    // Repeat events follow the clock, not the messages. Ten 48 ms frames reach 480 ms with only
    // the press counted, 20 ms more reach 500 ms and add the first repeat, and 28 ms after that
    // comes the next.
    Key('A', 30, false, true);
    for (int t = 0; t < 10; ++t) { // 480 ms of frames with repeat messages
        Frame(48);
        Key('A', 30, false, true);
    }
    EXPECT_EQ(recorder.OfType(IET_VKEY_DOWN).size(), 1u);
    Frame(20);
    Key('A', 30, false, true);
    EXPECT_EQ(recorder.OfType(IET_VKEY_DOWN).size(), 2u);
    Frame(28);
    Key('A', 30, false, true);
    EXPECT_EQ(recorder.OfType(IET_VKEY_DOWN).size(), 3u);
    Key('A', 30, false, false);
    EXPECT_EQ(recorder.OfType(IET_VKEY_UP).size(), 1u);
}

TEST_F(CWinInputTest, AltGrDropsTheLeftControlTheSystemAddsButKeepsARealOne) {
    // A lone Control down followed by the extended right Alt is dropped, leaving only key 184 (56
    // + 128) held.
    Key(Platform::VK_CONTROL, 29, false, true);
    Key(Platform::VK_MENU, 56, true, true);
    EXPECT_FALSE(input.KeyPressed(29));
    EXPECT_TRUE(input.KeyPressed(184));
    Key(Platform::VK_MENU, 56, true, false);

    // Control held down on its own before AltGr stays held.
    Key(Platform::VK_CONTROL, 29, false, true);
    // When Control is pressed twice before the right Alt, it is kept, so both the Control and Alt
    // queries hold.
    Key(Platform::VK_CONTROL, 29, false, true);
    Key(Platform::VK_MENU, 56, true, true);
    EXPECT_TRUE(input.KeyPressed(29));
    EXPECT_TRUE(input.KeyPressed(184));
    EXPECT_TRUE(input.CtrlPressed());
    EXPECT_TRUE(input.AltPressed());
}

TEST_F(CWinInputTest, UpdateReadsButtonsAndMotionFromThePointer) {
    pointer.position = {300, 200};
    Frame();
    // The first update compares with (0, 0).
    EXPECT_TRUE(input.KeyPressed(KEY_MOUSE_RIGHT));
    EXPECT_TRUE(input.KeyPressed(KEY_MOUSE_DOWN));
    // From (300, 200) to (295, 206), x moves 5, which holds nothing, while y moves 6 and holds
    // down; the right and middle buttons make the mask 6.
    pointer.position = {295, 206};
    pointer.buttons = Platform::MK_RBUTTON | Platform::MK_MBUTTON;
    Frame();
    EXPECT_FALSE(input.KeyPressed(KEY_MOUSE_LEFT)); // 5 is not beyond the threshold
    EXPECT_FALSE(input.KeyPressed(KEY_MOUSE_RIGHT));
    EXPECT_TRUE(input.KeyPressed(KEY_MOUSE_DOWN));
    EXPECT_EQ(input.MouseButtons(), 6);
    EXPECT_EQ(input.MouseX(), 295);
    // A 15-pixel move left holds left, and the unchanged y releases down.
    pointer.position = {280, 206};
    pointer.buttons = 0;
    Frame();
    EXPECT_TRUE(input.KeyPressed(KEY_MOUSE_LEFT));
    EXPECT_FALSE(input.KeyPressed(KEY_MOUSE_DOWN));
    EXPECT_EQ(input.MouseButtons(), 0);
    EXPECT_FALSE(recorder.OfType(IET_MOUSE_UPDATE).empty());
}

TEST_F(CWinInputTest, NamesDevicesAndMapsOfTheFixedKeySet) {
    EXPECT_EQ(input.VKeyCount(), KEY_COUNT);
    EXPECT_EQ(input.MapKeyToVKey(291), 291);
    EXPECT_EQ(input.VKeyName(223), "Joystick 1 Button 0");
    EXPECT_EQ(input.VKeyName(290), "Joystick 2 Button 31");
    EXPECT_EQ(input.VKeyName(257), "Joystick 2 up");
    EXPECT_EQ(input.VKeyName(84), "na");
    EXPECT_EQ(input.VKeyName(26), "\xDC");
    EXPECT_EQ(input.VKeyName(292), "Mousewheel down");
    // Mouse keys such as 216 and the wheel's 291 belong to device 1 and joystick key 260 to device
    // 2, while device 3 has no name with no joystick attached.
    EXPECT_EQ(input.VKeyDevice(216), 1);
    EXPECT_EQ(input.VKeyDevice(291), 1);
    EXPECT_EQ(input.VKeyDevice(260), 2);
    EXPECT_EQ(input.DeviceName(2), "Joystick");
    EXPECT_EQ(input.DeviceName(3), ""); // no joystick attached
    EXPECT_EQ(input.DeviceControlName(1), "Escape");
    EXPECT_EQ(input.WindowsKeyToKey(226), 86);
    EXPECT_EQ(input.WindowsKeyToKey(240), 0);
    EXPECT_FALSE(input.DeviceHasForce(0));
    EXPECT_FALSE(input.SetDeviceForce(0, 0, 50));
    EXPECT_STREQ(CWinInput::KeyName(160), "naz");
    EXPECT_STREQ(CWinInput::KeyName(219), "");
}

TEST_F(CWinInputTest, AttachedJoysticksArePushedBeyondTheThreshold) {
    // Keys 219 to 290 are the joystick keys; with none attached at SetUp, none is held.
    for (int k = 219; k <= 290; ++k) {
        ASSERT_FALSE(input.KeyPressed(k));
    }
    // Joystick 0 is attached before Initialize runs again, and it comes back as device 3; device 4
    // stays unnamed.
    input.Release();
    joysticks[0] = {};
    ASSERT_TRUE(input.Initialize(&environment, window.get()));
    EXPECT_EQ(input.DeviceName(3), "Joystick 1");
    EXPECT_EQ(input.DeviceName(4), "");

    struct Case {
        std::uint32_t x, y, buttons;
        std::vector<int> held;
    };
    // An axis holds a key only when more than 16000 from the centre 32768: 16768 and 48768 hold
    // nothing, while 16767 and 48769 hold 219 and 222. Buttons 3 hold 223 and 224.
    const Case cases[] = {
        {32768, 32768, 0, {}},         {16768, 48768, 0, {}},
        {16767, 48769, 0, {219, 222}}, {65535, 0, 3, {220, 221, 223, 224}},
        {32768, 32768, 4, {}}, // only two buttons are read
    };
    for (const Case& c : cases) {
        joysticks[0] = {c.x, c.y, c.buttons};
        Frame();
        std::vector<int> held;
        for (int k = 219; k <= 290; ++k) {
            if (input.KeyPressed(k)) {
                held.push_back(k);
            }
        }
        EXPECT_EQ(held, c.held) << c.x << "," << c.y;
    }
    joysticks[0] = {0, 32768, 0};
    Frame();
    // Unplugging joystick 0 leaves 219 held from its last x = 0, while joystick 1 at x = 0 with
    // button bit 0 holds 255 and 259.
    joysticks.erase(0);
    joysticks[1] = {0, 32768, 1};
    Frame();
    EXPECT_TRUE(input.KeyPressed(255));
    EXPECT_TRUE(input.KeyPressed(259));
    EXPECT_TRUE(input.KeyPressed(219)); // an unreadable joystick keeps its state
}

TEST_F(CWinInputTest, ActionFiresOnTheKeyOfItsEntry) {
    // The TRIGGER_PRESSED action fires once for the press and release of key 57, and the
    // TRIGGER_HELD action fires on the Control press.
    input.AddAction("Jump", 57, XInput::TRIGGER_PRESSED);
    input.AddAction("Crouch", 29, XInput::TRIGGER_HELD);
    Key(Platform::VK_SPACE, 57, false, true);
    Key(Platform::VK_SPACE, 57, false, false);
    Key(Platform::VK_CONTROL, 29, false, true);
    std::vector<std::string> names;
    for (const auto& event : recorder.OfType(IET_ACTION)) {
        names.push_back(event.Text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Jump", "Crouch"}));
}

TEST_F(CWinInputTest, BindingsSurviveANewInstance) {
    input.SetBinding(1, 57);
    input.SetBinding(2, 217);
    input.SetBinding(3, 260);
    NRV::IO::ByteBuffer buffer;
    {
        NRV::IO::MemoryStream out(buffer, NRV::IO::STREAM_WRITE);
        ASSERT_TRUE(input.SaveBindings(out));
    }
    // The first instance is released before a second one initializes on the same window and loads
    // the saved stream.
    input.RemoveAllListeners();
    input.Release();

    CWinInput other;
    ASSERT_TRUE(other.Initialize(&environment, window.get()));
    NRV::IO::MemoryStream in(buffer.Data(), buffer.Size());
    EXPECT_TRUE(other.LoadBindings(in));
    EXPECT_EQ(other.BindingVKey(1), 57);
    EXPECT_EQ(other.BindingVKey(2), 217);
    EXPECT_EQ(other.BindingVKey(3), 260);
}

} // namespace
