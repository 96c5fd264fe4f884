#pragma once

// The input service's interface ("Input" in the service registry): virtual
// keys that can be polled at any time and input events sent to listeners as
// things happen. The shell gets the object from the input plug-in,
// initialises it with the registry and the main window, runs Update once per
// frame, and releases it at shut-down.
//
// Key codes (0..292) name physical inputs independently of the device;
// virtual keys are the back end's numbered inputs, each standing for at most
// one key code. All key and virtual-key queries answer false or 0 while the
// service is not initialised.

#include "core/Delegate.h"
#include "core/EventProducer.h"
#include "core/IService.h"
#include "core/ITask.h"
#include "input/InputEvent.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace NRV {
class IEnvironment;
namespace IO {
class IIOStream;
}
} // namespace NRV

namespace Zandrel {

// Called with the virtual key and the kind (3 pressed, 1 held, 2 released).
using VKeyHandler = NRV::Delegate<void(int, int)>;

class XInput : public NRV::IService, public NRV::IEventProducer<tInputEvent>, public NRV::ITask {
public:
    enum Trigger : int {
        TRIGGER_HELD = 1,
        TRIGGER_NOT_HELD = 2,
        TRIGGER_PRESSED = 3,
    };
    enum HandlerKind : int {
        HANDLER_HELD = 1,
        HANDLER_RELEASED = 2,
        HANDLER_PRESSED = 3,
    };

    virtual bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) = 0;
    virtual bool Release() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetInputWindow(Platform::WindowHandle window) = 0;
    // Each -1 keeps the current value; false when not initialised.
    virtual bool SetThresholds(int third, int mouse, int joystick) = 0;
    virtual bool Reserved() = 0;

    virtual void AddAction(const std::string& name, int vkey, int trigger) = 0;
    virtual void RemoveAction(const std::string& name) = 0;
    virtual bool ActionActive(const std::string& name, bool peek) = 0;
    virtual bool ActionOfKey(int key, std::string& name) = 0;
    virtual bool AddVKeyHandler(VKeyHandler handler, int vkey, int kind) = 0;
    virtual bool RemoveVKeyHandler(VKeyHandler handler) = 0;

    virtual int FirstPressedVKey() = 0;
    virtual int WindowsKeyToKey(int windowsKey) = 0;
    virtual bool KeyPressed(int key) = 0;
    virtual bool KeyReleased(int key) = 0;
    // True once per press: consumes it.
    virtual bool ReleasedKeyPressed(int key) = 0;
    virtual int MapKeyToVKey(int key) = 0;
    virtual bool VKeyPressed(int vkey) = 0;
    virtual bool ReleasedVKeyPressed(int vkey) = 0;
    virtual bool VKeyReleased(int vkey) = 0;
    virtual bool VKeySetReleaseFlag(int vkey) = 0;
    virtual bool VKeyTriggered(int vkey) = 0;
    virtual void ClearMouseButtons() = 0;
    virtual bool ShiftPressed() = 0;
    virtual bool CtrlPressed() = 0;
    virtual bool AltPressed() = 0;

    virtual int MouseX() = 0;
    virtual int MouseY() = 0;
    virtual void MousePos(int& x, int& y) = 0;
    virtual int MouseButtons() = 0;

    virtual std::string VKeyName(int vkey) = 0;
    virtual std::string AnalogControlName(int index) = 0;
    virtual std::int32_t AnalogControlParam(int index) = 0;
    virtual int AnalogControlDevice(int index) = 0;
    virtual int AnalogControlValue(int index) = 0;
    virtual int AnalogControlMin(int index) = 0;
    virtual int AnalogControlMax(int index) = 0;
    virtual int AnalogControlCount() = 0;
    virtual std::string DeviceControlName(int index) = 0;
    virtual std::int32_t DeviceControlParam(int index) = 0;
    virtual int VKeyDevice(int vkey) = 0;
    virtual int VKeyCount() = 0;
    virtual std::string DeviceName(int device) = 0;
    virtual bool DeviceHasForce(int device) = 0;
    virtual int DeviceForceAxes(int device) = 0;
    virtual bool SetDeviceForce(int device, int axis, int force) = 0;

    virtual void SetBinding(int binding, int vkey) = 0;
    virtual void RemoveBinding(int binding) = 0;
    virtual bool SaveBindings(NRV::IO::IIOStream& stream) = 0;
    virtual bool LoadBindings(NRV::IO::IIOStream& stream) = 0;
    virtual void ClearBindings() = 0;
    virtual int BindingVKey(int binding) = 0;

    // One frame of device reading (the task's step).
    void Update(float elapsed) override = 0;
    virtual Platform::LResult WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                         Platform::WParam wParam, Platform::LParam lParam) = 0;
};

} // namespace Zandrel
