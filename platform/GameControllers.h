#pragma once

// Game controllers in the standard layout (a face-button diamond A B X Y,
// a D-pad, two sticks, two shoulder buttons, two triggers, Back, Guide and
// Start), through SDL's game-controller layer: SDL's mapping database,
// extended by the SDL_GAMECONTROLLERCONFIG environment variable, names each
// device's buttons and axes in that layout.
//
// One controller is read at a time: the first attached one the layer knows.
// Controllers may come and go at any time: each Read opens one that was
// plugged in and drops one that went away (the state then reads as not
// connected, all released).
//
// Rumble strengths are 0..65535 for the low- and the high-frequency motor,
// for a duration in milliseconds. The device back end's joysticks and
// force effects (InputDevices.h) are separate and unchanged by this.
//
// Everything goes through one GameControllerSource: SDL's by default;
// tests install their own, or use VirtualController (SDL's virtual
// joysticks) with SDL's source. The source is started on first use.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// In SDL's order (SDL_GameControllerButton).
enum class PadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// In SDL's order (SDL_GameControllerAxis). Sticks -32768..32767 with y
// growing downwards; triggers 0..32767.
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PadState {
    bool connected = false;
    std::string name;
    // Bit n for PadButton n.
    std::uint32_t buttons = 0;
    std::array<std::int16_t, std::size_t(PadAxis::Count)> axes{};

    bool Held(PadButton button) const { return (buttons >> std::uint32_t(button) & 1u) != 0; }
    std::int16_t Axis(PadAxis axis) const { return axes[std::size_t(axis)]; }
};

class GameControllerSource {
public:
    virtual ~GameControllerSource() = default;
    virtual PadState Read() = 0;
    // False when no controller is connected or it cannot rumble.
    virtual bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) = 0;
};

class GameControllers {
public:
    static PadState Read();
    static bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
    // Installs a source; null restores SDL's. Gives back the one installed
    // before (null for SDL's).
    static std::unique_ptr<GameControllerSource>
    SetSource(std::unique_ptr<GameControllerSource> source);
};

// A controller that exists only in SDL (a virtual joystick of the
// game-controller type, all buttons and axes of the standard layout), for
// tests and scripted runs: SDL's source finds it like a plugged-in device.
// Values set take effect at the next Read. Rumble requests that reach it are
// recorded (SDL also sends 0, 0 when a rumble's time is up).
class VirtualController {
public:
    struct RumbleRequest {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        bool operator==(const RumbleRequest&) const = default;
    };

    explicit VirtualController(const std::string& name = "Virtual Controller");
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // False when SDL refused to make it (with a debug message).
    bool Attached() const;
    void SetButton(PadButton button, bool down);
    void SetAxis(PadAxis axis, std::int16_t value);
    // Unplugs it; the object stays, and does nothing more.
    void Detach();
    const std::vector<RumbleRequest>& Rumbles() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform
