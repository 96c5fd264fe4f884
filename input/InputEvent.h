#pragma once

// What the input service tells its listeners. Modifier flags, where an event
// carries them: 1 a Control key held, 2 a Shift key held, 4 an Alt key held,
// 8 Num Lock on (the numeric pad then types digits rather than moving).
// A mouse position packed into one value is x * 65536 + y; mouse buttons as
// a value are 1 left, 2 right, 4 middle.

#include <cstdint>
#include <string>

namespace Zandrel {

enum InputEventType : std::int32_t {
    IET_MOUSE_UPDATE = 1,    // packed position, buttons
    IET_CHAR = 2,            // key code of the character's code, character code
    IET_MOUSEWHEEL_UP = 3,   // packed position, buttons; once per notch
    IET_MOUSEWHEEL_DOWN = 4, // packed position, buttons; once per notch
    IET_KEY_DOWN = 5,        // Windows virtual-key code, modifiers
    IET_KEY_UP = 6,          // Windows virtual-key code, modifiers
    IET_MAPPED_KEY_DOWN = 7, // key code, modifiers; also on auto-repeat
    IET_MAPPED_KEY_UP = 8,   // key code, modifiers
    IET_VKEY_DOWN = 9,       // virtual key, modifiers; also on auto-repeat
    IET_VKEY_UP = 10,        // virtual key, modifiers
    IET_ACTION = 11,         // 0, 0, the action's name in Text
};

struct tInputEvent {
    std::int32_t Type = 0;
    std::int32_t Param1 = 0;
    std::int32_t Param2 = 0;
    std::string Text;
};

// Key codes: device-independent numbers of physical inputs, 0 to 292.
inline constexpr int KEY_COUNT = 293;
inline constexpr int KEY_NONE = 0;
inline constexpr int KEY_ESCAPE = 1;
inline constexpr int KEY_F3 = 61;
inline constexpr int KEY_MOUSE_LEFT = 212;
inline constexpr int KEY_MOUSE_RIGHT = 213;
inline constexpr int KEY_MOUSE_UP = 214;
inline constexpr int KEY_MOUSE_DOWN = 215;
inline constexpr int KEY_MOUSE_LEFT_BUTTON = 216;
inline constexpr int KEY_MOUSE_RIGHT_BUTTON = 217;
inline constexpr int KEY_MOUSE_MIDDLE_BUTTON = 218;
inline constexpr int KEY_MOUSEWHEEL_UP = 291;
inline constexpr int KEY_MOUSEWHEEL_DOWN = 292;

inline constexpr std::int32_t PackMousePosition(int x, int y) {
    return std::int32_t(std::uint32_t(x) * 65536u + std::uint32_t(y));
}

} // namespace Zandrel
