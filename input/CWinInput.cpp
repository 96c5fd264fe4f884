/*
 * Builds the window-message input back end on XBasicInput's registries. Initialize allocates 293
 * virtual keys, so virtual key k is key code k. It gives each key one control on the Keyboard,
 * Mouse or Joystick device and adds empty devices for joysticks found attached. Key messages pass
 * through TranslateKey and the AltGr check, set key states, and then go on to the base hook.
 * Update samples the mouse, buttons, motion and two joysticks once per call.
 */
#include "input/CWinInput.h"

#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Joysticks.h"

#include <array>
#include <cstdio>
#include <utility>

namespace Zandrel {

namespace {

// KEY_NAMES covers key codes 0 to 218, the last being the middle mouse button.
constexpr int KEY_NAME_COUNT = 219;
constexpr int VKEY_COUNT = KEY_COUNT;
// Each joystick owns 36 consecutive key codes: four directions, then button slots. Joystick 1 has
// 219 to 254 and joystick 2 has 255 to 290, just below the wheel's 291.
constexpr int JOYSTICK_KEYS = 36;
constexpr int JOYSTICK1_FIRST = 219;
constexpr int JOYSTICK2_FIRST = 255;

constexpr std::pair<int, const char*> NAMED_KEYS[] = {
    {1, "Escape"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "Minus"},
    {13, "="},
    {14, "Back-Space"},
    {15, "Tab"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "\xDC"},
    {27, "Plus"},
    {28, "Enter"},
    {29, "LControl"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "\xD6"},
    {40, "\xC4"},
    {41, "^"},
    {42, "LShift"},
    {43, "Backslash"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "Komma"},
    {52, "Punkt"},
    {53, "Slash"},
    {54, "RShift"},
    {55, "Numpad Multiply"},
    {56, "LAlt"},
    {57, "Space"},
    {58, "Caps-Lock"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "Num-Lock"},
    {70, "Scroll-Lock"},
    {71, "Numpad 7"},
    {72, "Numpad 8"},
    {73, "Numpad 9"},
    {74, "Numpad Minus"},
    {75, "Numpad 4"},
    {76, "Numpad 5"},
    {77, "Numpad 6"},
    {78, "Numpad Plus"},
    {79, "Numpad 1"},
    {80, "Numpad 2"},
    {81, "Numpad 3"},
    {82, "Numpad 0"},
    {83, "Numpad Komma"},
    {86, "Greater"},
    {87, "F11"},
    {88, "F12"},
    {156, "Numpad Enter"},
    {157, "RControl"},
    {158, "nax"},
    {160, "naz"},
    {181, "Numpad Divide"},
    {184, "RAlt"},
    {199, "Home"},
    {200, "Up"},
    {201, "PageUp"},
    {203, "Left"},
    {205, "Right"},
    {207, "End"},
    {208, "Down"},
    {209, "PageDown"},
    {210, "Insert"},
    {211, "Delete"},
    {212, "Mouse Left"},
    {213, "Mouse Right"},
    {214, "Mouse Up"},
    {215, "Mouse Down"},
    {216, "Mouse Left Button"},
    {217, "Mouse Right Button"},
    {218, "Mouse Middle Button"},
};

// Every entry starts as "na" so codes absent from NAMED_KEYS still have a name. The named entries
// then overwrite theirs. The table is built at compile time, and an index past the array fails the
// build.
constexpr std::array<const char*, KEY_NAME_COUNT> MakeKeyNames() {
    std::array<const char*, KEY_NAME_COUNT> names{};
    for (auto& name : names) {
        name = "na";
    }
    for (const auto& [key, name] : NAMED_KEYS) {
        names[std::size_t(key)] = name;
    }
    return names;
}

constexpr auto KEY_NAMES = MakeKeyNames();

// Takes the offset within the owning joystick's 36-key block: the first four are directions and
// the rest buttons. For example, key 259 gives (259 - 219) % 36 = 4, which is "Joystick 2 Button
// 0"; key 255 gives 0, "Joystick 2 left".
std::string JoystickKeyName(int key) {
    int n = (key - JOYSTICK1_FIRST) % JOYSTICK_KEYS;
    std::string name = key < JOYSTICK2_FIRST ? "Joystick 1 " : "Joystick 2 ";
    static constexpr const char* directions[] = {"left", "right", "up", "down"};
    if (n < 4) {
        return name + directions[n];
    }
    char button[32];
    std::snprintf(button, sizeof button, "Button %d", n - 4);
    return name + button;
}

} // namespace

bool CWinInput::lastDownWasLeftControl_ = false;
bool CWinInput::leftControlHeldBefore_ = false;

CWinInput::~CWinInput() {
    // Qualified call, so this class's Release runs even though the object is being destroyed.
    // Release does nothing more once it has already run.
    CWinInput::Release();
}

const char* CWinInput::KeyName(int key) {
    // Negative or too-large codes get an empty string rather than reading outside the table.
    return key >= 0 && key < KEY_NAME_COUNT ? KEY_NAMES[std::size_t(key)] : "";
}

bool CWinInput::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) {
    if (IsInitialized()) {
        return true;
    }
    if (!XBasicInput::Initialize(environment, window)) {
        return false;
    }
    // One virtual key per key code, so key code and virtual key index coincide and MapPrimary
    // below maps each key to itself.
    AllocateVKeys(VKEY_COUNT);
    controls_.reserve(VKEY_COUNT);
    // Placeholder at control index 0, owned by no device, so real controls start at 1.
    controls_.push_back(tDeviceControl{});

    // Registers key as a one-key control of device and names the virtual key after it. DeviceSlot
    // is the control's position in that device's list, read right after AddDeviceControl appends
    // it.
    auto create = [this](int device, int key, std::string name) {
        tDeviceControl control;
        control.Name = name;
        control.VKeys[0] = key;
        int index = AddDeviceControl(device, control);
        tVirtualKey& vkey = vkeys_[std::size_t(key)];
        vkey.Name = std::move(name);
        vkey.Control = index;
        vkey.DeviceSlot = int(devices_[std::size_t(device)].Controls.size()) - 1;
        vkey.Key = key;
        MapPrimary(key, key);
    };
    int keyboard = AddDevice("Keyboard");
    // Every code from 1 to 211 gets a keyboard key, including gaps named "na".
    for (int key = 1; key <= 211; ++key) {
        create(keyboard, key, KEY_NAMES[std::size_t(key)]);
    }
    int mouse = AddDevice("Mouse");
    for (int key = 212; key <= 218; ++key) {
        create(mouse, key, KEY_NAMES[std::size_t(key)]);
    }
    create(mouse, KEY_MOUSEWHEEL_UP, "Mousewheel up");
    create(mouse, KEY_MOUSEWHEEL_DOWN, "Mousewheel down");
    int joystick = AddDevice("Joystick");
    // One device holds both joysticks' 72 codes, whether or not any joystick is attached.
    for (int key = JOYSTICK1_FIRST; key < JOYSTICK2_FIRST + JOYSTICK_KEYS; ++key) {
        create(joystick, key, JoystickKeyName(key));
    }

    if (Platform::Joysticks::Count() > 0) {
        Platform::JoystickPosition position;
        // Only an unplugged result skips the device; any other error still adds it. These devices
        // get no controls.
        if (Platform::Joysticks::Position(0, position) != Platform::JOYERR_UNPLUGGED) {
            AddDevice("Joystick 1");
        }
        if (Platform::Joysticks::Position(1, position) != Platform::JOYERR_UNPLUGGED) {
            AddDevice("Joystick 2");
        }
    }
    SetInitialized(true);
    return true;
}

bool CWinInput::Release() {
    // When not initialized, the base may still hold the window hook, so it is asked to drop it.
    if (!IsInitialized()) {
        return XBasicInput::Release();
    }
    // Virtual keys go before the base release; devices and controls are cleared after it.
    vkeys_.clear();
    XBasicInput::Release();
    ClearDevices();
    return true;
}

void CWinInput::ReadJoystick(int index, int firstKey) {
    Platform::JoystickPosition position;
    if (Platform::Joysticks::Position(index, position) != Platform::JOYERR_NOERROR) {
        return;
    }
    const std::int64_t centre = 32768;
    // Compared as signed 64-bit values so centre ± threshold cannot wrap. With a threshold of
    // 8000, x = 20000 is below 24768 and presses "left"; x = 40000 presses neither direction.
    const std::int64_t t = JoystickThreshold();
    const std::int64_t x = position.x;
    const std::int64_t y = position.y;
    SetVKeyState(firstKey, x < centre - t);
    SetVKeyState(firstKey + 1, x > centre + t);
    SetVKeyState(firstKey + 2, y < centre - t);
    SetVKeyState(firstKey + 3, y > centre + t);
    // Only the first two buttons are read, into key codes firstKey + 4 and + 5. The remaining
    // button slots stay released.
    SetVKeyState(firstKey + 4, (position.buttons & 1u) != 0);
    SetVKeyState(firstKey + 5, (position.buttons & 2u) != 0);
}

void CWinInput::Update(float) {
    if (!IsInitialized()) {
        return;
    }
    BeginUpdate();
    SampleMouse();
    ReadJoystick(0, JOYSTICK1_FIRST);
    ReadJoystick(1, JOYSTICK2_FIRST);

    Platform::Point p = Platform::Cursor::ClientPosition(mainWindow_);
    std::uint32_t buttons = Platform::Cursor::PhysicalButtons();
    bool left = (buttons & Platform::MK_LBUTTON) != 0;
    bool right = (buttons & Platform::MK_RBUTTON) != 0;
    // Physical buttons are swapped back when the system swaps mouse buttons, so the left key code
    // follows the logical left button.
    if (buttonsSwapped_) {
        std::swap(left, right);
    }
    SetVKeyState(KEY_MOUSE_LEFT_BUTTON, left);
    SetVKeyState(KEY_MOUSE_RIGHT_BUTTON, right);
    SetVKeyState(KEY_MOUSE_MIDDLE_BUTTON, (buttons & Platform::MK_MBUTTON) != 0);

    // Motion is the client-position change since the previous Update; the first call measures from
    // 0,0. With a mouse threshold of 2, dx = -5 presses "Mouse Left" for this frame only.
    mouseDx_ = p.x - lastMouseX_;
    mouseDy_ = p.y - lastMouseY_;
    lastMouseX_ = p.x;
    lastMouseY_ = p.y;
    const int m = MouseThreshold();
    SetVKeyState(KEY_MOUSE_LEFT, mouseDx_ < -m);
    SetVKeyState(KEY_MOUSE_RIGHT, mouseDx_ > m);
    SetVKeyState(KEY_MOUSE_UP, mouseDy_ < -m);
    SetVKeyState(KEY_MOUSE_DOWN, mouseDy_ > m);
}

int CWinInput::TranslateKey(int key, Platform::LParam lParam) {
    // The system reports both Shift keys through one Windows code. The scan code in lParam tells
    // right Shift (54) from left (42).
    if (key == 42 && Platform::ScanCodeFromLParam(lParam) == 54) {
        key = 54;
    }
    // Extended Enter, Control and Alt become Numpad Enter, RControl and RAlt. Extended keys return
    // at once, so the cursor block keeps its own codes.
    if (Platform::IsExtendedKey(lParam)) {
        if (key == 28) {
            key = 156;
        } else if (key == 29) {
            key = 157;
        } else if (key == 56) {
            key = 184;
        }
        return key;
    }
    // Without the extended flag, the cursor-block codes come from the numeric pad. They are moved
    // to the matching Numpad codes, so Home (199) becomes Numpad 7 (71).
    switch (key) {
    case 199:
        return 71;
    case 200:
        return 72;
    case 201:
        return 73;
    case 203:
        return 75;
    case 205:
        return 77;
    case 207:
        return 79;
    case 208:
        return 80;
    case 209:
        return 81;
    case 210:
        return 82;
    case 211:
        return 83;
    default:
        return key;
    }
}

Platform::LResult CWinInput::WindowProc(Platform::WindowHandle window, std::uint32_t message,
                                        Platform::WParam wParam, Platform::LParam lParam) {
    using namespace Platform;
    if (IsInitialized() && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        // Windows codes from 240 upward have no table entry and are ignored.
        int key = wParam < 240 ? WindowsKeyTable(int(wParam)) : 0;
        if (key != 0) {
            key = TranslateKey(key, lParam);
            // A right Alt right after a fresh left Control press is AltGr. The left Control the
            // system added is dropped, but a left Control that was already held stays pressed.
            if (key == 184 && lastDownWasLeftControl_ && !leftControlHeldBefore_) {
                DropVKey(29);
            }
            if (key == 29) {
                lastDownWasLeftControl_ = true;
                // Read before SetVKeyState below marks it down, so it tells whether left Control
                // was held before this message, for example on auto-repeat.
                leftControlHeldBefore_ = VKeyPressed(29);
            } else {
                lastDownWasLeftControl_ = false;
            }
            SetVKeyState(key, true);
        }
    } else if (IsInitialized() && (message == WM_KEYUP || message == WM_SYSKEYUP)) {
        // Any key release ends the AltGr pattern.
        lastDownWasLeftControl_ = false;
        int key = wParam < 240 ? WindowsKeyTable(int(wParam)) : 0;
        if (key != 0) {
            SetVKeyState(TranslateKey(key, lParam), false);
        }
    }
    // Every message, handled or not, also goes through the base hook. That hook sends the listener
    // events and passes the message on.
    return XBasicInput::WindowProc(window, message, wParam, lParam);
}

} // namespace Zandrel
