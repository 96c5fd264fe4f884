#pragma once

// The multimedia joystick calls the Windows input back end is written
// against (joyGetNumDevs, joyGetPos), over SDL's joystick API: joystick n is
// the n-th attached SDL joystick. Positions are unsigned 0..65535 with the
// centre at 32768; buttons are bit n for button n.
//
// Everything comes from one JoystickSource: SDL's by default (the joystick
// subsystem is started on first use); a test installs its own to stand in
// for the player's joysticks.

#include <cstdint>
#include <memory>

namespace Platform {

struct JoystickPosition {
    std::uint32_t x = 32768;
    std::uint32_t y = 32768;
    std::uint32_t buttons = 0;
};

// What joyGetPos answers for a joystick that is not plugged in.
inline constexpr int JOYERR_UNPLUGGED = 167;
inline constexpr int JOYERR_NOERROR = 0;

class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    // joyGetNumDevs: how many joysticks the system supports (not how many
    // are attached).
    virtual int Count() = 0;
    // joyGetPos: JOYERR_NOERROR and the position, or JOYERR_UNPLUGGED.
    virtual int Position(int index, JoystickPosition& out) = 0;
};

class Joysticks {
public:
    static int Count();
    static int Position(int index, JoystickPosition& out);
    // Installs a source; null restores SDL's. Gives back the one installed
    // before (null for SDL's).
    static std::unique_ptr<JoystickSource> SetSource(std::unique_ptr<JoystickSource> source);
};

} // namespace Platform
