/*
 * Exercises XBasicInput through TestBackEnd, a small subclass whose Initialize builds two devices,
 * seven virtual keys, one analog control and the key-code maps, and whose Update turns the `held`
 * set into key states each frame. The XBasicInputTest fixture initializes that back end against
 * the rig's environment and window, and only then registers the rig's recorder as listener. Frame
 * advances the rig's `ms` clock before each Update, so repeat timing follows the milliseconds a
 * test passes in. Tests post window messages through the rig and read back recorded events,
 * queries and actions. BindingsTest writes and reads bindings through an in-memory stream.
 */
#include "input/XBasicInput.h"

#include "InputRig.h"
#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Zandrel;
using Platform::LParam;
using Platform::WParam;

// The smallest back end: "Keyboard" with keys A (key code 30) and Escape
// (1), "Pad" with one button (key code 223) and one analog stick. Key code
// 30 also reaches the pad button through the extra map, as a back end that
// maps one key code to several inputs would do.
class TestBackEnd : public XBasicInput {
public:
    // Virtual-key indices, used both as vkeys_ positions and as the controls' VKeys. 0 is kept for
    // "No Key", and AllocateVKeys(8) gives exactly the slots 0 to 7, so VKeyPressed(8) is out of
    // bounds.
    static constexpr int A = 1;
    static constexpr int ESCAPE = 2;
    static constexpr int PAD_BUTTON = 3;
    static constexpr int WHEEL_UP = 4;
    static constexpr int WHEEL_DOWN = 5;
    static constexpr int LEFT_BUTTON = 6;
    static constexpr int SHIFT = 7;

    // Virtual keys that Update reports as down. A test fills this set and calls Frame; an empty
    // set releases every key on the next frame.
    std::set<int> held;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) override {
        // The base Initialize runs first, and if it fails nothing else is built. After it, the
        // rig's window chain holds the "XInput" handler that the hook test expects.
        if (!XBasicInput::Initialize(environment, window)) {
            return false;
        }
        AllocateVKeys(8);
        controls_.push_back(tDeviceControl{}); // "No Key", of no device
        // Devices are numbered in the order they are added: Keyboard is 0 and Pad is 1. That is
        // why VKeyDevice(PAD_BUTTON) and AnalogControlDevice(0) are expected to be 1.
        int keyboard = AddDevice("Keyboard");
        int pad = AddDevice("Pad");
        Make(keyboard, A, "A", 30);
        Make(keyboard, ESCAPE, "Escape", 1);
        Make(pad, PAD_BUTTON, "Pad Button", 223);
        // The wheel and mouse-button entries sit on Pad, yet window messages reach them through
        // their KEY_MOUSE codes, as the wheel and message tests show.
        Make(pad, WHEEL_UP, "Mousewheel up", KEY_MOUSEWHEEL_UP);
        Make(pad, WHEEL_DOWN, "Mousewheel down", KEY_MOUSEWHEEL_DOWN);
        Make(pad, LEFT_BUTTON, "Mouse Left Button", KEY_MOUSE_LEFT_BUTTON);
        Make(keyboard, SHIFT, "LShift", 42);
        // Key code 30 already has A as its primary vkey, and this adds PAD_BUTTON.
        // MapKeyToVKey(30) then answers PAD_BUTTON, while KeyPressed(30) is true if either key is
        // held.
        MapExtra(30, PAD_BUTTON);
        tDeviceControl stick;
        stick.Name = "Stick";
        // Read back by the tests as AnalogControlParam(0).
        stick.Param1 = 77;
        AddDeviceAnalogControl(pad, stick);
        // Until this is set the queries answer nothing, as the first test shows with a back end
        // that was never initialized.
        SetInitialized(true);
        return true;
    }

    void Update(float) override {
        // Called before the states are set. The loop starts at 1 because vkey 0 is "No Key", and
        // it gives every other vkey a state in every frame.
        BeginUpdate();
        for (int vkey = 1; vkey < VKeyCount(); ++vkey) {
            SetVKeyState(vkey, held.contains(vkey));
        }
    }

    // Only devices 0 and 1 exist, so AddDeviceControl is expected to refuse device 9 with -1.
    int BadDeviceControl() { return AddDeviceControl(9, tDeviceControl{}); }

private:
    // Adds one control for `vkey` to `device` and fills that vkey's record. Control is the index
    // AddDeviceControl returns, DeviceSlot is the control's position within its device (size minus
    // 1, read right after the add), and Key is the key code, which MapPrimary then points at the
    // vkey. Example: Escape is Keyboard's second control, so its slot is 1; Pad Button is Pad's
    // first, so its slot is 0. These are the slots the saved bindings carry.
    void Make(int device, int vkey, const char* name, int key) {
        tDeviceControl control;
        control.Name = name;
        control.VKeys[0] = vkey;
        int index = AddDeviceControl(device, control);
        vkeys_[std::size_t(vkey)].Name = name;
        vkeys_[std::size_t(vkey)].Control = index;
        vkeys_[std::size_t(vkey)].DeviceSlot =
            int(devices_[std::size_t(device)].Controls.size()) - 1;
        vkeys_[std::size_t(vkey)].Key = key;
        MapPrimary(key, vkey);
    }
};

// Each test gets a fresh TestBackEnd. The environment, window, handler chain, recorder, pointer,
// `ms` and Post all come from InputTest::Rig.
class XBasicInputTest : public InputTest::Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        // ASSERT stops the test here if Initialize fails. The listener is added only once the back
        // end is up.
        ASSERT_TRUE(input.Initialize(&environment, window.get()));
        input.AddListener(&recorder);
    }
    void TearDown() override {
        // Listeners are removed before Release. Release also runs here on a back end that a test
        // has already released.
        input.RemoveAllListeners();
        input.Release();
        Rig::TearDown();
    }

    void Frame(std::uint64_t advanceMs = 16) {
        // `ms` advances before Update. TestBackEnd::Update ignores the 0.016 argument, so only
        // `ms` sets the pace.
        ms += advanceMs;
        input.Update(0.016f);
    }

    // Number of recorded events of one IET_ type since the recorder was last cleared.
    int Count(int type) const { return int(recorder.OfType(type).size()); }

    TestBackEnd input;
};

TEST_F(XBasicInputTest, QueriesAnswerNothingBeforeInitialisation) {
    // A back end that was never initialized: every query returns false or 0, only MapKeyToVKey
    // logs a message, and Release still returns true.
    TestBackEnd fresh;
    NRV::DebugCapture capture;
    EXPECT_FALSE(fresh.KeyPressed(30));
    EXPECT_FALSE(fresh.KeyReleased(30));
    EXPECT_FALSE(fresh.ReleasedKeyPressed(30));
    EXPECT_FALSE(fresh.VKeyPressed(0));
    EXPECT_FALSE(fresh.VKeyReleased(0));
    EXPECT_FALSE(fresh.ActionActive("Jump", true));
    EXPECT_FALSE(fresh.SetThresholds(1, 2, 3));
    EXPECT_EQ(fresh.FirstPressedVKey(), 0);
    EXPECT_EQ(fresh.MouseX(), 0);
    EXPECT_EQ(fresh.MouseButtons(), 0);
    EXPECT_EQ(fresh.MapKeyToVKey(30), 0);
    EXPECT_TRUE(capture.Contains("XBasicInput::MapKeyToVKey not initialized"));
    EXPECT_TRUE(fresh.Release());
}

TEST_F(XBasicInputTest, HookRunsAheadOfTheWindowsOwnHandlerUntilRelease) {
    // SetUp's Initialize put a handler named "XInput" on the window's chain. Release removes it
    // and clears the initialized flag.
    EXPECT_EQ(chain.HandlerNames(), std::vector<std::string>{"XInput"});
    input.Release();
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_FALSE(input.IsInitialized());
}

// Timeline with a 500 ms delay and a 28 ms interval. The first frame reports the press; 499 ms
// later there is nothing new; 1 ms more gives the first repeat and 28 ms more the second. That
// makes three down events in all, and the HANDLER_HELD callback runs on each.
TEST_F(XBasicInputTest, HeldKeyRepeatsAfterTheDelayThenEveryInterval) {
    int heldCalls = 0;
    struct Counter {
        int* calls;
        void OnHeld(int, int) { ++*calls; }
    } counter{&heldCalls};
    input.AddVKeyHandler(VKeyHandler::Bind<&Counter::OnHeld>(&counter), TestBackEnd::A,
                         XInput::HANDLER_HELD);

    input.held = {TestBackEnd::A};
    Frame();
    EXPECT_EQ(Count(IET_VKEY_DOWN), 1);
    EXPECT_EQ(Count(IET_MAPPED_KEY_DOWN), 1);
    // VKeyTriggered is true only in the frame of the press, not in the frames where the key stays
    // down.
    EXPECT_TRUE(input.VKeyTriggered(TestBackEnd::A));
    Frame(input.RepeatDelay() - 1);
    EXPECT_EQ(Count(IET_VKEY_DOWN), 1);
    EXPECT_FALSE(input.VKeyTriggered(TestBackEnd::A));
    Frame(1);
    EXPECT_EQ(Count(IET_VKEY_DOWN), 2);
    Frame(input.RepeatInterval());
    EXPECT_EQ(Count(IET_VKEY_DOWN), 3);
    EXPECT_EQ(heldCalls, 3);
    EXPECT_EQ(input.RepeatDelay(), 500u);
    EXPECT_EQ(input.RepeatInterval(), 28u);

    input.held.clear();
    Frame();
    ASSERT_EQ(Count(IET_VKEY_UP), 1);
    // The release reports A's key code 30 in Param1, not the vkey index 1.
    EXPECT_EQ(recorder.OfType(IET_MAPPED_KEY_UP).at(0).Param1, 30);
}

TEST_F(XBasicInputTest, ReleasedKeyPressedAnswersOncePerPress) {
    // ReleasedKeyPressed answers true once per press, even while KeyPressed stays true. A release
    // followed by a new press arms it again.
    input.held = {TestBackEnd::ESCAPE};
    Frame();
    EXPECT_TRUE(input.ReleasedKeyPressed(1));
    Frame();
    EXPECT_FALSE(input.ReleasedKeyPressed(1));
    EXPECT_TRUE(input.KeyPressed(1));
    input.held.clear();
    Frame();
    EXPECT_FALSE(input.ReleasedKeyPressed(1));
    input.held = {TestBackEnd::ESCAPE};
    Frame();
    EXPECT_TRUE(input.ReleasedKeyPressed(1));
}

TEST_F(XBasicInputTest, KeyCodeInTheExtraMapIsPressedWhenAnyOfItsKeysIsHeld) {
    // For MapKeyToVKey, the extra map's PAD_BUTTON comes ahead of A, the primary vkey for 30.
    EXPECT_EQ(input.MapKeyToVKey(30), TestBackEnd::PAD_BUTTON);
    input.held = {TestBackEnd::A};
    Frame();
    EXPECT_TRUE(input.KeyPressed(30));
    input.held = {TestBackEnd::PAD_BUTTON};
    Frame();
    EXPECT_TRUE(input.KeyPressed(30));
    input.held.clear();
    Frame();
    EXPECT_FALSE(input.KeyPressed(30));
}

TEST_F(XBasicInputTest, BadKeyCodesAndVirtualKeysAreReported) {
    NRV::DebugCapture capture;
    // 293 is past the key-code range, and 100 is in range but mapped to nothing. Both give vkey 0,
    // with different messages.
    EXPECT_EQ(input.MapKeyToVKey(293), 0);
    EXPECT_TRUE(capture.Contains("XBasicInput::MapKeyToVKey out of bounds"));
    EXPECT_EQ(input.MapKeyToVKey(100), 0);
    EXPECT_TRUE(capture.Contains("XBasicInput::MapKeyToVKey no mapping found"));
    capture.Clear();
    // KeyPressed turns bad codes down without logging. VKeyPressed and ReleasedVKeyPressed do log,
    // under the CDXInput name.
    EXPECT_FALSE(input.KeyPressed(293));
    EXPECT_FALSE(input.KeyPressed(-1));
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_FALSE(input.VKeyPressed(8));
    EXPECT_TRUE(capture.Contains("CDXInput::VKeyPressed VKey Index out of bounds 8 >= 8!"));
    EXPECT_FALSE(input.ReleasedVKeyPressed(-3));
    EXPECT_TRUE(capture.Contains("CDXInput::ReleasedVKeyPressed VKey Index out of bounds -3"));
    EXPECT_EQ(input.BadDeviceControl(), -1);
}

TEST_F(XBasicInputTest, IndexAccessorsGiveDefaultsOutOfRange) {
    // Out-of-range indices give empty names, "Invalid Index", -1 or 0 rather than failing. Vkey 0
    // answers "No Key" even though Make never names it.
    EXPECT_EQ(input.VKeyName(99), "");
    EXPECT_EQ(input.VKeyName(0), "No Key");
    EXPECT_EQ(input.AnalogControlName(5), "Invalid Index");
    EXPECT_EQ(input.AnalogControlDevice(5), -1);
    EXPECT_EQ(input.AnalogControlMax(5), 0);
    EXPECT_EQ(input.AnalogControlName(0), "Stick");
    EXPECT_EQ(input.AnalogControlParam(0), 77);
    EXPECT_EQ(input.AnalogControlDevice(0), 1);
    EXPECT_EQ(input.AnalogControlMax(0), 65535);
    EXPECT_EQ(input.DeviceControlName(-1), "");
    EXPECT_EQ(input.DeviceName(2), "");
    EXPECT_EQ(input.DeviceName(1), "Pad");
    EXPECT_EQ(input.VKeyDevice(TestBackEnd::PAD_BUTTON), 1);
    EXPECT_EQ(input.VKeyDevice(1000), 0);
}

TEST_F(XBasicInputTest, InactiveWindowChangesKeysWithoutEvents) {
    // While the window is inactive, vkey states still follow Update, but neither frames nor posted
    // key and wheel messages produce events. The recorder is cleared after the deactivation
    // message, so only later events count.
    Post(Platform::WM_ACTIVATE, Platform::WA_INACTIVE);
    EXPECT_FALSE(input.IsActive());
    recorder.events.clear();
    input.held = {TestBackEnd::A};
    Frame();
    EXPECT_TRUE(input.VKeyPressed(TestBackEnd::A));
    Post(Platform::WM_KEYDOWN, 'A', 0);
    Post(Platform::WM_MOUSEWHEEL, WParam(120) << 16);
    input.held.clear();
    Frame();
    EXPECT_FALSE(input.VKeyPressed(TestBackEnd::A));
    EXPECT_TRUE(input.VKeyReleased(TestBackEnd::A));
    EXPECT_TRUE(recorder.events.empty());

    Post(Platform::WM_ACTIVATE, Platform::WA_ACTIVE);
    EXPECT_TRUE(input.IsActive());
}

TEST_F(XBasicInputTest, WheelSendsOneEventPerWholeNotch) {
    int upCalls = 0;
    struct Counter {
        int* calls;
        void OnPressed(int, int) { ++*calls; }
    } counter{&upCalls};
    input.AddVKeyHandler(VKeyHandler::Bind<&Counter::OnPressed>(&counter), TestBackEnd::WHEEL_UP,
                         XInput::HANDLER_PRESSED);
    struct Case {
        int delta;
        int up;
        int down;
    };
    // The delta counts whole notches of 120 and drops the rest: 240 gives two ups, 100 none, -120
    // one down, and -359 two downs, since its remaining 119 is dropped.
    for (Case c : {Case{240, 2, 0}, Case{100, 0, 0}, Case{-120, 0, 1}, Case{-359, 0, 2}}) {
        recorder.events.clear();
        upCalls = 0;
        // The signed delta goes into the high 16 bits of WParam, so a negative value travels as
        // its 16-bit two's-complement pattern.
        Post(Platform::WM_MOUSEWHEEL, WParam(std::uint16_t(std::int16_t(c.delta))) << 16);
        EXPECT_EQ(Count(IET_MOUSEWHEEL_UP), c.up) << c.delta;
        EXPECT_EQ(Count(IET_MOUSEWHEEL_DOWN), c.down) << c.delta;
        EXPECT_EQ(upCalls, c.up) << c.delta;
    }
    // Wheel messages never leave the wheel vkey held.
    EXPECT_FALSE(input.VKeyPressed(TestBackEnd::WHEEL_UP));
    // Removal finds the handler by its binding. After it, a notch up calls nothing.
    EXPECT_TRUE(input.RemoveVKeyHandler(VKeyHandler::Bind<&Counter::OnPressed>(&counter)));
    Post(Platform::WM_MOUSEWHEEL, WParam(120) << 16);
    EXPECT_EQ(upCalls, 0);
}

TEST_F(XBasicInputTest, MessagesBecomeEventsWithTheirParameters) {
    // Shift is held one frame ahead, so the mouse-button event below carries the modifier in
    // Param2.
    pointer.position = {100, 50};
    input.held = {TestBackEnd::SHIFT};
    Frame();
    recorder.events.clear();
    Post(Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, 0);
    EXPECT_TRUE(input.KeyPressed(KEY_MOUSE_LEFT_BUTTON));
    EXPECT_EQ(input.MouseButtons(), 1);
    EXPECT_EQ(input.MouseX(), 100);
    auto update = recorder.OfType(IET_MOUSE_UPDATE);
    ASSERT_EQ(update.size(), 1u);
    // Param1 packs x into the high 16 bits and y into the low 16: 100 * 65536 + 50. Param2 is the
    // button mask, 1 for the left button.
    EXPECT_EQ(update[0].Param1, 100 * 65536 + 50);
    EXPECT_EQ(update[0].Param2, 1);
    auto down = recorder.OfType(IET_MAPPED_KEY_DOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].Param1, KEY_MOUSE_LEFT_BUTTON);
    EXPECT_EQ(down[0].Param2, 2); // Shift held

    Post(Platform::WM_KEYDOWN, 0x41, 0);
    ASSERT_EQ(Count(IET_KEY_DOWN), 1);
    EXPECT_EQ(recorder.OfType(IET_KEY_DOWN)[0].Param1, 0x41);
    // A character with no key code gives Param1 0 and the character in Param2. 'A' gives Param1
    // 30, A's key code.
    Post(Platform::WM_CHAR, 250);
    Post(Platform::WM_CHAR, 'A');
    auto chars = recorder.OfType(IET_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].Param1, 0);
    EXPECT_EQ(chars[0].Param2, 250);
    EXPECT_EQ(chars[1].Param1, 30);
}

TEST_F(XBasicInputTest, ActionsFollowTheirTriggers) {
    input.AddAction("Fire", TestBackEnd::A, XInput::TRIGGER_PRESSED);
    // TRIGGER_NOT_HELD is active while Escape is up, so Idle is active before any frame has run.
    input.AddAction("Idle", TestBackEnd::ESCAPE, XInput::TRIGGER_NOT_HELD);
    EXPECT_FALSE(input.ActionActive("Fire", true));
    EXPECT_TRUE(input.ActionActive("Idle", false));
    EXPECT_FALSE(input.ActionActive("Unknown", false));

    input.held = {TestBackEnd::A};
    Frame();
    // With true the action is only read; with false it is taken. After a false read, the next read
    // with false answers false until a new trigger.
    EXPECT_TRUE(input.ActionActive("Fire", true));
    EXPECT_TRUE(input.ActionActive("Fire", false));
    EXPECT_FALSE(input.ActionActive("Fire", false)); // consumed

    // A removed action answers false, like an unknown name.
    input.RemoveAction("Fire");
    EXPECT_FALSE(input.ActionActive("Fire", true));
}

class BindingsTest : public XBasicInputTest {
protected:
    // Writes the current bindings into a fresh buffer, closing the stream before the buffer is
    // returned.
    NRV::IO::ByteBuffer Save() {
        NRV::IO::ByteBuffer buffer;
        NRV::IO::MemoryStream out(buffer, NRV::IO::STREAM_WRITE);
        EXPECT_TRUE(input.SaveBindings(out));
        out.Close();
        return buffer;
    }
    // Loads bindings from `bytes`; the stream does not outlive the call.
    bool Load(const std::vector<std::uint8_t>& bytes) {
        NRV::IO::MemoryStream in(bytes.data(), std::uint32_t(bytes.size()));
        return input.LoadBindings(in);
    }
};

TEST_F(BindingsTest, SavedBindingsLoadBackToTheSameKeys) {
    input.SetBinding(7, TestBackEnd::PAD_BUTTON);
    input.SetBinding(2, TestBackEnd::ESCAPE);
    input.SetBinding(9, 0);   // "No Key" has no device: not written
    input.SetBinding(5, 500); // out of range: not written
    NRV::IO::ByteBuffer saved = Save();
    std::vector<std::uint8_t> bytes(saved.Data(), saved.Data() + saved.Size());
    // Count, then (2, "Keyboard", slot 1) before (7, "Pad", slot 0).
    ASSERT_GE(bytes.size(), 4u);
    // The 32-bit count comes first, low byte first, so bytes[0] is 2. bytes[4] is the first
    // entry's binding, 2, which is written before 7.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 2);

    // After ClearBindings, binding 7 reads 0, so the values checked below can only come from the
    // loaded bytes.
    input.ClearBindings();
    EXPECT_EQ(input.BindingVKey(7), 0);
    EXPECT_TRUE(Load(bytes));
    EXPECT_EQ(input.BindingVKey(7), TestBackEnd::PAD_BUTTON);
    EXPECT_EQ(input.BindingVKey(2), TestBackEnd::ESCAPE);
    EXPECT_EQ(input.BindingVKey(9), 0);
}

TEST_F(BindingsTest, DamagedStreamsAreRefusedWithoutHarm) {
    input.SetBinding(3, TestBackEnd::A);
    NRV::IO::ByteBuffer saved = Save();
    std::vector<std::uint8_t> good(saved.Data(), saved.Data() + saved.Size());
    // The damaged copies are: the last two bytes cut off; the count's high byte set to 0xFF; the
    // low byte of the last 32-bit field, the slot, set to 0x50, past Keyboard's three controls;
    // and a hand-made entry whose name claims a length far beyond the one byte after it.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 2);
    std::vector<std::uint8_t> hugeCount = good;
    hugeCount[3] = 0xFF;
    std::vector<std::uint8_t> badSlot = good;
    badSlot[badSlot.size() - 4] = 0x50;
    std::vector<std::uint8_t> hugeName = {1, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'K'};
    NRV::DebugCapture capture;
    for (const auto& bytes : {std::vector<std::uint8_t>{}, cut, hugeCount, badSlot, hugeName}) {
        EXPECT_FALSE(Load(bytes));
    }
    // After the refused loads, binding 3 reads 0 and messages have been logged. A good stream
    // still loads afterwards.
    EXPECT_EQ(input.BindingVKey(3), 0);
    EXPECT_FALSE(capture.Messages().empty());
    EXPECT_TRUE(Load(good));
    EXPECT_EQ(input.BindingVKey(3), TestBackEnd::A);
}

} // namespace
