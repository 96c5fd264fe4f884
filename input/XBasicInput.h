#pragma once

// The common implementation of the input service: key codes, the
// virtual-key table, key maps, auto-repeat, modifiers, actions, per-key
// handlers, bindings, mouse position and buttons, and the window hook that
// turns keyboard, character, mouse and wheel messages into input events.
//
// A back end derives from it and adds what depends on the devices: it
// creates devices, controls and virtual keys in Initialize (after calling
// XBasicInput::Initialize), reads them in Update (setting the current time
// and clearing Triggered first), and answers the force-feedback queries.
//
// A press is kept until an update has shown it: a key or button pressed and
// released between two updates reads as held through the next update (and
// ReleasedKeyPressed answers it once), so a quick tap in a long frame counts.
//
// Time is in milliseconds from Platform::Clock. Events are sent, and
// handlers run, only while the main window is active; key states change
// whether or not it is. Every query on keys answers false or 0 while the
// service is not initialised. The hook is registered as "XInput" with the
// "SubclassManager" service between Initialize and Release.
//
// Logging goes to the "Logger" service (core/IDebugService.h, a
// header-only interface) under "Input.General" and "Input.Full"; without
// that service, "Input.General" messages go to NRV::DebugPrint and
// "Input.Full" ones are dropped.

#include "core/Service.h"
#include "input/XInput.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zandrel {

struct tVirtualKey {
    std::string Name;
    std::int32_t Control = 0;
    std::int32_t DeviceSlot = -1;
    std::int32_t Key = 0;
    bool Pressed = false;
    // Set while the last press has not been consumed since a release; true
    // at creation so the first press counts.
    bool Released = true;
    std::uint32_t LastTime = 0;
    bool FirstRepeatPending = false;
    // Pressed or auto-repeated during the current update.
    bool Triggered = false;
    // Pressed since the last update began: no update has shown it yet.
    bool Unpolled = false;
    // Released before an update showed the press; the release happens at
    // the update after the one that shows it, so that a quick tap counts.
    bool ReleaseWaiting = false;
};

struct tDeviceControl {
    std::string Name;
    std::int32_t Param1 = 0;
    std::int32_t Param2 = 0;
    std::int32_t Device = -1;
    // An axis drives two virtual keys, a hat four; -1 = none.
    std::array<std::int32_t, 4> VKeys{-1, -1, -1, -1};
    std::int32_t Min = 0;
    std::int32_t Max = 65535;
    std::int32_t Value = 0;
};

struct tInputDevice {
    std::string Name;
    // Indices into the core's device-control list; a control's position
    // here is its DeviceSlot, which stored bindings refer to.
    std::vector<std::int32_t> Controls;
};

class XBasicInput : public NRV::Service::ServiceImpl<NRV::EventProducerImpl<tInputEvent, XInput>> {
public:
    static constexpr std::int32_t DEFAULT_JOYSTICK_THRESHOLD = 16000;
    static constexpr std::int32_t DEFAULT_MOUSE_THRESHOLD = 5;
    static constexpr std::int32_t DEFAULT_THIRD_THRESHOLD = 5;

    XBasicInput();
    ~XBasicInput() override;
    XBasicInput(const XBasicInput&) = delete;
    XBasicInput& operator=(const XBasicInput&) = delete;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) override;
    bool Release() override;
    bool IsInitialized() const override { return initialized_; }
    void SetInputWindow(Platform::WindowHandle window) override { inputWindow_ = window; }
    bool SetThresholds(int third, int mouse, int joystick) override;
    bool Reserved() override { return false; }

    void AddAction(const std::string& name, int vkey, int trigger) override;
    void RemoveAction(const std::string& name) override;
    bool ActionActive(const std::string& name, bool peek) override;
    bool ActionOfKey(int key, std::string& name) override;
    bool AddVKeyHandler(VKeyHandler handler, int vkey, int kind) override;
    bool RemoveVKeyHandler(VKeyHandler handler) override;

    int FirstPressedVKey() override;
    int WindowsKeyToKey(int windowsKey) override;
    bool KeyPressed(int key) override;
    bool KeyReleased(int key) override;
    bool ReleasedKeyPressed(int key) override;
    int MapKeyToVKey(int key) override;
    bool VKeyPressed(int vkey) override;
    bool ReleasedVKeyPressed(int vkey) override;
    bool VKeyReleased(int vkey) override;
    bool VKeySetReleaseFlag(int vkey) override;
    bool VKeyTriggered(int vkey) override;
    void ClearMouseButtons() override;
    bool ShiftPressed() override;
    bool CtrlPressed() override;
    bool AltPressed() override;

    int MouseX() override { return initialized_ ? mouseX_ : 0; }
    int MouseY() override { return initialized_ ? mouseY_ : 0; }
    void MousePos(int& x, int& y) override;
    int MouseButtons() override;

    std::string VKeyName(int vkey) override;
    std::string AnalogControlName(int index) override;
    std::int32_t AnalogControlParam(int index) override;
    int AnalogControlDevice(int index) override;
    int AnalogControlValue(int index) override;
    int AnalogControlMin(int index) override;
    int AnalogControlMax(int index) override;
    int AnalogControlCount() override { return int(analogControls_.size()); }
    std::string DeviceControlName(int index) override;
    std::int32_t DeviceControlParam(int index) override;
    int VKeyDevice(int vkey) override;
    int VKeyCount() override { return int(vkeys_.size()); }
    std::string DeviceName(int device) override;
    bool DeviceHasForce(int) override { return false; }
    int DeviceForceAxes(int) override { return 0; }
    bool SetDeviceForce(int, int, int) override { return false; }

    void SetBinding(int binding, int vkey) override { bindings_[binding] = vkey; }
    void RemoveBinding(int binding) override { bindings_.erase(binding); }
    bool SaveBindings(NRV::IO::IIOStream& stream) override;
    // Clears the bindings first. True when the stream was usable and every
    // entry it announces was read whole and found its device control.
    bool LoadBindings(NRV::IO::IIOStream& stream) override;
    void ClearBindings() override { bindings_.clear(); }
    int BindingVKey(int binding) override;

    // Removes every listener and releases the service.
    void End() override;
    Platform::LResult WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                 Platform::WParam wParam, Platform::LParam lParam) override;

    // The window-key table entry (0 for codes without one or of 240 up).
    static int WindowsKeyTable(int windowsKey);

    // Milliseconds the first auto-repeat waits, and between later ones.
    std::uint32_t RepeatDelay() const { return repeatDelay_; }
    std::uint32_t RepeatInterval() const { return repeatInterval_; }
    bool IsActive() const { return active_; }
    int JoystickThreshold() const { return joystickThreshold_; }
    int MouseThreshold() const { return mouseThreshold_; }

protected:
    // Back-end tools. Indices at or beyond the virtual-key count are ignored.
    // A press always lasts into the next update: its release before then
    // waits (see ReleaseWaiting), so every tap is seen by one update.
    void SetVKeyState(int vkey, bool held);
    // Releases at once, even a press no update has seen: for presses the
    // system adds on its own (the left Control of AltGr).
    void DropVKey(int vkey);
    // -1 (with a log message) for a bad device index, else the control's
    // index in the core's list (or in the analog list).
    int AddDeviceControl(int device, const tDeviceControl& control);
    int AddDeviceAnalogControl(int device, const tDeviceControl& control);
    int AddDevice(const std::string& name);
    void AllocateVKeys(int count);
    void ClearDevices();
    void MapPrimary(int key, int vkey);
    void MapExtra(int key, int vkey);
    // Sets the current time, clears Triggered on every key and makes the
    // releases that waited for an update since their press.
    void BeginUpdate();
    // Reads the cursor into the mouse position; sends IET_MOUSE_UPDATE when
    // active.
    void SampleMouse();
    void SetInitialized(bool on) { initialized_ = on; }
    void Log(const char* channel, const char* format, ...) __attribute__((format(printf, 3, 4)));

    std::vector<tVirtualKey> vkeys_;
    std::vector<tDeviceControl> controls_;
    std::vector<tDeviceControl> analogControls_;
    std::vector<tInputDevice> devices_;
    NRV::IEnvironment* environment_ = nullptr;
    Platform::WindowHandle mainWindow_ = nullptr;
    Platform::WindowHandle inputWindow_ = nullptr;
    std::uint32_t now_ = 0;
    bool active_ = false;
    bool buttonsSwapped_ = false;
    int mouseX_ = 0;
    int mouseY_ = 0;

private:
    int Modifiers();
    void Announce(int vkey, int modifiers);
    void RunHandler(int vkey, int kind);
    void SendAction(int key);
    bool AnyMapped(int key, bool (XBasicInput::*query)(int));
    bool VKeyInRange(int vkey, const char* operation);
    void Send(std::int32_t type, std::int32_t p1, std::int32_t p2, std::string text = {});

    std::array<std::int32_t, KEY_COUNT> primaryMap_{};
    std::multimap<int, int> extraMap_;
    std::multimap<std::string, std::pair<int, int>> actions_;
    std::map<std::pair<int, int>, VKeyHandler> handlers_;
    std::map<int, int> bindings_;
    std::uint32_t repeatDelay_ = 500;
    std::uint32_t repeatInterval_ = 28;
    int joystickThreshold_ = DEFAULT_JOYSTICK_THRESHOLD;
    int mouseThreshold_ = DEFAULT_MOUSE_THRESHOLD;
    int thirdThreshold_ = DEFAULT_THIRD_THRESHOLD;
    bool initialized_ = false;
    bool hooked_ = false;
};

} // namespace Zandrel
