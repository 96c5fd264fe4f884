/*
 * Reads one game controller through SDL's game-controller layer or through a source that tests
 * install, and makes virtual SDL joysticks that SDL's source then finds. GameControllers' static
 * calls all go through Current(), which gives the installed source or else a function-static
 * SdlControllers. StartControllers starts SDL's subsystem on first use by either the SDL source or
 * a VirtualController. SdlControllers holds at most one open controller: it drops the controller
 * once detached and opens the first known one at the next Read.
 */
#include "platform/GameControllers.h"

#include "platform/DebugOutput.h"

#include <SDL.h>

namespace Platform {

// Enum values are cast straight to SDL's, so their numbering must match; Count equals MISC1, so
// only buttons 0 to 14 are polled.
static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(int(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(PadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(PadButton::Count) == SDL_CONTROLLER_BUTTON_MISC1);
static_assert(int(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(int(PadAxis::Count) == SDL_CONTROLLER_AXIS_MAX);

namespace {

// Tries SDL_InitSubSystem once per process and never retries a failure. It reports false again
// once the subsystem has been shut down.
bool StartControllers() {
    static bool tried = false;
    static bool started = false;
    if (!tried) {
        tried = true;
        // SDL reads SDL_GAMECONTROLLERCONFIG into its mapping database here.
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!started) {
            NRV::DebugPrint("GameControllers::Start %s", SDL_GetError());
        }
    }
    return started && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

class SdlControllers final : public GameControllerSource {
public:
    ~SdlControllers() override {
        // After SDL_Quit the controller is gone already.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            return;
        }
        if (open_ != nullptr) {
            SDL_GameControllerClose(open_);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    PadState Read() override {
        PadState state;
        if (!StartControllers()) {
            return state;
        }
        // Updates controller state directly, without relying on an event loop to pump it.
        SDL_GameControllerUpdate();
        if (open_ != nullptr && !SDL_GameControllerGetAttached(open_)) {
            NRV::DebugPrint("GameControllers::Read %s went away", name_.c_str());
            SDL_GameControllerClose(open_);
            open_ = nullptr;
        }
        if (open_ == nullptr) {
            Open();
        }
        if (open_ == nullptr) {
            return state;
        }
        state.connected = true;
        state.name = name_;
        // Bit b is set for button b, as PadState::Held reads it.
        for (int b = 0; b < int(PadButton::Count); ++b) {
            if (SDL_GameControllerGetButton(open_, SDL_GameControllerButton(b)) != 0) {
                state.buttons |= 1u << b;
            }
        }
        for (int a = 0; a < int(PadAxis::Count); ++a) {
            state.axes[std::size_t(a)] =
                SDL_GameControllerGetAxis(open_, SDL_GameControllerAxis(a));
        }
        return state;
    }

    bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) override {
        // Opens no controller itself, so a rumble reaches one only after a Read has opened it.
        return open_ != nullptr && SDL_GameControllerRumble(open_, low, high, milliseconds) == 0;
    }

private:
    void Open() {
        // Takes the first joystick SDL knows as a game controller and ignores the rest; a virtual
        // controller counts like any device.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i) == SDL_FALSE) {
                continue;
            }
            open_ = SDL_GameControllerOpen(i);
            if (open_ != nullptr) {
                const char* name = SDL_GameControllerName(open_);
                // SDL may give no name; an empty string stands in for it.
                name_ = name != nullptr ? name : "";
                NRV::DebugPrint("GameControllers::Read %s plugged in", name_.c_str());
                return;
            }
        }
    }

    SDL_GameController* open_ = nullptr;
    std::string name_;
};

// Holds the source SetSource installed; null means SDL's.
std::unique_ptr<GameControllerSource>& Installed() {
    static std::unique_ptr<GameControllerSource> source;
    return source;
}

GameControllerSource& Current() {
    if (Installed() == nullptr) {
        // Made at the first call that finds nothing installed, and kept to the program's end even
        // while another source is installed.
        static SdlControllers sdl;
        return sdl;
    }
    return *Installed();
}

} // namespace

PadState GameControllers::Read() {
    return Current().Read();
}

bool GameControllers::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    return Current().Rumble(low, high, milliseconds);
}

std::unique_ptr<GameControllerSource>
GameControllers::SetSource(std::unique_ptr<GameControllerSource> source) {
    // Null when SDL's source was the one in use.
    std::unique_ptr<GameControllerSource> previous = std::move(Installed());
    Installed() = std::move(source);
    return previous;
}

// Virtual controller ----------------------------------------------------------

struct VirtualController::Impl {
    SDL_Joystick* joystick = nullptr;
    std::string name;
    std::vector<RumbleRequest> rumbles;

    // SDL calls this with the Impl given as userdata; it records the request and reports success.
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Impl*>(self)->rumbles.push_back({low, high});
        return 0;
    }
};

VirtualController::VirtualController(const std::string& name) : impl_(std::make_unique<Impl>()) {
    impl_->name = name;
    // SDL drops controller input while none of the program's windows has
    // the keyboard focus, and a headless window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Virtual joysticks need the subsystem that StartControllers starts.
    if (!StartControllers()) {
        return;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = Uint16(PadAxis::Count);
    desc.nbuttons = Uint16(PadButton::Count);
    // One bit for each of the 15 buttons (0x7FFF) and each of the 6 axes (0x3F).
    desc.button_mask = (1u << unsigned(PadButton::Count)) - 1u;
    desc.axis_mask = (1u << unsigned(PadAxis::Count)) - 1u;
    // Points into impl_->name, and userdata points at the Impl on the heap; both live as long as
    // this object.
    desc.name = impl_->name.c_str();
    desc.userdata = impl_.get();
    desc.Rumble = &Impl::OnRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        NRV::DebugPrint("VirtualController::VirtualController %s", SDL_GetError());
        return;
    }
    // Opened so that its buttons and axes can be set; if opening fails, it is detached again so no
    // half-made device stays.
    impl_->joystick = SDL_JoystickOpen(index);
    if (impl_->joystick == nullptr) {
        NRV::DebugPrint("VirtualController::VirtualController %s", SDL_GetError());
        SDL_JoystickDetachVirtual(index);
    }
}

VirtualController::~VirtualController() {
    Detach();
}

bool VirtualController::Attached() const {
    return impl_->joystick != nullptr;
}

void VirtualController::SetButton(PadButton button, bool down) {
    // Values outside A..DPadRight, Count included, are ignored.
    if (impl_->joystick != nullptr && button >= PadButton::A && button < PadButton::Count) {
        SDL_JoystickSetVirtualButton(impl_->joystick, int(button), down ? 1 : 0);
    }
}

void VirtualController::SetAxis(PadAxis axis, std::int16_t value) {
    if (impl_->joystick != nullptr && axis >= PadAxis::LeftX && axis < PadAxis::Count) {
        SDL_JoystickSetVirtualAxis(impl_->joystick, int(axis), value);
    }
}

void VirtualController::Detach() {
    if (impl_->joystick == nullptr) {
        return;
    }
    // Once SDL's joystick subsystem has shut down, the handle is left untouched and only the
    // pointer is cleared.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        // The device index of a virtual joystick is found by its instance.
        const SDL_JoystickID id = SDL_JoystickInstanceID(impl_->joystick);
        SDL_JoystickClose(impl_->joystick);
        // Device indices shift as devices come and go, so the index returned at attach may no
        // longer be right.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    // Cleared, so later calls do nothing.
    impl_->joystick = nullptr;
}

const std::vector<VirtualController::RumbleRequest>& VirtualController::Rumbles() const {
    return impl_->rumbles;
}

} // namespace Platform
