/*
 * Drives CDXInput over a fake device layer that the fixture fills with a keyboard, a mouse, a
 * force-feedback joystick with a hat, and a plain joystick. Each test sets raw control values in
 * FakeDeviceState and calls Frame to advance the rig's clock and run Update. It then reads keys,
 * names, analog values and recorded events, or checks the force and acquisition maps that
 * FakeDevices writes. SetUp swaps in the fake source and initializes the back end against the
 * rig's window, and TearDown releases it before restoring the previous source.
 */
#include "input/CDXInput.h"

#include "FakeDevices.h"
#include "InputRig.h"
#include "core/IDebugService.h"
#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Zandrel;
using Platform::ControlAxis;
using Platform::ControlType;
using Platform::DeviceKind;

class CDXInputTest : public InputTest::Rig {
protected:
    // Devices: 0 keyboard (Escape, Delete, Up), 1 mouse, 2 a joystick with
    // force feedback and a hat, 3 a second joystick.
    void SetUp() override {
        Rig::SetUp();
        devices.devices = {
            {"Keyboard",
             DeviceKind::Keyboard,
             false,
             {{"Esc", ControlType::Button, ControlAxis::None, 0, 0, false, false, 1, 27},
              {"Delete", ControlType::Button, ControlAxis::None, 0, 0, false, false, 211, 46},
              {"Up", ControlType::Button, ControlAxis::None, 0, 0, false, false, 200, 0}}},
            {"Mouse",
             DeviceKind::Mouse,
             false,
             {{"X-Axis", ControlType::RelativeAxis, ControlAxis::X},
              {"Y-Axis", ControlType::RelativeAxis, ControlAxis::Y},
              {"Button 0", ControlType::Button},
              {"Button 1", ControlType::Button},
              {"Button 2", ControlType::Button}}},
            {"Pad",
             DeviceKind::Joystick,
             true,
             {{"X-Axis", ControlType::AbsoluteAxis, ControlAxis::X, 0, 65535, true},
              {"Y-Axis", ControlType::AbsoluteAxis, ControlAxis::Y, 0, 65535, true},
              {"Rumble", ControlType::Button, ControlAxis::None, 0, 0, false, true},
              {"Button 0", ControlType::Button},
              {"Button 1", ControlType::Button},
              {"POV", ControlType::Hat}}},
            {"Stick",
             DeviceKind::Joystick,
             false,
             {{"X-Axis", ControlType::AbsoluteAxis, ControlAxis::X}, {"Trigger"}}},
        };
        // The values line up with each device's controls in order: the pad axes start at the
        // centre 32768 and the hat at -1, which holds no POV key.
        devices.values = {{0, {0, 0, 0}},
                          {1, {0, 0, 0, 0, 0}},
                          {2, {32768, 32768, 0, 0, 0, -1}},
                          {3, {32768, 0}}};
        // The previous source is kept so TearDown can put it back after the back end has released
        // the fakes.
        previous =
            Platform::InputDevices::SetSource(std::make_unique<InputTest::FakeDevices>(&devices));
        ASSERT_TRUE(input.Initialize(&environment, window.get()));
        input.AddListener(&recorder);
    }
    void TearDown() override {
        input.RemoveAllListeners();
        input.Release();
        Platform::InputDevices::SetSource(std::move(previous));
        Rig::TearDown();
    }

    // Update always gets 0.016 seconds; advanceMs only changes how far the clock moves.
    void Frame(std::uint64_t advanceMs = 16) {
        ms += advanceMs;
        input.Update(0.016f);
    }

    std::string HeldNames() {
        std::string names;
        // Starts at 1 to skip virtual key 0, "No Key", and joins names in virtual-key order, which
        // fixes the order of names in the expected strings.
        for (int vkey = 1; vkey < input.VKeyCount(); ++vkey) {
            if (input.VKeyPressed(vkey)) {
                names += (names.empty() ? "" : ",") + input.VKeyName(vkey);
            }
        }
        return names;
    }

    InputTest::FakeDeviceState devices;
    CDXInput input;

private:
    std::unique_ptr<Platform::InputDeviceSource> previous;
};

TEST_F(CDXInputTest, ControlsGetVirtualKeysAndTheirFixedKeyCodes) {
    // No Key, wheel 2, keyboard 3, mouse 2 + 2 + 3, pad 2 + 2 + 2 + 4, stick 2 + 1.
    EXPECT_EQ(input.VKeyCount(), 26);
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(211)), "Delete");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(291)), "Mousewheel up");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(212)), "X-Axis down");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(217)), "Button 1");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(222)), "Y-Axis up");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(224)), "Button 1");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(256)), "X-Axis up");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(259)), "Trigger");
    EXPECT_EQ(input.VKeyName(input.MapKeyToVKey(200)), "Up");
    EXPECT_EQ(input.VKeyDevice(input.MapKeyToVKey(259)), 3);
    EXPECT_EQ(input.DeviceName(2), "Pad");
    EXPECT_EQ(input.AnalogControlCount(), 4);
    EXPECT_EQ(input.AnalogControlName(2), "POV");
    // Delete's Windows key (46) has the key code 211 too; Escape's (27) 1.
    devices.values[0] = {0, 0x80, 0};
    Frame();
    EXPECT_TRUE(input.KeyPressed(211));
    EXPECT_FALSE(input.KeyPressed(1));
}

TEST_F(CDXInputTest, AxesAndHatsHoldTheirKeysAroundTheCentre) {
    struct Case {
        std::int32_t x;
        std::int32_t hat;
        std::string held;
    };
    // The table marks the dead zone around 32768: 16767 and 48767 hold nothing, 16766 holds down
    // and 48768 holds up. Hat readings are in hundredths of a degree and hold one or two
    // directions; -1 and 0xFFFF both hold none.
    const Case cases[] = {
        {32768, -1, ""},
        {16767, 0xFFFF, ""},
        {16766, -1, "X-Axis down"},
        {48767, -1, ""},
        {48768, -1, "X-Axis up"},
        {32768, 4500, "POV right,POV up"},
        {32768, 0, "POV up"},
        {32768, 13500, "POV right,POV down"},
        {32768, 22500, "POV left,POV down"},
        {32768, 31500, "POV left,POV up"},
    };
    for (const Case& c : cases) {
        devices.values[2] = {c.x, 32768, 0, 0, 0, c.hat};
        Frame();
        EXPECT_EQ(HeldNames(), c.held) << c.x << " " << c.hat;
    }
    // The hat's analog value is its last reading, 31500, divided by 100, while the X axis reads
    // back its raw 32768.
    EXPECT_EQ(input.AnalogControlValue(2), 315);
    EXPECT_EQ(input.AnalogControlValue(0), 32768);
}

TEST_F(CDXInputTest, MouseAxesHoldWhenMovedBeyondTheThreshold) {
    struct Case {
        std::int32_t x;
        std::string held;
    };
    // Each read is compared with the previous one, starting from 0. A change of +300 holds up, +5
    // holds nothing, +6 holds up, -111 holds down, and an unchanged 200 releases it, so a move
    // must exceed 5.
    for (Case c : {Case{300, "X-Axis up"}, Case{305, ""}, Case{311, "X-Axis up"},
                   Case{200, "X-Axis down"}, Case{200, ""}}) {
        devices.values[1] = {c.x, 0, 0, 0, 0};
        Frame();
        EXPECT_EQ(HeldNames(), c.held) << c.x;
    }
}

TEST_F(CDXInputTest, ButtonsFeedTheKeyQueries) {
    // Escape, the mouse's Button 1 and the pad's Button 0 go down together, giving three mapped
    // key-down events with the keyboard's first.
    devices.values[0] = {0x80, 0, 0};
    devices.values[1] = {0, 0, 0, 0x80, 0};
    devices.values[2] = {32768, 32768, 0, 0x80, 0, -1};
    Frame();
    EXPECT_TRUE(input.ReleasedKeyPressed(1));
    EXPECT_FALSE(input.ReleasedKeyPressed(1));
    // Mouse Button 1 is bit 1, so the mask reads 2.
    EXPECT_EQ(input.MouseButtons(), 2);
    EXPECT_TRUE(input.KeyPressed(223));
    auto mapped = recorder.OfType(IET_MAPPED_KEY_DOWN);
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_EQ(mapped[0].Param1, 1);
}

TEST_F(CDXInputTest, FailedReadsKeepTheLastKeyStates) {
    devices.values[0] = {0x80, 0, 0};
    Frame();
    // With the poll forced to fail, the zeroed values are never taken in, so Escape stays down.
    devices.poll[0] = Platform::PollResult::Failed;
    devices.values[0] = {0, 0, 0};
    Frame();
    EXPECT_TRUE(input.KeyPressed(1));
    // With the override gone Read finds no values and fails, and the held state again survives.
    devices.poll.erase(0);
    devices.values.erase(0);
    Frame();
    EXPECT_TRUE(input.KeyPressed(1));
}

TEST_F(CDXInputTest, ForceIsClampedAndCombinedOverTheAxes) {
    EXPECT_TRUE(input.DeviceHasForce(2));
    EXPECT_FALSE(input.DeviceHasForce(3));
    EXPECT_EQ(input.DeviceForceAxes(2), 2);
    // The force 150 is clamped to 100 and scaled by 100 into direction 10000; with one axis set,
    // the magnitude equals it.
    EXPECT_TRUE(input.SetDeviceForce(2, 0, 150));
    EXPECT_EQ(devices.directions[2], (std::vector<std::int32_t>{10000, 0}));
    EXPECT_EQ(devices.magnitude[2], 10000);
    EXPECT_TRUE(input.SetDeviceForce(2, 1, -30));
    EXPECT_EQ(devices.directions[2], (std::vector<std::int32_t>{10000, -3000}));
    // The force -30 becomes -3000, and the magnitude is the length of the direction vector: the
    // square root of 10000² + 3000² is about 10440.3, kept as 10440.
    EXPECT_EQ(devices.magnitude[2], 10440);
    EXPECT_TRUE(devices.playing[2]);

    NRV::DebugCapture capture;
    // The pad has two force axes, so axis 2 fails; the stick has no force feedback, and device 9
    // does not exist.
    EXPECT_FALSE(input.SetDeviceForce(2, 2, 10));
    EXPECT_TRUE(capture.Contains("SetDeviceForce: Axis index out of bounds"));
    EXPECT_FALSE(input.SetDeviceForce(3, 0, 10));
    EXPECT_TRUE(capture.Contains("SetDeviceForce: Accessing Device with no effect available"));
    EXPECT_FALSE(input.SetDeviceForce(9, 0, 10));
    EXPECT_EQ(input.DeviceForceAxes(3), 0);
    EXPECT_FALSE(input.DeviceHasForce(-1));
    EXPECT_TRUE(capture.Contains("Device index out of bounds"));
}

TEST_F(CDXInputTest, SwitchingWindowsReleasesAndReacquiresTheDevices) {
    ASSERT_TRUE(input.SetDeviceForce(2, 0, 50));
    // Deactivating the window stops the playing force and unacquires the devices. An update while
    // inactive leaves them unacquired, and reactivation restarts the force and acquires them
    // again.
    Post(Platform::WM_ACTIVATE, Platform::WA_INACTIVE);
    EXPECT_FALSE(devices.playing[2]);
    EXPECT_FALSE(devices.acquired[0]);
    EXPECT_FALSE(devices.acquired[2]);
    Frame(); // not acquired and inactive: stays released
    EXPECT_FALSE(devices.acquired[0]);
    Post(Platform::WM_ACTIVATE, Platform::WA_ACTIVE);
    EXPECT_TRUE(devices.playing[2]);
    EXPECT_TRUE(devices.acquired[3]);
}

// Keeps what the input service logs, channel first.
struct RecordingLogger : NRV::IDebugService {
    std::vector<std::string> lines;
    void EnableViewer(const std::string&, bool) override {}
    void EnableFile(const std::string&, bool) override {}
    bool IsViewerEnabled(const std::string&) const override { return true; }
    bool IsFileEnabled(const std::string&) const override { return false; }
    void Log(const std::string& channel, const std::string& text) override {
        lines.push_back(channel + ": " + text);
    }
    // Records the format string as it is, without expanding its arguments.
    void LogFormat(const std::string& channel, const char* format, ...) override {
        lines.push_back(channel + ": " + format);
    }
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(CDXInputTest, ProgressAndFailuresGoToTheLoggerChannels) {
    RecordingLogger logger;
    environment.SetService("Logger", &logger);
    // Initializing again with the logger in place sends the start-up progress to it.
    input.Release();
    ASSERT_TRUE(input.Initialize(&environment, window.get()));
    input.SetDeviceForce(3, 0, 10);
    devices.poll[1] = Platform::PollResult::Failed;
    Frame();
    environment.RemoveService("Logger");
    EXPECT_TRUE(logger.Has("Input.Full: XBasicInput::Initialize"));
    EXPECT_TRUE(logger.Has("Input.Full: Enum Device Pad"));
    EXPECT_TRUE(logger.Has("Input.Full: Allocating 26 Virtual Keys"));
    EXPECT_TRUE(logger.Has("Input.Full: Key Name Trigger"));
    EXPECT_TRUE(
        logger.Has("Input.General: SetDeviceForce: Accessing Device with no effect available"));
    EXPECT_TRUE(logger.Has("Input.General: Poll failed 2"));
}

TEST_F(CDXInputTest, FailedEnumerationLeavesTheServiceUninitialised) {
    input.Release();
    devices.enumerateFails = true;
    // Enumeration fails even though the fake still copies the device list. Initialize reports
    // failure, leaves no handler in the subclass chain, and key queries answer false.
    EXPECT_FALSE(input.Initialize(&environment, window.get()));
    EXPECT_FALSE(input.IsInitialized());
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_FALSE(input.KeyPressed(1));
}

TEST_F(CDXInputTest, BindingsFindTheirControlsAgain) {
    int trigger = input.MapKeyToVKey(259);
    input.SetBinding(1, trigger);
    input.SetBinding(2, trigger - 1); // Stick X-Axis up
    input.SetBinding(3, 0);           // "No Key" is not written
    NRV::IO::ByteBuffer buffer;
    {
        NRV::IO::MemoryStream out(buffer, NRV::IO::STREAM_WRITE);
        ASSERT_TRUE(input.SaveBindings(out));
    }
    // Bindings are cleared between save and load, so the loaded values come only from the stream.
    input.ClearBindings();
    NRV::IO::MemoryStream in(buffer.Data(), buffer.Size());
    EXPECT_TRUE(input.LoadBindings(in));
    EXPECT_EQ(input.BindingVKey(1), trigger);
    // A binding refers to its control: the axis's first key comes back.
    EXPECT_EQ(input.BindingVKey(2), trigger - 2);
    EXPECT_EQ(input.BindingVKey(3), 0);
}

} // namespace
