#pragma once

// Scripted input: window messages as a player would produce them, each
// given the frame pass in which it arrives. The same text format is read
// from a script file (Parse) and written while a person plays (Format, used
// by InputRecorder), so a recording replays as a script.
//
// One event per line; blanks are spaces or tabs; a line whose first
// non-blank character is "#" is a comment, and blank lines are skipped.
// Every event line starts with its frame number (decimal, from 1: the first
// pass of the frame loop is frame 1) and an action word:
//
//     FRAME move X Y             mouse to client coordinates (640 x 480)
//     FRAME down BUTTON [X Y]    button pressed: left, right or middle,
//     FRAME up BUTTON [X Y]      at X Y or where the mouse last was
//     FRAME wheel NOTCHES [X Y]  wheel turned; positive is away from the user
//     FRAME keydown KEY          key pressed (again: auto-repeat)
//     FRAME keyup KEY            key released
//     FRAME key KEY              pressed and released in the same frame
//     FRAME text TEXT            typed characters
//     FRAME pad BUTTON down      a game controller's button pressed
//     FRAME pad BUTTON up        ... released
//     FRAME pad AXIS VALUE       a stick or trigger moved (-32768..32767)
//     FRAME pad detach           the controller unplugged
//
// The controller is a virtual one, plugged in at its first event (again
// after a detach). BUTTON and AXIS are the names of the standard layout:
// a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder,
// rightshoulder, dpup, dpdown, dpleft, dpright; leftx, lefty, rightx,
// righty, lefttrigger, righttrigger (a trigger at rest is -32768). A
// controller reads its buttons once per frame: a press and its release
// belong in different frames.
//
// Coordinates are -32768..32767 (the mouse may leave the client area while a
// button is held); notches are -273..273 and not 0. KEY is a key name such
// as "Escape", "Return", "Space", "Backspace", "Left", "F3", "A", "7",
// "Left Shift", "Right Alt", "Keypad 7" (the names of SDL's scancodes;
// case does not matter; the numeric pad as with Num Lock on), or a raw key
// "vk:HH:SS" / "vk:HH:SS:e": the Windows virtual-key code and the set-1 scan
// code in hexadecimal, ":e" for the extended-key flag. TEXT is everything
// after the single blank that follows "text", UTF-8, and must consist of
// printable characters of code page 1252.
//
// Events are kept in frame order; events of one frame keep the order of
// their lines. A line that breaks these rules is reported (debug message
// with its line number and the reason) and skipped; the rest of the script
// still counts.

#include "platform/KeyTranslation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class ScriptAction : std::uint8_t {
    Move,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Key,
    Text,
    // The window loses or regains the focus, as when the player switches
    // to another program and back.
    FocusOut,
    FocusIn,
    // A game controller's button (padControl, padValue 1 down or 0 up), an
    // axis (padControl, padValue), or the controller unplugged.
    PadButton,
    PadAxis,
    PadDetach
};

enum class ScriptButton : std::uint8_t { Left, Right, Middle };

struct ScriptEvent {
    std::uint32_t frame = 1;
    ScriptAction action = ScriptAction::Move;
    // Move always has a position; buttons and the wheel may.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    ScriptButton button = ScriptButton::Left;
    int notches = 0;
    KeyCodes key;
    // Code page 1252.
    std::string text;
    // The button or axis in the order of platform/GameControllers.h.
    int padControl = 0;
    int padValue = 0;

    bool operator==(const ScriptEvent&) const = default;
};

class InputScript {
public:
    static constexpr int MAX_NOTCHES = 273;

    static std::vector<ScriptEvent> Parse(std::string_view script);
    // One line, without its line feed.
    static std::string Format(const ScriptEvent& event);

    // False (no message) for a name that is neither a known key with a
    // Windows code nor a well-formed raw key.
    static bool KeyFromName(std::string_view name, KeyCodes& out);
    // The key's name, or its raw form when no named key has these codes.
    static std::string KeyName(const KeyCodes& key);
};

} // namespace Platform
