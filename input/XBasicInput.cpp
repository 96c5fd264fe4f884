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
    if (windowsKey < 0 || windowsKey >= WINDOWS_KEY_COUNT) {
        return 0;
    }
    return WINDOWS_KEY_TABLE[std::size_t(windowsKey)];
}

void XBasicInput::Log(const char* channel, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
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
    AllocateVKeys(1);
    // Key messages may arrive before the first update: their presses must
    // not look as old as the clock.
    now_ = Platform::Clock::TickCount();
    repeatDelay_ = std::uint32_t(Platform::SystemSettings::KeyboardDelay() + 1) * 250u;
    repeatInterval_ = std::uint32_t(Platform::SystemSettings::KeyboardSpeed()) * 367u / 400u;
    active_ = window != nullptr && window->IsActive();
    Log("Input.Full", "Subclassing Window");
    Log("Input.Full", "SubclassingInputWindow");
    auto* chain =
        environment_ != nullptr
            ? dynamic_cast<NRV::ISubclassManager*>(environment_->GetService("SubclassManager"))
            : nullptr;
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
    initialized_ = false;
    return true;
}

void XBasicInput::End() {
    RemoveAllListeners();
    Release();
}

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

void XBasicInput::BeginUpdate() {
    now_ = Platform::Clock::TickCount();
    for (std::size_t i = 0; i < vkeys_.size(); ++i) {
        vkeys_[i].Triggered = false;
        if (vkeys_[i].ReleaseWaiting && !vkeys_[i].Unpolled) {
            DropVKey(int(i));
        }
    }
    for (tVirtualKey& key : vkeys_) {
        key.Unpolled = false;
    }
}

void XBasicInput::DropVKey(int vkey) {
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        return;
    }
    vkeys_[std::size_t(vkey)].Unpolled = false;
    vkeys_[std::size_t(vkey)].ReleaseWaiting = false;
    SetVKeyState(vkey, false);
}

void XBasicInput::SampleMouse() {
    Platform::Point p = Platform::Cursor::ClientPosition(inputWindow_);
    mouseX_ = p.x;
    mouseY_ = p.y;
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
    return (CtrlPressed() ? 1 : 0) | (ShiftPressed() ? 2 : 0) | (AltPressed() ? 4 : 0) |
           (Platform::NumLockOn() ? 8 : 0);
}

void XBasicInput::Announce(int vkey, int modifiers) {
    int key = vkeys_[std::size_t(vkey)].Key;
    if (key != 0) {
        Send(IET_MAPPED_KEY_DOWN, key, modifiers);
    }
    Send(IET_VKEY_DOWN, vkey, modifiers);
}

void XBasicInput::RunHandler(int vkey, int kind) {
    auto it = handlers_.find({vkey, kind});
    if (it != handlers_.end() && it->second) {
        // A copy: the handler may remove itself.
        VKeyHandler handler = it->second;
        handler(vkey, kind);
    }
}

void XBasicInput::SendAction(int key) {
    std::string name;
    if (ActionOfKey(key, name)) {
        Send(IET_ACTION, 0, 0, name);
    }
}

void XBasicInput::SetVKeyState(int vkey, bool held) {
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        return;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    if (!held && key.Pressed && (key.Unpolled || key.ReleaseWaiting)) {
        key.ReleaseWaiting = true;
        return;
    }
    key.ReleaseWaiting = false;
    if (held && key.Pressed) {
        if (active_) {
            RunHandler(vkey, HANDLER_HELD);
        }
        tVirtualKey& k = vkeys_[std::size_t(vkey)];
        std::uint32_t since = now_ - k.LastTime;
        bool repeat = k.FirstRepeatPending ? since >= repeatDelay_ : since >= repeatInterval_;
        if (repeat) {
            k.FirstRepeatPending = false;
            k.Triggered = true;
            k.LastTime = now_;
            if (active_) {
                Announce(vkey, Modifiers());
            }
        }
        return;
    }
    if (held) {
        key.Pressed = true;
        key.Unpolled = true;
        key.LastTime = now_;
        key.FirstRepeatPending = true;
        key.Triggered = true;
        if (!active_) {
            return;
        }
        int keyCode = key.Key;
        RunHandler(vkey, HANDLER_PRESSED);
        Announce(vkey, Modifiers());
        SendAction(keyCode);
        return;
    }
    if (key.Pressed) {
        int keyCode = key.Key;
        if (active_) {
            RunHandler(vkey, HANDLER_RELEASED);
            int modifiers = Modifiers();
            if (keyCode != 0) {
                Send(IET_MAPPED_KEY_UP, keyCode, modifiers);
            }
            Send(IET_VKEY_UP, vkey, modifiers);
        }
        vkeys_[std::size_t(vkey)].Pressed = false;
        if (active_) {
            SendAction(keyCode);
        }
    }
    vkeys_[std::size_t(vkey)].Released = true;
}

// ---- actions and handlers ----

void XBasicInput::AddAction(const std::string& name, int vkey, int trigger) {
    actions_.emplace(name, std::make_pair(vkey, trigger));
}

void XBasicInput::RemoveAction(const std::string& name) {
    actions_.erase(name);
}

bool XBasicInput::ActionActive(const std::string& name, bool peek) {
    if (!initialized_) {
        return false;
    }
    auto [first, last] = actions_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        auto [vkey, trigger] = it->second;
        bool holds = false;
        if (trigger == TRIGGER_HELD) {
            holds = VKeyPressed(vkey);
        } else if (trigger == TRIGGER_NOT_HELD) {
            holds = !VKeyPressed(vkey);
        } else if (trigger == TRIGGER_PRESSED) {
            holds = peek ? VKeyPressed(vkey) && VKeyReleased(vkey) : ReleasedVKeyPressed(vkey);
        }
        if (holds) {
            return true;
        }
    }
    return false;
}

bool XBasicInput::ActionOfKey(int key, std::string& name) {
    if (!initialized_) {
        return false;
    }
    for (const auto& [actionName, entry] : actions_) {
        auto [vkey, trigger] = entry;
        if (vkey != key || vkey < 0 || vkey >= int(vkeys_.size())) {
            continue;
        }
        const tVirtualKey& k = vkeys_[std::size_t(vkey)];
        bool holds = (trigger == TRIGGER_HELD && k.Pressed) ||
                     (trigger == TRIGGER_NOT_HELD && !k.Pressed) ||
                     (trigger == TRIGGER_PRESSED && k.Pressed && k.Released);
        if (holds) {
            name = actionName;
            return true;
        }
    }
    return false;
}

bool XBasicInput::AddVKeyHandler(VKeyHandler handler, int vkey, int kind) {
    handlers_[{vkey, kind}] = handler;
    return true;
}

bool XBasicInput::RemoveVKeyHandler(VKeyHandler handler) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->second == handler) {
            handlers_.erase(it);
            break;
        }
    }
    return true;
}

// ---- key queries ----

int XBasicInput::FirstPressedVKey() {
    if (!initialized_) {
        return 0;
    }
    for (std::size_t i = 1; i < vkeys_.size(); ++i) {
        if (vkeys_[i].Pressed) {
            return int(i);
        }
    }
    return 0;
}

int XBasicInput::WindowsKeyToKey(int windowsKey) {
    return WindowsKeyTable(windowsKey);
}

int XBasicInput::MapKeyToVKey(int key) {
    if (!initialized_) {
        NRV::DebugPrint("XBasicInput::MapKeyToVKey not initialized");
        return 0;
    }
    if (key < 0 || key >= KEY_COUNT) {
        NRV::DebugPrint("XBasicInput::MapKeyToVKey out of bounds");
        return 0;
    }
    auto it = extraMap_.find(key);
    if (it != extraMap_.end()) {
        return it->second;
    }
    if (int vkey = primaryMap_[std::size_t(key)]; vkey != 0) {
        return vkey;
    }
    NRV::DebugPrint("XBasicInput::MapKeyToVKey no mapping found");
    return 0;
}

bool XBasicInput::AnyMapped(int key, bool (XBasicInput::*query)(int)) {
    if (!initialized_ || key < 0 || key >= KEY_COUNT) {
        return false;
    }
    auto [first, last] = extraMap_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if ((this->*query)(it->second)) {
            return true;
        }
    }
    int vkey = primaryMap_[std::size_t(key)];
    return vkey != 0 && (this->*query)(vkey);
}

bool XBasicInput::KeyPressed(int key) {
    return AnyMapped(key, &XBasicInput::VKeyPressed);
}

bool XBasicInput::KeyReleased(int key) {
    return AnyMapped(key, &XBasicInput::VKeyReleased);
}

bool XBasicInput::ReleasedKeyPressed(int key) {
    return AnyMapped(key, &XBasicInput::ReleasedVKeyPressed);
}

bool XBasicInput::VKeyInRange(int vkey, const char* operation) {
    if (!initialized_) {
        return false;
    }
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        NRV::Warning("CDXInput::%s VKey Index out of bounds %d >= %d!", operation, vkey,
                     int(vkeys_.size()));
        return false;
    }
    return true;
}

bool XBasicInput::VKeyPressed(int vkey) {
    return VKeyInRange(vkey, "VKeyPressed") && vkeys_[std::size_t(vkey)].Pressed;
}

bool XBasicInput::ReleasedVKeyPressed(int vkey) {
    if (!VKeyInRange(vkey, "ReleasedVKeyPressed")) {
        return false;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    if (key.Pressed && key.Released) {
        key.Released = false;
        return true;
    }
    return false;
}

bool XBasicInput::VKeyReleased(int vkey) {
    return VKeyInRange(vkey, "VKeyReleased") && vkeys_[std::size_t(vkey)].Released;
}

bool XBasicInput::VKeySetReleaseFlag(int vkey) {
    if (!VKeyInRange(vkey, "VKeySetReleaseFlag")) {
        return false;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    if (key.Pressed) {
        key.Released = false;
    }
    return true;
}

bool XBasicInput::VKeyTriggered(int vkey) {
    return initialized_ && vkey >= 0 && vkey < int(vkeys_.size()) &&
           vkeys_[std::size_t(vkey)].Triggered;
}

void XBasicInput::ClearMouseButtons() {
    for (int vkey : {216, 217, 218}) {
        if (vkey < int(vkeys_.size())) {
            vkeys_[std::size_t(vkey)].Pressed = false;
            vkeys_[std::size_t(vkey)].ReleaseWaiting = false;
        }
    }
}

bool XBasicInput::ShiftPressed() {
    return KeyPressed(42) || KeyPressed(54);
}

bool XBasicInput::CtrlPressed() {
    return KeyPressed(29) || KeyPressed(157);
}

bool XBasicInput::AltPressed() {
    return KeyPressed(56) || KeyPressed(184);
}

void XBasicInput::MousePos(int& x, int& y) {
    x = MouseX();
    y = MouseY();
}

int XBasicInput::MouseButtons() {
    return (KeyPressed(KEY_MOUSE_LEFT_BUTTON) ? 1 : 0) |
           (KeyPressed(KEY_MOUSE_RIGHT_BUTTON) ? 2 : 0) |
           (KeyPressed(KEY_MOUSE_MIDDLE_BUTTON) ? 4 : 0);
}

// ---- window hook ----

Platform::LResult XBasicInput::WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                          Platform::WParam wParam, Platform::LParam lParam) {
    using namespace Platform;
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_LEFT_BUTTON), (wParam & MK_LBUTTON) != 0);
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_RIGHT_BUTTON), (wParam & MK_RBUTTON) != 0);
        SetVKeyState(MapKeyToVKey(KEY_MOUSE_MIDDLE_BUTTON), (wParam & MK_MBUTTON) != 0);
        SampleMouse();
    } else if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (active_) {
            Send(IET_KEY_DOWN, std::int32_t(wParam), Modifiers());
        }
    } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        if (active_) {
            Send(IET_KEY_UP, std::int32_t(wParam), Modifiers());
        }
    } else if (message == WM_CHAR) {
        if (active_) {
            Send(IET_CHAR, WindowsKeyTable(int(wParam)), std::int32_t(wParam));
        }
    } else if (message == WM_MOUSEWHEEL) {
        if (active_) {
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
        active_ = (wParam & 0xFFFF) != 0;
    }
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
