/*
 * Forms the shared base of the input back ends. It hooks the window through the "SubclassManager"
 * service under the name "XInput" and logs through the "Logger" service. It keeps the device,
 * control and virtual-key registries that back ends fill while they initialize. It turns window
 * messages into listener events and tracks activation. A back end calls this Initialize first,
 * fills the registries, then marks itself initialized. Release removes the hook even if
 * initialization never finished.
 */
#include "input/XBasicInput.h"

#include "core/IDebugService.h"
#include "core/IEnvironment.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DebugOutput.h"
#include "platform/KeyTranslation.h"
#include "platform/MessageQueue.h"
#include "platform/SystemSettings.h"
#include "platform/Window.h"
#include "support/ISubclassManager.h"

#include <cstdarg>
#include <cstdio>

namespace Zandrel {

namespace {

constexpr int WINDOWS_KEY_COUNT = 240;

// Indexed by Windows virtual-key code and holding the key code. Entries left zero mean the Windows
// key has no key code. Built at compile time.
constexpr std::array<std::uint8_t, WINDOWS_KEY_COUNT> MakeWindowsKeyTable() {
    std::array<std::uint8_t, WINDOWS_KEY_COUNT> t{};
    t[8] = 14;
    t[9] = 15;
    t[13] = 28;
    t[16] = 42;
    t[17] = 29;
    t[18] = 56;
    t[27] = 1;
    t[32] = 57;
    t[33] = 201;
    t[34] = 209;
    t[35] = 207;
    t[36] = 199;
    t[37] = 203;
    t[38] = 200;
    t[39] = 205;
    t[40] = 208;
    t[45] = 210;
    t[46] = 211;
    t[48] = 11;
    for (int i = 1; i <= 9; ++i) {
        t[48 + i] = std::uint8_t(1 + i);
    }
    constexpr std::uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (int i = 0; i < 26; ++i) {
        t[65 + i] = letters[i];
    }
    constexpr std::uint8_t numpad[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    for (int i = 0; i < 10; ++i) {
        t[96 + i] = numpad[i];
    }
    t[106] = 55;
    t[107] = 78;
    t[109] = 74;
    t[110] = 52;
    t[111] = 181;
    for (int i = 0; i < 10; ++i) {
        t[112 + i] = std::uint8_t(59 + i);
    }
    t[122] = 87;
    t[123] = 88;
    t[144] = 69;
    t[145] = 70;
    t[186] = 26;
    t[187] = 27;
    t[188] = 51;
    t[189] = 12;
    t[190] = 52;
    t[191] = 43;
    t[192] = 39;
    t[220] = 41;
    t[221] = 13;
    t[222] = 40;
    t[226] = 86;
    return t;
}

constexpr auto WINDOWS_KEY_TABLE = MakeWindowsKeyTable();

// Bits 16 to 31 are read as a signed 16-bit value, so 0xFF880000 gives -120.
constexpr std::int32_t HighWordSigned(Platform::WParam w) {
    return std::int16_t(std::uint16_t((w >> 16) & 0xFFFF));
}

} // namespace

XBasicInput::XBasicInput() = default;

XBasicInput::~XBasicInput() {
    // Back ends release their own part in their destructors; this only
    // unhooks and clears what is left.
    XBasicInput::Release();
}

int XBasicInput::WindowsKeyTable(int windowsKey) {
    // Out-of-range codes, such as character codes of 240 or more from WM_CHAR, map to 0, "No Key".
    if (windowsKey < 0 || windowsKey >= WINDOWS_KEY_COUNT) {
        return 0;
    }
    return WINDOWS_KEY_TABLE[std::size_t(windowsKey)];
}

void XBasicInput::Log(const char* channel, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Messages longer than the buffer are truncated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The service is looked up on every call. Without a logger, only the "Input.General" channel
    // reaches the debug output and the rest are dropped.
    auto* logger = environment_ != nullptr
                       ? dynamic_cast<NRV::IDebugService*>(environment_->GetService("Logger"))
                       : nullptr;
    if (logger != nullptr) {
        logger->Log(channel, buffer);
    } else if (std::string_view(channel) == "Input.General") {
        NRV::DebugPrint("%s", buffer);
    }
}

bool XBasicInput::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) {
    // Returns early once a back end has set initialized_. This function never sets it itself;
    // CWinInput does so through SetInitialized after its own setup.
    if (initialized_) {
        return true;
    }
    environment_ = environment;
    Log("Input.Full", "XBasicInput::Initialize");
    ClearDevices();
    bindings_.clear();
    buttonsSwapped_ = Platform::SystemSettings::MouseButtonsSwapped();
    mainWindow_ = window;
    inputWindow_ = window;
    // Until a back end allocates its own set, only virtual key 0, "No Key", exists.
    AllocateVKeys(1);
    // Key messages may arrive before the first update: their presses must
    // not look as old as the clock.
    now_ = Platform::Clock::TickCount();
    // Repeat delay in 250 steps from a zero-based setting; a setting of 1 gives 500. The interval
    // scales the speed setting by 367/400, so 31 gives 11377 / 400 = 28.
    repeatDelay_ = std::uint32_t(Platform::SystemSettings::KeyboardDelay() + 1) * 250u;
    repeatInterval_ = std::uint32_t(Platform::SystemSettings::KeyboardSpeed()) * 367u / 400u;
    active_ = window != nullptr && window->IsActive();
    Log("Input.Full", "Subclassing Window");
    Log("Input.Full", "SubclassingInputWindow");
    auto* chain =
        environment_ != nullptr
            ? dynamic_cast<NRV::ISubclassManager*>(environment_->GetService("SubclassManager"))
            : nullptr;
    // Without the service no hook is installed and hooked_ stays false. Release then has nothing
    // to remove.
    if (chain != nullptr) {
        chain->AddHandler("XInput",
                          NRV::WindowMessageHandler::Bind<&XBasicInput::WindowProc>(this));
        hooked_ = true;
    } else {
        Log("Input.Full", "SubclassingInputWindow done");
    }
    Log("Input.Full", "XBasicInput::Initialize done");
    return true;
}

bool XBasicInput::Release() {
    // Nothing to do when neither initialized nor hooked, so repeated calls from back-end and base
    // destructors are harmless.
    if (!initialized_ && !hooked_) {
        return true;
    }
    Log("Input.Full", "XBasicInput::Release");
    // The hook goes whether or not the window still exists: the chain would
    // otherwise call into a released (or deleted) object.
    if (hooked_) {
        Log("Input.Full", "UnSubclassingInputWindow");
        auto* chain =
            environment_ != nullptr
                ? dynamic_cast<NRV::ISubclassManager*>(environment_->GetService("SubclassManager"))
                : nullptr;
        Log("Input.Full", "UnSubclassingInputWindow done");
        if (chain != nullptr) {
            chain->RemoveHandler("XInput");
        }
        hooked_ = false;
    }
    Log("Input.Full", "XBasicInput::Release done");
    // Cleared last, after unhooking, so a later Initialize starts over.
    initialized_ = false;
    return true;
}

void XBasicInput::End() {
    // Listeners are removed before releasing, so nothing is told about events during teardown.
    RemoveAllListeners();
    Release();
}

// Fails before initialization. A value of -1 keeps that threshold, so SetThresholds(-1, 3, -1)
// changes only the mouse threshold.
bool XBasicInput::SetThresholds(int third, int mouse, int joystick) {
    if (!initialized_) {
        return false;
    }
    if (third != -1) {
        thirdThreshold_ = third;
    }
    if (mouse != -1) {
        mouseThreshold_ = mouse;
    }
    if (joystick != -1) {
        joystickThreshold_ = joystick;
    }
    return true;
}

// ---- back-end tools ----

void XBasicInput::AllocateVKeys(int count) {
    // A count below 1 still yields the "No Key" slot. Every primary mapping is reset to virtual
    // key 0 and the extra map emptied, so keys must be mapped again afterwards.
    vkeys_.assign(std::size_t(count < 1 ? 1 : count), tVirtualKey{});
    vkeys_[0].Name = "No Key";
    primaryMap_.fill(0);
    extraMap_.clear();
}

void XBasicInput::ClearDevices() {
    controls_.clear();
    analogControls_.clear();
    devices_.clear();
}

void XBasicInput::MapPrimary(int key, int vkey) {
    // Key codes outside 0..292 are ignored.
    if (key >= 0 && key < KEY_COUNT) {
        primaryMap_[std::size_t(key)] = vkey;
    }
}

void XBasicInput::MapExtra(int key, int vkey) {
    if (key >= 0 && key < KEY_COUNT) {
        extraMap_.emplace(key, vkey);
    }
}

int XBasicInput::AddDevice(const std::string& name) {
    devices_.push_back(tInputDevice{name, {}});
    return int(devices_.size()) - 1;
}

// An invalid device is logged and yields -1 without adding anything. Otherwise the control is
// stored in controls_ with its Device set, and its index there is also appended to the device's
// list.
int XBasicInput::AddDeviceControl(int device, const tDeviceControl& control) {
    if (device < 0 || device >= int(devices_.size())) {
        Log("Input.General", "AddDeviceControl invalid device index %d", device);
        return -1;
    }
    controls_.push_back(control);
    controls_.back().Device = device;
    int index = int(controls_.size()) - 1;
    devices_[std::size_t(device)].Controls.push_back(index);
    Log("Input.Full", "AddDeviceControl done");
    return index;
}

// Analog controls live in their own list and are not entered in the device's control list. The
// returned index is only into analogControls_.
int XBasicInput::AddDeviceAnalogControl(int device, const tDeviceControl& control) {
    if (device < 0 || device >= int(devices_.size())) {
        Log("Input.General", "AddDeviceAnalogControl invalid device index %d", device);
        return -1;
    }
    analogControls_.push_back(control);
    analogControls_.back().Device = device;
    int index = int(analogControls_.size()) - 1;
    Log("Input.Full", "AddDeviceAnalogControl %d", index);
    return index;
}

void XBasicInput::SampleMouse() {
    Platform::Point p = Platform::Cursor::ClientPosition(inputWindow_);
    mouseX_ = p.x;
    mouseY_ = p.y;
    // Position is always updated; listeners hear of it only while the window is active.
    if (active_) {
        Send(IET_MOUSE_UPDATE, PackMousePosition(mouseX_, mouseY_), MouseButtons());
    }
}

void XBasicInput::Send(std::int32_t type, std::int32_t p1, std::int32_t p2, std::string text) {
    tInputEvent event;
    event.Type = type;
    event.Param1 = p1;
    event.Param2 = p2;
    event.Text = std::move(text);
    SendEvent(event);
}

int XBasicInput::Modifiers() {
    // Ctrl and Shift held with Num Lock on give 1 | 2 | 8 = 11.
    return (CtrlPressed() ? 1 : 0) | (ShiftPressed() ? 2 : 0) | (AltPressed() ? 4 : 0) |
           (Platform::NumLockOn() ? 8 : 0);
}

// ---- window hook ----

Platform::LResult XBasicInput::WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                          Platform::WParam wParam, Platform::LParam lParam) {
    using namespace Platform;
    // Every mouse message carries the current button flags in wParam, so all three buttons are
    // refreshed before the position is sampled.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_LEFT_BUTTON), (wParam & MK_LBUTTON) != 0);
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_RIGHT_BUTTON), (wParam & MK_RBUTTON) != 0);
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_MIDDLE_BUTTON), (wParam & MK_MBUTTON) != 0);
        SampleMouse();
    } else if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (active_) {
            // Listeners get the raw Windows virtual-key code here, not a key code.
            Send(IET_KEY_DOWN, std::int32_t(wParam), Modifiers());
        }
    } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        if (active_) {
            Send(IET_KEY_UP, std::int32_t(wParam), Modifiers());
        }
    } else if (message == WM_CHAR) {
        if (active_) {
            // Param1 is the character code looked up as if it were a Windows key, 0 for codes of
            // 240 or more.
            Send(IET_CHAR, WindowsKeyTable(int(wParam)), std::int32_t(wParam));
        }
    } else if (message == WM_MOUSEWHEEL) {
        if (active_) {
            // Whole notches only; integer division drops a partial delta. For example, -240 / 120
            // = -2 sends two down events and runs the wheel-down handler twice, while a delta of
            // 60 sends nothing.
            int notches = HighWordSigned(wParam) / WHEEL_DELTA;
            for (; notches < 0; ++notches) {
                Send(IET_MOUSEWHEEL_DOWN, PackMousePosition(mouseX_, mouseY_), MouseButtons());
                RunHandler(MapKeyToVKey(KEY_MOUSEWHEEL_DOWN), HANDLER_PRESSED);
            }
            for (; notches > 0; --notches) {
                Send(IET_MOUSEWHEEL_UP, PackMousePosition(mouseX_, mouseY_), MouseButtons());
                RunHandler(MapKeyToVKey(KEY_MOUSEWHEEL_UP), HANDLER_PRESSED);
            }
        }
    } else if (message == WM_ACTIVATE) {
        // The low word is zero when the window becomes inactive and nonzero for either kind of
        // activation.
        active_ = (wParam & 0xFFFF) != 0;
    }
    // Passes the message on to the next handler in the chain when hooked. Otherwise it goes to the
    // default window procedure.
    auto* chain =
        hooked_ && environment_ != nullptr
            ? dynamic_cast<NRV::ISubclassManager*>(environment_->GetService("SubclassManager"))
            : nullptr;
    if (chain != nullptr) {
        return chain->CallNext(window, message, wParam, lParam);
    }
    return MessageQueue::DefaultProcedure(window, message, wParam, lParam);
}

} // namespace Zandrel
