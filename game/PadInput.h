#pragma once

// The game controller as the game uses it, read once per frame (Poll) from
// the platform's controller seam (platform/GameControllers.h).
//
// In play the play state claims the controller every frame it runs
// (ClaimForPlay) and reads it itself: presses, the D-pad's cell steps, the
// left stick and the right trigger. In any frame it is not claimed, the
// controller works the menus through keys, so every screen answers it as
// it answers the keyboard: the D-pad and the left stick are the arrow keys
// (which move the GUI's focus), A is Return (presses the focused button),
// B is Escape (back), Start is P (play on the title, pause in play).
//
// Directions repeat while held (HeldRepeat). The stick counts as a
// direction past half its travel; in play it moves the cursor smoothly
// past a dead zone. Whether the last input came from the controller is kept
// for on-screen hints; the keyboard or the mouse clears it (NoteOtherInput).
// Rumble goes to the connected controller unless it is switched off.

#include "game/PlayCursor.h"
#include "platform/GameControllers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace TM {

class PadInput {
public:
    using Button = Platform::PadButton;
    // A key tap by SDL key name; the default pushes it into the event queue.
    using KeySink = std::function<void(const char*)>;

    // Stick deflection that counts as an arrow in the menus, and below
    // which the stick does not move the play cursor.
    static constexpr int STICK_DIRECTION = 16384;
    static constexpr int STICK_DEAD_ZONE = 8000;
    static constexpr int TRIGGER_HELD = 16384;

    PadInput();
    explicit PadInput(KeySink keys);

    void Poll(float seconds);

    bool Connected() const { return state_.connected; }
    const std::string& Name() const { return state_.name; }
    // Went down at the last poll.
    bool Pressed(Button button) const;
    bool Held(Button button) const { return state_.Held(button); }
    // Cell steps of the D-pad at the last poll: -1, 0 or 1 per axis and
    // step (a held D-pad repeats); the count of steps in x and y.
    int StepsX() const { return stepsX_; }
    int StepsY() const { return stepsY_; }
    // The left stick past its dead zone, -1..1 (y downwards); 0 inside it.
    float StickX() const;
    float StickY() const;
    bool TriggerHeld() const;

    // The play state reads this frame's controller itself.
    void ClaimForPlay() { claimed_ = true; }
    // Whether the presses and steps of the last poll are the play state's:
    // it claimed that frame, so they did not work the menus.
    bool ForPlay() const { return forPlay_; }

    bool LastInputFromPad() const { return lastFromPad_; }
    void NoteOtherInput() { lastFromPad_ = false; }

    // Strengths 0..65535 for the low and high motors, milliseconds. Nothing
    // while disabled or without a controller.
    void Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
    void EnableRumble(bool on) { rumbleOn_ = on; }
    bool RumbleEnabled() const { return rumbleOn_; }

private:
    void MenuKeys(float seconds);

    KeySink keys_;
    Platform::PadState state_;
    std::uint32_t previous_ = 0;
    std::uint32_t pressed_ = 0;
    int stepsX_ = 0;
    int stepsY_ = 0;
    // Left, right, up, down: the D-pad for play, D-pad or stick for menus.
    std::array<HeldRepeat, 4> cellRepeat_;
    std::array<HeldRepeat, 4> menuRepeat_;
    bool claimed_ = false;
    bool forPlay_ = false;
    bool lastFromPad_ = false;
    bool rumbleOn_ = true;
};

} // namespace TM
