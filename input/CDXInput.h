#pragma once

// The device input back end: discovers the attached keyboard, mouse and up
// to two joysticks through the platform's device layer at Initialize,
// creates one virtual key per button, two per axis and four per hat, gives
// the well-known controls their fixed key codes, reads every device once
// per frame, acquires and releases the devices with window activation and
// drives constant-force feedback on joysticks that can take it.
//
// Virtual keys: 0 "No Key", 1 and 2 the wheel ("Mousewheel up", "Mousewheel
// down", controls of no device), then per device and control in order: a
// button's name; an axis's name + " down", + " up"; a hat's name + " left",
// " right", " up", " down". Key codes: keyboard keys their scan code (and
// the key code of their Windows key through the extra map); mouse buttons
// 216-218 and axes 212-215; the first joystick's X and Y axes 219-222 and
// first 16 buttons 223 + n; the second joystick's 255-258 and 259 + n; the
// wheel 291 and 292.
//
// Force: SetDeviceForce clamps to -100..100 per axis; the effect's strength
// is that value for one axis, or the length of the vector for two.

#include "input/XBasicInput.h"

namespace Zandrel {

class CDXInput : public XBasicInput {
public:
    CDXInput() = default;
    ~CDXInput() override;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) override;
    bool Release() override;
    bool DeviceHasForce(int device) override;
    int DeviceForceAxes(int device) override;
    bool SetDeviceForce(int device, int axis, int force) override;
    void Update(float elapsed) override;
    Platform::LResult WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                 Platform::WParam wParam, Platform::LParam lParam) override;

private:
    enum ControlKind : int { KIND_BUTTON = 1, KIND_ABSOLUTE = 2, KIND_RELATIVE = 3, KIND_HAT = 4 };
    enum DeviceType : int {
        TYPE_KEYBOARD = 1,
        TYPE_MOUSE = 2,
        TYPE_JOYSTICK1 = 4,
        TYPE_JOYSTICK2 = 8
    };

    struct Control {
        int kind = KIND_BUTTON;
        int offset = 0; // index of its value in the device's state
        int axis = 0;   // Platform::ControlAxis
        std::int32_t min = 0;
        std::int32_t max = 65535;
        std::uint32_t windowsKey = 0;
        int scanCode = 0;
        int firstVKey = 0;
        int analog = -1;
        std::int32_t previous = 0;
        std::string name;
    };
    struct Device {
        int type = 0;
        bool hasEffect = false;
        int forceAxes = 0;
        std::array<std::int32_t, 2> force{};
        std::vector<std::int32_t> state;
        std::vector<Control> controls;
    };

    bool EnumerateDevices();
    void CreateVirtualKeys();
    void CreateEffect(int device, int forceAxes);
    void Activate(bool active);

    std::vector<Device> dx_;
};

} // namespace Zandrel
