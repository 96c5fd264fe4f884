/*
 * Builds a GUI fixture around one ComponentDisplayer. The constructor installs a manual clock as
 * the global clock source, wires in the recording renderer, default font and event recorder, and
 * adds a 640x480 GUIScreen that Make fills with widgets. The helpers turn pointer moves, clicks,
 * wheel steps, mapped keys and typed characters into tInputEvents sent through ProcessEvent.
 * DrawFrame returns only the renderer calls made by one Display.
 */
#pragma once

// A displayer with a recording renderer and a screen, driven by input
// events as a player drives it.

#include "GuiTestSupport.h"
#include "gui/ComponentDisplayer.h"
#include "gui/GUIScreen.h"
#include "platform/Clock.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace GuiTest {

// Milliseconds that move only when the test says so.
class ManualClock : public Platform::ClockSource {
public:
    // Counter starts at 1,000,000 and Frequency is 1000, so ticks read as milliseconds; Sleep
    // advances the value instead of waiting.
    std::uint64_t ms = 1000000;
    std::uint64_t Counter() override { return ms; }
    std::uint64_t Frequency() override { return 1000; }
    void Sleep(std::uint32_t t) override { ms += t; }
};

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        // The global clock owns the clock object; the fixture keeps only a raw pointer, usable
        // until the destructor sets the source to nullptr.
        auto owned = std::make_unique<ManualClock>();
        clock = owned.get();
        Platform::Clock::SetSource(std::move(owned));
        displayer.SetRenderer(&renderer);
        displayer.SetDefaultFont(&font);
        displayer.AddListener(&recorder);
        screen = static_cast<GUI::GUIScreen*>(
            displayer.Add(std::make_unique<GUI::GUIScreen>(0, 0, 640, 480, 1)));
    }
    ~PlayerFixture() override {
        displayer.RemoveListener(&recorder);
        displayer.RemoveAll();
        Platform::Clock::SetSource(nullptr);
    }

    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        return static_cast<T*>(screen->Add(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    void MoveTo(int x, int y, int buttons = 0) {
        displayer.ProcessEvent(Zandrel::tInputEvent{
            Zandrel::IET_MOUSE_UPDATE, Zandrel::PackMousePosition(x, y), buttons, {}});
    }
    // A click is three events: a move, the same position with button mask 1, then a move with no
    // buttons.
    void Click(int x, int y) {
        MoveTo(x, y);
        MoveTo(x, y, 1);
        MoveTo(x, y);
    }
    void Wheel(int x, int y, bool down) {
        displayer.ProcessEvent(
            Zandrel::tInputEvent{down ? Zandrel::IET_MOUSEWHEEL_DOWN : Zandrel::IET_MOUSEWHEEL_UP,
                                 Zandrel::PackMousePosition(x, y),
                                 0,
                                 {}});
    }
    void KeyDown(int key, int modifiers = 0) {
        displayer.ProcessEvent(
            Zandrel::tInputEvent{Zandrel::IET_MAPPED_KEY_DOWN, key, modifiers, {}});
    }
    void KeyUp(int key, int modifiers = 0) {
        displayer.ProcessEvent(
            Zandrel::tInputEvent{Zandrel::IET_MAPPED_KEY_UP, key, modifiers, {}});
    }
    void Type(const std::string& text) {
        for (char c : text) {
            // Each byte goes through unsigned char, so characters above 127 arrive as 128 to 255
            // rather than as negative numbers.
            displayer.ProcessEvent(
                Zandrel::tInputEvent{Zandrel::IET_CHAR, 0, int(static_cast<unsigned char>(c)), {}});
        }
    }
    std::vector<Testkit::Call> DrawFrame() {
        renderer.ClearCalls();
        displayer.Display();
        return renderer.Calls();
    }

    ManualClock* clock = nullptr;
    Testkit::RecordedFont font;
    Testkit::RecordingRenderer renderer;
    GUI::ComponentDisplayer displayer;
    Recorder recorder;
    GUI::GUIScreen* screen = nullptr;
};

} // namespace GuiTest
