/*
 * Turns one controller reading per frame into the pad's queries. In frames the play state has not
 * claimed, it also turns the reading into synthetic key taps for the menus. A claim made since the
 * previous poll silences those taps for this poll and is reported by ForPlay. The claim is then
 * cleared, so it must be renewed every frame.
 */
#include "game/PadInput.h"

#include "platform/SyntheticKeys.h"

#include <cstdlib>

namespace TM {

namespace {

using Platform::PadAxis;
using Platform::PadButton;

std::uint32_t Bit(PadButton button) {
    return 1u << std::uint32_t(button);
}

// Maps a raw axis value to -1..1 with the dead zone cut out. For example, 20383 gives 12383 /
// 24767, about 0.5, and -32768 would go past 1 and is clamped to -1.
float Deflection(std::int16_t value) {
    const int v = value;
    if (std::abs(v) < PadInput::STICK_DEAD_ZONE) {
        return 0.0f;
    }
    const float span = 32767.0f - float(PadInput::STICK_DEAD_ZONE);
    const float outside = float(std::abs(v) - PadInput::STICK_DEAD_ZONE) / span;
    const float clamped = outside > 1.0f ? 1.0f : outside;
    return v < 0 ? -clamped : clamped;
}

} // namespace

PadInput::PadInput() : PadInput([](const char* key) { Platform::SyntheticKeys::Tap(key); }) {}

PadInput::PadInput(KeySink keys) : keys_(std::move(keys)) {}

bool PadInput::Pressed(Button button) const {
    return (pressed_ & Bit(button)) != 0;
}

float PadInput::StickX() const {
    return Deflection(state_.Axis(PadAxis::LeftX));
}

float PadInput::StickY() const {
    return Deflection(state_.Axis(PadAxis::LeftY));
}

bool PadInput::TriggerHeld() const {
    return state_.Axis(PadAxis::RightTrigger) >= TRIGGER_HELD;
}

void PadInput::Poll(float seconds) {
    state_ = Platform::GameControllers::Read();
    // Bits that are set now but were not set at the previous poll, so a held button counts as a
    // press only once.
    pressed_ = state_.buttons & ~previous_;
    previous_ = state_.buttons;

    const bool dpad[4] = {Held(Button::DPadLeft), Held(Button::DPadRight), Held(Button::DPadUp),
                          Held(Button::DPadDown)};
    int steps[4];
    for (std::size_t i = 0; i < 4; ++i) {
        steps[i] = cellRepeat_[i].Update(dpad[i], seconds);
    }
    // Right minus left and down minus up, so opposite directions held together cancel step for
    // step.
    stepsX_ = steps[1] - steps[0];
    stepsY_ = steps[3] - steps[2];

    // Only a fresh press, a stick outside its dead zone or a held trigger marks the pad as last
    // used; buttons that are merely held do not.
    if (pressed_ != 0 || StickX() != 0.0f || StickY() != 0.0f || TriggerHeld()) {
        lastFromPad_ = true;
    }
    MenuKeys(seconds);
    forPlay_ = claimed_;
    claimed_ = false;
}

void PadInput::MenuKeys(float seconds) {
    const int x = state_.Axis(PadAxis::LeftX);
    const int y = state_.Axis(PadAxis::LeftY);
    // The stick counts as an arrow past half its travel in either direction, alongside the D-pad.
    const bool held[4] = {
        Held(Button::DPadLeft) || x <= -STICK_DIRECTION,
        Held(Button::DPadRight) || x >= STICK_DIRECTION,
        Held(Button::DPadUp) || y <= -STICK_DIRECTION,
        Held(Button::DPadDown) || y >= STICK_DIRECTION,
    };
    static constexpr const char* ARROWS[4] = {"Left", "Right", "Up", "Down"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Updated in play too, so that a direction held into a menu does
        // not count as a fresh press there.
        const int steps = menuRepeat_[i].Update(held[i], seconds);
        for (int s = 0; s < steps && !claimed_ && keys_; ++s) {
            keys_(ARROWS[i]);
        }
    }
    if (claimed_ || !keys_) {
        return;
    }
    static constexpr struct {
        PadButton button;
        const char* key;
    } KEYS[] = {{PadButton::A, "Return"}, {PadButton::B, "Escape"}, {PadButton::Start, "P"}};
    for (const auto& k : KEYS) {
        // Only fresh presses tap, so holding A gives a single Return.
        if (Pressed(k.button)) {
            keys_(k.key);
        }
    }
}

void PadInput::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    // Uses the connection state seen at the last poll.
    if (rumbleOn_ && state_.connected) {
        Platform::GameControllers::Rumble(low, high, milliseconds);
    }
}

} // namespace TM
