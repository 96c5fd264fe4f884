/*
 * Checks SDL's input device source against events pushed as a player's would arrive. Device 0 is
 * read as keys and device 1 as the mouse. A key and a mouse button pressed and released between
 * two reads must read as held at the first read and as released at the next. The pushed events
 * reach the source through the window's message pump, which Drain runs.
 */
#include "platform/InputDevices.h"

#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Platform;

// SDL's own device source, fed with events as a player's would arrive.
class SdlInputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageQueue::Clear();
        window = Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 0, MessageQueue::DefaultProcedure,
                                nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(source.Enumerate(devices));
        // ReadBoth reads device 0 as the keyboard and device 1 as the mouse, so at least two
        // devices are needed.
        ASSERT_GE(devices.size(), 2u);
        Drain();
        // A first read takes in any earlier input, so only the events a test pushes are counted.
        ReadBoth(); // forget what came before
    }
    void TearDown() override {
        source.Close();
        window.reset();
        MessageQueue::Clear();
    }

    void Drain() {
        Message m;
        while (MessageQueue::Peek(m, nullptr, PM_REMOVE)) {
            MessageQueue::Dispatch(m);
        }
    }
    void ReadBoth() {
        source.Read(0, keys);
        source.Read(1, mouse);
    }
    // Returns the position in the keyboard's control list, which is also its slot in keys, of the
    // control with this scan code, or -1 when none has it.
    int KeyIndex(int scanCode) const {
        const auto& controls = devices[0].controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].scanCode == scanCode) {
                return int(i);
            }
        }
        return -1;
    }

    InputDeviceSource& source = InputDevices::Source();
    std::vector<DeviceInfo> devices;
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> mouse;
    std::unique_ptr<Window> window;
};

TEST_F(SdlInputDevicesTest, ATapBetweenTwoReadsReadsAsHeldOnce) {
    // 25 is P's set-1 scan code, which matches the SDL_SCANCODE_P pushed below.
    const int p = KeyIndex(25);
    ASSERT_GE(p, 0);
    SDL_Event e{};
    // Both the press and the release of each device are queued before any read, so the whole tap
    // falls between two reads.
    for (bool down : {true, false}) {
        e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_P;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 10;
        e.button.y = 10;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    Drain();
    ReadBoth();
    // 0x80 marks a held control; the tap shows once as held and is gone at the next read.
    EXPECT_EQ(keys.at(std::size_t(p)), 0x80);
    // Slot 2 of the mouse's values is its left button.
    EXPECT_EQ(mouse.at(2), 0x80); // left button
    ReadBoth();
    EXPECT_EQ(keys.at(std::size_t(p)), 0);
    EXPECT_EQ(mouse.at(2), 0);
}

} // namespace
