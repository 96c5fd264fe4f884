/*
 * Serves keyboard, mouse and joystick state through InputDeviceSource, with SDL as the default
 * back end and a replaceable source for tests. Enumerate rebuilds the device list: the keyboard is
 * 0, the mouse is 1, and each joystick that opened is numbered from 2 up. Every later call takes
 * those numbers. Keyboard and mouse reads merge SDL's current state with presses latched by
 * LatchKeyPress and LatchButtonPress, then clear the latch. Joystick reads and constant-force
 * effects use the handles Enumerate opened, which Close releases along with the SDL subsystems it
 * started.
 */
#include "platform/InputDevices.h"

#include "platform/KeyTranslation.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>

namespace Platform {

namespace {

// Highest combined key code Keyboard lists; codes above it, extended ones included, are left out
// of the keyboard's controls.
constexpr int MAX_KEY_SCAN_CODE = 211;

// Presses seen by the event translation since the last read of the keyboard
// or the mouse.
struct Latched {
    // Indexed by SDL scancode; a keyboard Read ORs these into the held state and then clears all
    // of them.
    std::bitset<SDL_NUM_SCANCODES> keys;
    Uint32 buttons = 0;
};

// One function-static instance shared by the free latch functions and whichever SdlDevices reads,
// so presses reach the reader whatever source object is used.
Latched& Latches() {
    static Latched latched;
    return latched;
}

// haptic stays null when the device cannot play a constant force, and effect stays -1 until
// CreateForce succeeds.
struct OpenJoystick {
    SDL_Joystick* joystick = nullptr;
    SDL_Haptic* haptic = nullptr;
    int effect = -1;
    int forceAxes = 0;
};

// Device 0 is the keyboard, 1 the mouse, then the joysticks.
class SdlDevices final : public InputDeviceSource {
public:
    ~SdlDevices() override {
        // After SDL_Quit the joysticks are gone already.
        if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
            Close();
        }
    }

    // Close runs first, so a second call neither leaks handles nor stacks subsystem references. A
    // joystick that fails to open is skipped in both lists, which keeps out[2 + i] and
    // joysticks_[i] the same device. Joystick() runs before the copy into joysticks_ because it
    // fills in the haptic handle. The result is true even when the joystick subsystem fails, with
    // only keyboard and mouse listed.
    bool Enumerate(std::vector<DeviceInfo>& out) override {
        Close();
        out.clear();
        out.push_back(Keyboard());
        out.push_back(Mouse());
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
            joystickStarted_ = true;
            hapticStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                OpenJoystick open;
                open.joystick = SDL_JoystickOpen(i);
                if (open.joystick == nullptr) {
                    continue;
                }
                out.push_back(Joystick(open));
                joysticks_.push_back(open);
            }
        }
        return true;
    }

    bool Acquire(int) override { return true; }
    void Unacquire(int) override {}

    // Keyboard and mouse always give Ok. An unknown or unplugged joystick gives Failed; otherwise
    // SDL_JoystickUpdate refreshes every joystick's state for the next Read.
    PollResult Poll(int device) override {
        if (device >= 2) {
            OpenJoystick* open = Find(device);
            if (open == nullptr || !SDL_JoystickGetAttached(open->joystick)) {
                return PollResult::Failed;
            }
            SDL_JoystickUpdate();
        }
        return PollResult::Ok;
    }

    // Keyboard values line up with keyScancodes_, built by Keyboard() during Enumerate, so before
    // Enumerate the keyboard reads as an empty list.
    bool Read(int device, std::vector<std::int32_t>& values) override {
        if (device == 0) {
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            values.resize(keyScancodes_.size());
            std::bitset<SDL_NUM_SCANCODES>& latched = Latches().keys;
            for (std::size_t i = 0; i < keyScancodes_.size(); ++i) {
                int sc = keyScancodes_[i];
                const bool held = state != nullptr && sc < count && state[sc] != 0;
                values[i] = held || latched.test(std::size_t(sc)) ? 0x80 : 0;
            }
            // Every latched key is cleared, including keys not listed as controls, so a tap is
            // reported at one read only.
            latched.reset();
            return true;
        }
        if (device == 1) {
            int x = 0;
            int y = 0;
            // Without the video subsystem the position stays 0, 0 and only latched buttons count.
            // The five values follow Mouse()'s order: X, Y, left, right, middle.
            Uint32 buttons = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetGlobalMouseState(&x, &y) : 0;
            buttons |= Latches().buttons;
            Latches().buttons = 0;
            values = {x, y, (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0,
                      (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0,
                      (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0};
            return true;
        }
        OpenJoystick* open = Find(device);
        if (open == nullptr) {
            return false;
        }
        SDL_Joystick* j = open->joystick;
        // Values come in the order Joystick() lists controls: all axes, then buttons, then hats.
        values.clear();
        for (int a = 0; a < SDL_JoystickNumAxes(j); ++a) {
            // SDL axes run from -32768 to 32767; adding 32768 gives 0..65535, the default control
            // range, so -32768 reads 0 and 0 reads 32768.
            values.push_back(std::int32_t(SDL_JoystickGetAxis(j, a)) + 32768);
        }
        for (int b = 0; b < SDL_JoystickNumButtons(j); ++b) {
            values.push_back(SDL_JoystickGetButton(j, b) != 0 ? 0x80 : 0);
        }
        for (int h = 0; h < SDL_JoystickNumHats(j); ++h) {
            values.push_back(HatAngle(SDL_JoystickGetHat(j, h)));
        }
        return true;
    }

    // Needs a haptic handle from Enumerate. Autocentring is switched off, and the effect is
    // uploaded with zero level and infinite length but not run until StartForce. The result tells
    // whether SDL accepted the effect.
    bool CreateForce(int device, int axes) override {
        OpenJoystick* open = Find(device);
        if (open == nullptr || open->haptic == nullptr) {
            return false;
        }
        SDL_HapticSetAutocenter(open->haptic, 0);
        SDL_HapticEffect effect{};
        effect.type = SDL_HAPTIC_CONSTANT;
        effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        effect.constant.length = SDL_HAPTIC_INFINITY;
        open->forceAxes = axes;
        open->effect = SDL_HapticNewEffect(open->haptic, &effect);
        return open->effect >= 0;
    }

    bool SetForce(int device, const std::vector<std::int32_t>& directions,
                  std::int32_t magnitude) override {
        OpenJoystick* open = Find(device);
        if (open == nullptr || open->effect < 0) {
            return false;
        }
        SDL_HapticEffect effect{};
        effect.type = SDL_HAPTIC_CONSTANT;
        effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        // SDL's direction has three components, so directions past the third are dropped and
        // missing ones stay 0.
        for (std::size_t i = 0; i < directions.size() && i < 3; ++i) {
            effect.constant.direction.dir[i] = directions[i];
        }
        effect.constant.length = SDL_HAPTIC_INFINITY;
        // DirectInput magnitudes run to 10000, SDL levels to 32767.
        effect.constant.level = Sint16(std::clamp(magnitude, 0, 10000) * 32767 / 10000);
        return SDL_HapticUpdateEffect(open->haptic, open->effect, &effect) == 0;
    }

    // Does nothing unless CreateForce made an effect; the effect then plays until StopForce.
    void StartForce(int device) override {
        if (OpenJoystick* open = Find(device); open != nullptr && open->effect >= 0) {
            SDL_HapticRunEffect(open->haptic, open->effect, SDL_HAPTIC_INFINITY);
        }
    }

    void StopForce(int device) override {
        if (OpenJoystick* open = Find(device); open != nullptr && open->effect >= 0) {
            SDL_HapticStopEffect(open->haptic, open->effect);
        }
    }

    // Each haptic handle is closed before its joystick. Subsystems are quit only when this object
    // started them, and the flags are reset so a repeated Close leaves them alone.
    void Close() override {
        for (OpenJoystick& open : joysticks_) {
            if (open.haptic != nullptr) {
                SDL_HapticClose(open.haptic);
            }
            SDL_JoystickClose(open.joystick);
        }
        joysticks_.clear();
        if (hapticStarted_) {
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
            hapticStarted_ = false;
        }
        if (joystickStarted_) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            joystickStarted_ = false;
        }
    }

private:
    // Device 2 is joysticks_[0], 3 is joysticks_[1]; 0, 1, negatives and numbers past the list
    // give null.
    OpenJoystick* Find(int device) {
        int index = device - 2;
        return index >= 0 && index < int(joysticks_.size()) ? &joysticks_[std::size_t(index)]
                                                            : nullptr;
    }

    // Centred, and any combination not listed, gives -1.
    static std::int32_t HatAngle(Uint8 hat) {
        switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return -1;
        }
    }

    // Walks SDL scancodes in ascending order and keeps those whose set-1 code is positive and,
    // with 0x80 added for extended keys, at most MAX_KEY_SCAN_CODE. When several scancodes give
    // one code, the first keeps it. Each kept scancode goes into keyScancodes_ at its control's
    // index, which Read relies on.
    DeviceInfo Keyboard() {
        DeviceInfo info;
        info.name = "Keyboard";
        info.kind = DeviceKind::Keyboard;
        keyScancodes_.clear();
        std::set<int> seen;
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
            KeyCodes codes = TranslateScancode(sc, false);
            // For example, scan code 0x1D with the extended flag gives 0x9D, that is 157; without
            // the flag it gives 29.
            int dik = codes.scanCode | (codes.extended ? 0x80 : 0);
            if (codes.scanCode <= 0 || dik > MAX_KEY_SCAN_CODE || !seen.insert(dik).second) {
                continue;
            }
            DeviceControlInfo control;
            const char* name = SDL_GetScancodeName(SDL_Scancode(sc));
            control.name = name != nullptr && *name != 0 ? name : "Key";
            control.type = ControlType::Button;
            control.scanCode = dik;
            control.windowsKey = codes.virtualKey;
            info.controls.push_back(control);
            keyScancodes_.push_back(sc);
        }
        return info;
    }

    static DeviceInfo Mouse() {
        DeviceInfo info;
        info.name = "Mouse";
        info.kind = DeviceKind::Mouse;
        info.controls.push_back({"X-Axis", ControlType::RelativeAxis, ControlAxis::X});
        info.controls.push_back({"Y-Axis", ControlType::RelativeAxis, ControlAxis::Y});
        info.controls.push_back({"Button 0", ControlType::Button});
        info.controls.push_back({"Button 1", ControlType::Button});
        info.controls.push_back({"Button 2", ControlType::Button});
        return info;
    }

    DeviceInfo Joystick(OpenJoystick& open) {
        DeviceInfo info;
        const char* name = SDL_JoystickName(open.joystick);
        info.name = name != nullptr ? name : "Joystick";
        info.kind = DeviceKind::Joystick;
        // A haptic handle is kept only if it can play a constant effect; otherwise it is closed,
        // and the joystick reports no force feedback.
        if (hapticStarted_ && SDL_JoystickIsHaptic(open.joystick) == 1) {
            open.haptic = SDL_HapticOpenFromJoystick(open.joystick);
            if (open.haptic != nullptr &&
                (SDL_HapticQuery(open.haptic) & SDL_HAPTIC_CONSTANT) == 0) {
                SDL_HapticClose(open.haptic);
                open.haptic = nullptr;
            }
        }
        info.forceFeedback = open.haptic != nullptr;
        int axes = SDL_JoystickNumAxes(open.joystick);
        int hapticAxes = open.haptic != nullptr ? SDL_HapticNumAxes(open.haptic) : 0;
        for (int a = 0; a < axes; ++a) {
            DeviceControlInfo control;
            control.name = a == 0 ? "X-Axis" : a == 1 ? "Y-Axis" : "Axis " + std::to_string(a);
            control.type = ControlType::AbsoluteAxis;
            control.axis = a == 0 ? ControlAxis::X : a == 1 ? ControlAxis::Y : ControlAxis::None;
            // Only the first SDL_HapticNumAxes axes are marked as taking force.
            control.forceAxis = a < hapticAxes;
            info.controls.push_back(control);
        }
        for (int b = 0; b < SDL_JoystickNumButtons(open.joystick); ++b) {
            info.controls.push_back({"Button " + std::to_string(b), ControlType::Button});
        }
        for (int h = 0; h < SDL_JoystickNumHats(open.joystick); ++h) {
            info.controls.push_back({"POV " + std::to_string(h), ControlType::Hat});
        }
        return info;
    }

    std::vector<int> keyScancodes_;
    std::vector<OpenJoystick> joysticks_;
    bool joystickStarted_ = false;
    bool hapticStarted_ = false;
};

// Empty means SDL's source is in use.
std::unique_ptr<InputDeviceSource>& Installed() {
    static std::unique_ptr<InputDeviceSource> source;
    return source;
}

} // namespace

// Scancodes outside SDL's range are ignored.
void LatchKeyPress(int sdlScancode) {
    if (sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES) {
        Latches().keys.set(std::size_t(sdlScancode));
    }
}

void LatchButtonPress(std::uint32_t sdlButtonMask) {
    Latches().buttons |= sdlButtonMask;
}

// With nothing installed, one function-static SdlDevices, created on first use, serves every
// caller.
InputDeviceSource& InputDevices::Source() {
    if (Installed() == nullptr) {
        static SdlDevices sdl;
        return sdl;
    }
    return *Installed();
}

// The caller owns the returned previous source; null restores SDL's, because Source falls back
// when nothing is installed.
std::unique_ptr<InputDeviceSource>
InputDevices::SetSource(std::unique_ptr<InputDeviceSource> source) {
    std::unique_ptr<InputDeviceSource> previous = std::move(Installed());
    Installed() = std::move(source);
    return previous;
}

} // namespace Platform
