/*
 * Implements XBasicInput over the platform's input device source. Initialize enumerates devices
 * into dx_, which stays index-parallel with the base class's device list and with the source's
 * device numbers. It then creates virtual keys for every control and acquires the devices. Update
 * polls each device every frame and converts its raw values into virtual key states and analog
 * values. Force-feedback effects are created per device during enumeration and driven through
 * SetDeviceForce. Release undoes this in reverse order.
 */
#include "input/CDXInput.h"

#include "platform/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zandrel {

namespace {

constexpr int WHEEL_VKEYS = 2;
constexpr int FIXED_JOYSTICK_BUTTONS = 16;

// Number of virtual keys for a control kind: 4 for kind 4, 2 for kinds 2 and 3, 1 otherwise.
// CreateVirtualKeys uses it both to count the allocation and to create each control's keys, so the
// two agree.
int VKeysOf(int kind) {
    return kind == 4 ? 4 : kind == 2 || kind == 3 ? 2 : 1;
}

} // namespace

CDXInput::~CDXInput() {
    // Calls this class's own Release by name, so devices are deactivated and the source closed
    // whenever the object is destroyed.
    CDXInput::Release();
}

// Returns true at once when already initialized, without enumerating again.
bool CDXInput::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) {
    if (IsInitialized()) {
        return true;
    }
    if (!XBasicInput::Initialize(environment, window)) {
        return false;
    }
    Log("Input.Full", "DXInput Initialize");
    Log("Input.Full", "DXInput Enumerating Devices");
    // On failure, undoes the base initialisation and any partly filled device lists in reverse
    // order, then reports false.
    if (!EnumerateDevices()) {
        Log("Input.General", "DXInput Enumerating Devices failed");
        Platform::InputDevices::Source().Close();
        dx_.clear();
        ClearDevices();
        XBasicInput::Release();
        return false;
    }
    Log("Input.Full", "DXInput Enumerating Devices done");
    Log("Input.Full", "DXInput Creating Virtual Keys");
    CreateVirtualKeys();
    Log("Input.Full", "DXInput Creating Virtual Keys done");
    Log("Input.Full", "DXInput Initialize done");
    // Marked initialized before Activate, and devices are acquired only if the input is already
    // active.
    SetInitialized(true);
    if (IsActive()) {
        Activate(true);
    }
    return true;
}

// Each enumerated device gets a Device in dx_ and an entry through AddDevice, even if its type is
// unknown. Device number d therefore means the same thing to dx_, the base lists and the source.
// Only the first two devices that are neither keyboard nor mouse become joysticks; later ones keep
// the default type.
bool CDXInput::EnumerateDevices() {
    std::vector<Platform::DeviceInfo> found;
    if (!Platform::InputDevices::Source().Enumerate(found)) {
        return false;
    }
    dx_.clear();
    ClearDevices();
    // "No Key" and the two wheel directions are controls of no device.
    controls_.push_back(tDeviceControl{});
    for (const char* name : {"Mousewheel up", "Mousewheel down"}) {
        tDeviceControl wheel;
        wheel.Name = name;
        controls_.push_back(wheel);
    }
    int joysticks = 0;
    for (const Platform::DeviceInfo& info : found) {
        Log("Input.Full", "Enum Device %s", info.name.c_str());
        int index = AddDevice(info.name);
        Device device;
        if (info.kind == Platform::DeviceKind::Keyboard) {
            device.type = TYPE_KEYBOARD;
        } else if (info.kind == Platform::DeviceKind::Mouse) {
            device.type = TYPE_MOUSE;
        } else if (joysticks < 2) {
            device.type = joysticks++ == 0 ? TYPE_JOYSTICK1 : TYPE_JOYSTICK2;
        } else {
            Log("Input.General", "Unknown Device Type found");
        }
        int forceAxes = 0;
        for (std::size_t i = 0; i < info.controls.size(); ++i) {
            const Platform::DeviceControlInfo& object = info.controls[i];
            Log("Input.Full", "Enum Object %s", object.name.c_str());
            // Output-only controls get no Control and no core control. Their slot in the state
            // array still exists, because offset is the position in info.controls.
            if (object.outputOnly) {
                continue;
            }
            Control control;
            control.name = object.name;
            control.axis = int(object.axis);
            control.windowsKey = object.windowsKey;
            control.scanCode = object.scanCode;
            control.offset = int(i);
            tDeviceControl record;
            record.Name = object.name;
            switch (object.type) {
            case Platform::ControlType::AbsoluteAxis:
                // Only absolute axes and hats get an analog control. The analog field of other
                // controls is not set in this switch.
                control.kind = KIND_ABSOLUTE;
                control.min = object.min;
                control.max = object.max;
                Log("Input.Full", "Absolute Axis found, Range %d bis %d", object.min, object.max);
                if (object.forceAxis) {
                    ++forceAxes;
                }
                record.Min = object.min;
                record.Max = object.max;
                control.analog = AddDeviceAnalogControl(index, record);
                break;
            case Platform::ControlType::RelativeAxis:
                control.kind = KIND_RELATIVE;
                control.min = object.min;
                control.max = object.max;
                Log("Input.Full", "Relative Axis found, Range %d bis %d", object.min, object.max);
                break;
            case Platform::ControlType::Button:
                control.kind = KIND_BUTTON;
                Log("Input.Full", "Pushbutton found");
                break;
            case Platform::ControlType::Hat:
                control.kind = KIND_HAT;
                Log("Input.Full", "POV found");
                control.analog = AddDeviceAnalogControl(index, record);
                break;
            default:
                Log("Input.Full", "Unsupported control type found (%x)", unsigned(object.type));
                // Unsupported controls are skipped before AddDeviceControl and push_back.
                // device.controls therefore stays index-parallel with the device's core control
                // list, which CreateVirtualKeys reads by the same index.
                continue;
            }
            int controlIndex = AddDeviceControl(index, record);
            Log("Input.Full", "Device Control Index (%d)", controlIndex);
            device.controls.push_back(control);
        }
        // One 32-bit value for every enumerated control, including the skipped ones, so each
        // offset stays inside the state.
        device.state.assign(info.controls.size(), 0);
        Log("Input.Full", "SetDataFormat succeeded (%d Bytes allocated)",
            int(info.controls.size() * 4));
        dx_.push_back(std::move(device));
        if (info.forceFeedback) {
            CreateEffect(index, forceAxes);
        }
    }
    return true;
}

// The count and the numbering walk the devices and controls in the same order: slot 0 is "No Key",
// 1 and 2 are the wheel keys, and each control's keys follow from 3 onwards.
void CDXInput::CreateVirtualKeys() {
    int count = 1 + WHEEL_VKEYS;
    for (const Device& device : dx_) {
        for (const Control& control : device.controls) {
            count += VKeysOf(control.kind);
        }
    }
    Log("Input.Full", "Allocating %d Virtual Keys", count);
    AllocateVKeys(count);
    vkeys_[0].Control = 0;

    auto make = [this](int vkey, int control, int slot, const std::string& name, int key) {
        Log("Input.Full", "Virtual Key %d", vkey);
        Log("Input.Full", "Key Name %s", name.c_str());
        tVirtualKey& k = vkeys_[std::size_t(vkey)];
        k.Name = name;
        k.Control = control;
        k.DeviceSlot = slot;
        k.Key = key;
        // Key 0 means the virtual key gets no fixed key mapping.
        if (key != 0) {
            MapPrimary(key, vkey);
        }
    };
    make(1, 1, -1, "Mousewheel up", KEY_MOUSEWHEEL_UP);
    make(2, 2, -1, "Mousewheel down", KEY_MOUSEWHEEL_DOWN);
    controls_[1].VKeys[0] = 1;
    controls_[2].VKeys[0] = 2;

    int vkey = 1 + WHEEL_VKEYS;
    for (std::size_t d = 0; d < dx_.size(); ++d) {
        Device& device = dx_[d];
        const tInputDevice& listed = devices_[d];
        int buttons = 0;
        for (std::size_t c = 0; c < device.controls.size(); ++c) {
            Control& control = device.controls[c];
            // This control's index in the base class's control list, by the parallel order kept in
            // EnumerateDevices.
            int coreIndex = listed.Controls[c];
            Log("Input.Full", "Create Virtual Key Type %d, Device Type %d", control.kind,
                device.type);
            std::array<int, 4> keys{};
            std::array<std::string, 4> names{control.name};
            // Only the first three mouse buttons and the first 16 buttons of each joystick get
            // fixed keys. The counter still advances for buttons without a key. Keyboard buttons
            // use their scan code as the key only within 1..211.
            if (control.kind == KIND_BUTTON) {
                if (device.type == TYPE_KEYBOARD && control.scanCode >= 1 &&
                    control.scanCode <= 211) {
                    keys[0] = control.scanCode;
                } else if (device.type == TYPE_MOUSE && buttons < 3) {
                    keys[0] = KEY_MOUSE_LEFT_BUTTON + buttons;
                } else if (device.type == TYPE_JOYSTICK1 && buttons < FIXED_JOYSTICK_BUTTONS) {
                    keys[0] = 223 + buttons;
                } else if (device.type == TYPE_JOYSTICK2 && buttons < FIXED_JOYSTICK_BUTTONS) {
                    keys[0] = 259 + buttons;
                }
                ++buttons;
            } else if (control.kind == KIND_ABSOLUTE || control.kind == KIND_RELATIVE) {
                // Only X and Y axes get keys: first for the down or left direction and first + 1
                // for the other. For example, joystick 1's X axis gets 219 and 220.
                names = {control.name + " down", control.name + " up"};
                int first = 0;
                bool x = control.axis == int(Platform::ControlAxis::X);
                bool y = control.axis == int(Platform::ControlAxis::Y);
                if (device.type == TYPE_MOUSE && control.kind == KIND_RELATIVE) {
                    first = x ? KEY_MOUSE_LEFT : y ? KEY_MOUSE_UP : 0;
                } else if (device.type == TYPE_JOYSTICK1 && control.kind == KIND_ABSOLUTE) {
                    first = x ? 219 : y ? 221 : 0;
                } else if (device.type == TYPE_JOYSTICK2 && control.kind == KIND_ABSOLUTE) {
                    first = x ? 255 : y ? 257 : 0;
                }
                if (first != 0) {
                    keys = {first, first + 1, 0, 0};
                }
            } else {
                // Hats get four named virtual keys in the order left, right, up, down, with no
                // fixed keys. Update sets them in the same order.
                names = {control.name + " left", control.name + " right", control.name + " up",
                         control.name + " down"};
            }
            control.firstVKey = vkey;
            for (int k = 0; k < VKeysOf(control.kind); ++k) {
                if (vkey >= int(vkeys_.size())) {
                    Log("Input.General", "Error, Virtual Key out of bounds");
                    continue;
                }
                // DeviceSlot is the control's position in the device. The core control's VKeys
                // entry for direction k points back to this virtual key.
                make(vkey, coreIndex, int(c), names[std::size_t(k)], keys[std::size_t(k)]);
                controls_[std::size_t(coreIndex)].VKeys[std::size_t(k)] = vkey;
                // A keyboard key can also be reached through the key the Windows key table gives
                // for its windowsKey; 0 means none.
                if (k == 0 && device.type == TYPE_KEYBOARD) {
                    if (int extra = WindowsKeyTable(int(control.windowsKey)); extra != 0) {
                        MapExtra(extra, vkey);
                    }
                }
                ++vkey;
            }
        }
    }
}

// Uses at most two axes. If the source cannot create the effect, the device is left with no force
// axes and no effect.
void CDXInput::CreateEffect(int device, int forceAxes) {
    Device& d = dx_[std::size_t(device)];
    if (forceAxes == 0) {
        Log("Input.General", "CreateFFEffect, no axis detected");
        return;
    }
    d.forceAxes = std::min(forceAxes, 2);
    if (!Platform::InputDevices::Source().CreateForce(device, d.forceAxes)) {
        Log("Input.General", "CreateFFEffect, CreateEffect failed");
        d.forceAxes = 0;
        return;
    }
    d.hasEffect = true;
}

// When activating, a device is acquired before its effect starts; when deactivating, the effect
// stops before the device is released. A failed acquire is only logged, and Update retries it.
void CDXInput::Activate(bool active) {
    Platform::InputDeviceSource& source = Platform::InputDevices::Source();
    for (std::size_t d = 0; d < dx_.size(); ++d) {
        if (active) {
            if (!source.Acquire(int(d))) {
                Log("Input.General", "Acquire failed %x", 0u);
            }
            if (dx_[d].hasEffect) {
                source.StartForce(int(d));
            }
        } else {
            if (dx_[d].hasEffect) {
                source.StopForce(int(d));
            }
            source.Unacquire(int(d));
        }
    }
}

// Virtual keys are cleared before the devices are deactivated and the source is closed.
bool CDXInput::Release() {
    if (!IsInitialized()) {
        return XBasicInput::Release();
    }
    Log("Input.Full", "DXInput Release");
    vkeys_.clear();
    Activate(false);
    Platform::InputDevices::Source().Close();
    dx_.clear();
    ClearDevices();
    XBasicInput::Release();
    Log("Input.Full", "DXInput Release done");
    return true;
}

bool CDXInput::DeviceHasForce(int device) {
    if (device < 0 || device >= int(dx_.size())) {
        Log("Input.General", "Device index out of bounds");
        return false;
    }
    return dx_[std::size_t(device)].hasEffect;
}

// Gives 0 both for an unknown device and for a device without an effect.
int CDXInput::DeviceForceAxes(int device) {
    if (device < 0 || device >= int(dx_.size())) {
        Log("Input.General", "Device index out of bounds");
        return 0;
    }
    if (!dx_[std::size_t(device)].hasEffect) {
        Log("Input.General", "Accessing device with no effect available");
        return 0;
    }
    return dx_[std::size_t(device)].forceAxes;
}

bool CDXInput::SetDeviceForce(int device, int axis, int force) {
    if (device < 0 || device >= int(dx_.size())) {
        Log("Input.General", "Device index out of bounds");
        return false;
    }
    Device& d = dx_[std::size_t(device)];
    if (!d.hasEffect) {
        Log("Input.General", "SetDeviceForce: Accessing Device with no effect available");
        return false;
    }
    if (axis < 0 || axis >= d.forceAxes) {
        Log("Input.General", "SetDeviceForce: Axis index out of bounds");
        return false;
    }
    // Clamps the input to -100..100 and scales it by 100, so 150 becomes 10000.
    d.force[std::size_t(axis)] = std::clamp(force, -100, 100) * 100;
    // With two axes, the magnitude is the Euclidean length: forces 60 and 80 become 6000 and 8000,
    // giving a magnitude of 10000. The stored per-axis values are sent as the directions, and the
    // effect is restarted on every call.
    std::int32_t magnitude =
        d.forceAxes == 1 ? std::abs(d.force[0])
                         : std::int32_t(std::lround(std::sqrt(double(d.force[0]) * d.force[0] +
                                                              double(d.force[1]) * d.force[1])));
    std::vector<std::int32_t> directions(d.force.begin(), d.force.begin() + d.forceAxes);
    Platform::InputDeviceSource& source = Platform::InputDevices::Source();
    source.SetForce(device, directions, magnitude);
    source.StartForce(device);
    return true;
}

void CDXInput::Update(float) {
    if (!IsInitialized()) {
        return;
    }
    BeginUpdate();
    SampleMouse();
    Platform::InputDeviceSource& source = Platform::InputDevices::Source();
    for (std::size_t d = 0; d < dx_.size(); ++d) {
        Device& device = dx_[d];
        Platform::PollResult poll = source.Poll(int(d));
        // A device that lost acquisition is reacquired while the input is active, and its effect
        // is restarted. Its keys keep last frame's state until a later poll succeeds.
        if (poll == Platform::PollResult::NotAcquired) {
            if (IsActive()) {
                if (!source.Acquire(int(d))) {
                    Log("Input.General", "Acquire failed %x", 1u);
                } else if (device.hasEffect) {
                    source.StartForce(int(d));
                }
            }
            continue;
        }
        if (poll != Platform::PollResult::Ok) {
            Log("Input.General", "Poll failed %x", unsigned(poll));
            continue;
        }
        // Reads into a copy of the previous state, so a failed read leaves the stored state
        // unchanged.
        std::vector<std::int32_t> values = device.state;
        if (!source.Read(int(d), values)) {
            Log("Input.General", "GetDeviceState failed %x", 0u);
            continue;
        }
        // A device that answers with fewer values keeps zeros for the rest.
        values.resize(device.state.size(), 0);
        device.state = values;
        for (Control& control : device.controls) {
            std::int32_t v = device.state[std::size_t(control.offset)];
            int first = control.firstVKey;
            if (control.kind == KIND_BUTTON) {
                // A button counts as pressed when bit 0x80 of its value is set.
                SetVKeyState(first, (v & 0x80) != 0);
            } else if (control.kind == KIND_ABSOLUTE) {
                if (control.analog >= 0) {
                    analogControls_[std::size_t(control.analog)].Value = v;
                }
                // The value is compared against (max - min) / 2 with the joystick threshold around
                // it. For example, with min 0, max 65535 and threshold 5000, the centre is 32767:
                // below 27767 the first key is down, above 37767 the second.
                std::int64_t centre = (std::int64_t(control.max) - control.min) / 2;
                std::int64_t t = JoystickThreshold();
                SetVKeyState(first, v < centre - t);
                SetVKeyState(first + 1, v > centre + t);
            } else if (control.kind == KIND_RELATIVE) {
                // A relative axis is compared with the value from the previous frame. Only a
                // change larger than the mouse threshold presses a key: the first for a decrease,
                // the second for an increase.
                std::int64_t delta = std::llabs(std::int64_t(v) - control.previous);
                bool moved = delta > MouseThreshold();
                SetVKeyState(first, moved && v < control.previous);
                SetVKeyState(first + 1, moved && v >= control.previous);
                control.previous = v;
            } else if (control.kind == KIND_HAT) {
                // All ones in the low 16 bits means the hat is centred: all four keys are released
                // and the analog value becomes -1.
                if ((std::uint32_t(v) & 0xFFFF) == 0xFFFF) {
                    for (int k = 0; k < 4; ++k) {
                        SetVKeyState(first + k, false);
                    }
                    if (control.analog >= 0) {
                        analogControls_[std::size_t(control.analog)].Value = -1;
                    }
                    continue;
                }
                // The value is read in hundredths and divided by 100, so 9000 gives 90 and presses
                // only the second key. The ranges overlap: 45 presses the second and third keys,
                // and 135 the second and fourth.
                int a = v / 100;
                if (control.analog >= 0) {
                    analogControls_[std::size_t(control.analog)].Value = a;
                }
                SetVKeyState(first, a >= 225 && a <= 315);
                SetVKeyState(first + 1, a >= 45 && a <= 135);
                SetVKeyState(first + 2, a < 46 || a > 314);
                SetVKeyState(first + 3, a >= 135 && a <= 225);
            }
        }
    }
}

Platform::LResult CDXInput::WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                       Platform::WParam wParam, Platform::LParam lParam) {
    Platform::LResult result = XBasicInput::WindowProc(window, message, wParam, lParam);
    // The base class handles the message first. While initialized, a WM_ACTIVATE with a non-zero
    // low word acquires the devices, and one with a zero low word releases them.
    if (message == Platform::WM_ACTIVATE && IsInitialized()) {
        Activate((wParam & 0xFFFF) != 0);
    }
    return result;
}

} // namespace Zandrel
