/*
 * SetUp swaps the global clock, cursor and joystick sources for ones that read this fixture's ms,
 * pointer and joysticks fields, keeping the previous sources for TearDown to restore. It then
 * creates the window with the default procedure and drains its queue. Next it routes the window
 * procedure through ChainProcedure to the SubclassManager, which is stored as user data and
 * registered as the "SubclassManager" service. Key and Post queue a message and pump the queue at
 * once, so every handler in the chain has run by the time they return.
 */
#pragma once

// A headless window whose messages pass through a SubclassManager chain, as
// the shell's do, plus stand-ins for the player's clock, mouse and
// joysticks. Key messages are built the way the platform layer builds them
// (scan code and extended bit in lParam), so back ends see what a real
// keyboard would send.

#include "core/Environment.h"
#include "core/EventListener.h"
#include "input/InputEvent.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Joysticks.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "support/SubclassManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace InputTest {

// Reads the rig's ms through a pointer, so tests move time by changing that field; a Frequency of
// 1000 makes each count a millisecond.
struct ManualClock : Platform::ClockSource {
    std::uint64_t* ms;
    explicit ManualClock(std::uint64_t* m) : ms(m) {}
    std::uint64_t Counter() override { return *ms; }
    std::uint64_t Frequency() override { return 1000; }
    void Sleep(std::uint32_t milliseconds) override { *ms += milliseconds; }
};

struct Pointer {
    Platform::Point position;
    std::uint32_t buttons = 0;
};

struct ManualPointer : Platform::PointerSource {
    Pointer* pointer;
    explicit ManualPointer(Pointer* p) : pointer(p) {}
    Platform::Point ClientPosition(Platform::WindowHandle) override { return pointer->position; }
    std::uint32_t Buttons() override { return pointer->buttons; }
};

// Reports two joysticks; an index missing from the map answers JOYERR_UNPLUGGED, so tests plug and
// unplug joysticks by editing the map.
struct ManualJoysticks : Platform::JoystickSource {
    std::map<int, Platform::JoystickPosition>* attached;
    explicit ManualJoysticks(std::map<int, Platform::JoystickPosition>* a) : attached(a) {}
    int Count() override { return 2; }
    int Position(int index, Platform::JoystickPosition& out) override {
        auto it = attached->find(index);
        if (it == attached->end()) {
            return Platform::JOYERR_UNPLUGGED;
        }
        out = it->second;
        return Platform::JOYERR_NOERROR;
    }
};

struct Recorder : NRV::EventListener<Zandrel::tInputEvent> {
    std::vector<Zandrel::tInputEvent> events;
    // Keeps every event in arrival order; OfType returns copies of those with the given Type.
    bool ProcessEvent(const Zandrel::tInputEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<Zandrel::tInputEvent> OfType(int type) const {
        std::vector<Zandrel::tInputEvent> out;
        for (const auto& e : events) {
            if (e.Type == type) {
                out.push_back(e);
            }
        }
        return out;
    }
};

inline Platform::LResult ChainProcedure(Platform::WindowHandle window, std::uint32_t message,
                                        Platform::WParam w, Platform::LParam l) {
    // A window whose user data holds no chain falls back to the default procedure.
    auto* chain = static_cast<NRV::SubclassManager*>(window->UserData());
    if (chain == nullptr) {
        return Platform::MessageQueue::DefaultProcedure(window, message, w, l);
    }
    return chain->CallFirst(window, message, w, l);
}

class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::MessageQueue::Clear();
        previousClock = Platform::Clock::SetSource(std::make_unique<ManualClock>(&ms));
        previousPointer = Platform::Cursor::SetSource(std::make_unique<ManualPointer>(&pointer));
        previousJoysticks =
            Platform::Joysticks::SetSource(std::make_unique<ManualJoysticks>(&joysticks));
        window = Platform::Window::Create(0x10000000, 640, 480, "input", 0,
                                          Platform::MessageQueue::DefaultProcedure, nullptr);
        ASSERT_NE(window, nullptr);
        // Messages queued while the window was created go through the default procedure before the
        // chain is installed.
        Pump();
        window->SetUserData(&chain);
        window->SetProcedure(&ChainProcedure);
        environment.SetService("SubclassManager", &chain);
    }

    // The service is removed and the window destroyed before the sources are restored, in the
    // reverse order of SetUp.
    void TearDown() override {
        environment.RemoveService("SubclassManager");
        window.reset();
        Platform::MessageQueue::Clear();
        Platform::Joysticks::SetSource(std::move(previousJoysticks));
        Platform::Cursor::SetSource(std::move(previousPointer));
        Platform::Clock::SetSource(std::move(previousClock));
    }

    // Delivers every queued message through the window procedure.
    void Pump() {
        Platform::Message message;
        while (Platform::MessageQueue::Peek(message)) {
            Platform::MessageQueue::Dispatch(message);
        }
    }

    static Platform::LParam KeyLParam(int scanCode, bool extended, bool up) {
        // Bit 0 holds a repeat count of 1, and the scan code sits from bit 16 up: scan code 29
        // with the extended bit gives 1 | 29 << 16 | KEY_EXTENDED_BIT.
        Platform::LParam l = 1 | (Platform::LParam(scanCode) << 16);
        if (extended) {
            l |= Platform::KEY_EXTENDED_BIT;
        }
        // A release also sets the previous-state and transition bits.
        if (up) {
            l |= Platform::KEY_PREVIOUS_STATE_BIT | Platform::KEY_TRANSITION_BIT;
        }
        return l;
    }

    void Key(std::uint32_t virtualKey, int scanCode, bool extended, bool down) {
        Platform::MessageQueue::Post(window.get(), down ? Platform::WM_KEYDOWN : Platform::WM_KEYUP,
                                     virtualKey, KeyLParam(scanCode, extended, !down));
        Pump();
    }

    void Post(std::uint32_t message, Platform::WParam w = 0, Platform::LParam l = 0) {
        Platform::MessageQueue::Post(window.get(), message, w, l);
        Pump();
    }

    std::uint64_t ms = 10000;
    Pointer pointer;
    std::map<int, Platform::JoystickPosition> joysticks;
    NRV::Service::Environment environment;
    NRV::SubclassManager chain{&Platform::MessageQueue::DefaultProcedure};
    std::unique_ptr<Platform::Window> window;
    Recorder recorder;

private:
    std::unique_ptr<Platform::ClockSource> previousClock;
    std::unique_ptr<Platform::PointerSource> previousPointer;
    std::unique_ptr<Platform::JoystickSource> previousJoysticks;
};

} // namespace InputTest
