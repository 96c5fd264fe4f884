#pragma once

// The input back end that needs only the window's own messages and the
// platform's joystick calls. It has a fixed set of 293 virtual keys, virtual
// key k standing for key code k, so key codes and virtual keys can be used
// interchangeably. Key messages become key states here (left and right
// Shift, Control and Alt told apart, the numeric pad from the cursor block,
// AltGr's extra left Control dropped); Update samples time, mouse position,
// buttons and motion, and two joysticks. No device has force feedback.
//
// Devices: "Keyboard" [0], "Mouse" [1], "Joystick" [2] (every joystick key
// code), then "Joystick 1" and "Joystick 2" for joysticks attached at
// Initialize. Each virtual key has one control of its own, which is also
// entered in its device's control list (its DeviceSlot is its place there),
// so stored bindings find their keys again.

#include "input/XBasicInput.h"

namespace Zandrel {

class CWinInput : public XBasicInput {
public:
    CWinInput() = default;
    ~CWinInput() override;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) override;
    bool Release() override;
    bool DeviceHasForce(int) override { return false; }
    int DeviceForceAxes(int) override { return 0; }
    bool SetDeviceForce(int, int, int) override { return false; }
    void Update(float elapsed) override;
    Platform::LResult WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                 Platform::WParam wParam, Platform::LParam lParam) override;

    // The key-name table entry of a key code 0..218 in code page 1252; "na"
    // for codes without a key, "" beyond the table.
    static const char* KeyName(int key);

private:
    void ReadJoystick(int index, int firstKey);
    // Steps 1 to 3 of the key-message translation.
    static int TranslateKey(int key, Platform::LParam lParam);

    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    int mouseDx_ = 0;
    int mouseDy_ = 0;
    // The AltGr pattern: the system reports AltGr as left Control followed
    // by right Alt.
    static bool lastDownWasLeftControl_;
    static bool leftControlHeldBefore_;
};

} // namespace Zandrel
