#pragma once

// The device layer the device input back end reads: attached keyboards,
// mice and joysticks as lists of controls (buttons, absolute and relative
// axes, point-of-view hats), read once per frame, acquired while the game's
// window is active, with a constant-force effect on joysticks that can take
// force.
//
// Values read, one per control in the device's order:
// - button or key: 0x80 while down, else 0;
// - absolute axis: its position within the control's range;
// - relative axis: the pointer's position on that axis (compared frame to
//   frame by the reader);
// - hat: the direction in hundredths of degrees clockwise from up, or -1
//   (all low 16 bits set) when centred.
// A key or mouse button pressed and released between two reads of its device
// reads as held once, at the next read: SDL's source remembers the presses
// its event translation saw, so a quick tap in a long frame is not lost.
// Keyboard keys carry their set-1 scan code with 0x80 added for extended
// keys (so right Control is 157 and Up 200), and their Windows virtual-key
// code (0 when there is none).
//
// Everything comes from one InputDeviceSource: SDL's (keyboard and mouse
// state, joystick and haptic APIs) by default; tests install a fake.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

enum class DeviceKind : int { Keyboard = 1, Mouse = 2, Joystick = 3 };
enum class ControlType : int { Other = 0, Button = 1, AbsoluteAxis = 2, RelativeAxis = 3, Hat = 4 };
enum class ControlAxis : int { None = 0, X = 1, Y = 2 };

struct DeviceControlInfo {
    std::string name;
    ControlType type = ControlType::Button;
    ControlAxis axis = ControlAxis::None;
    std::int32_t min = 0;
    std::int32_t max = 65535;
    // The axis can take force feedback.
    bool forceAxis = false;
    // Output-only controls are listed by some devices; readers skip them.
    bool outputOnly = false;
    int scanCode = 0;
    std::uint32_t windowsKey = 0;
};

struct DeviceInfo {
    std::string name;
    DeviceKind kind = DeviceKind::Joystick;
    bool forceFeedback = false;
    std::vector<DeviceControlInfo> controls;
};

enum class PollResult : int { Ok = 0, NotAcquired = 1, Failed = 2 };

class InputDeviceSource {
public:
    virtual ~InputDeviceSource() = default;
    // False when the devices cannot be listed.
    virtual bool Enumerate(std::vector<DeviceInfo>& out) = 0;
    virtual bool Acquire(int device) = 0;
    virtual void Unacquire(int device) = 0;
    virtual PollResult Poll(int device) = 0;
    // One value per control; false (values unchanged) when the read fails.
    virtual bool Read(int device, std::vector<std::int32_t>& values) = 0;
    // A constant-force effect on the first `axes` force axes, zero force,
    // not playing yet. False when the device cannot take it.
    virtual bool CreateForce(int device, int axes) = 0;
    // Directions per axis (-10000..10000) and the magnitude (0..10000).
    virtual bool SetForce(int device, const std::vector<std::int32_t>& directions,
                          std::int32_t magnitude) = 0;
    virtual void StartForce(int device) = 0;
    virtual void StopForce(int device) = 0;
    // Closes everything Enumerate opened.
    virtual void Close() = 0;
};

class InputDevices {
public:
    static InputDeviceSource& Source();
    // Installs a source; null restores SDL's. Gives back the one installed
    // before (null for SDL's).
    static std::unique_ptr<InputDeviceSource> SetSource(std::unique_ptr<InputDeviceSource> source);
};

} // namespace Platform
