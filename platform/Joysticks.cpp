/*
 * An SDL-backed joystick source answers the multimedia-style count and position queries, and a
 * process-wide slot can hold another source in its place. Every static Joysticks call goes through
 * Current(). Current() uses the installed source when there is one, and otherwise a single
 * SdlJoysticks that starts SDL's joystick subsystem at its first Position call. That object caches
 * one open handle per index and reopens a handle after its device is unplugged.
 */
#include "platform/Joysticks.h"

#include <SDL.h>

#include <map>

namespace Platform {

namespace {

// The two joysticks the Windows back end reads, like winmm's own limit of
// joysticks it reports for the game's use.
constexpr int SUPPORTED_JOYSTICKS = 2;

class SdlJoysticks final : public JoystickSource {
public:
    // Closes the cached handles and balances the single SDL_InitSubSystem made by Start, but only
    // while SDL's joystick subsystem is still initialised.
    ~SdlJoysticks() override {
        // After SDL_Quit the joysticks are gone already.
        if (!started_ || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
            return;
        }
        for (auto& [index, joystick] : open_) {
            if (joystick != nullptr) {
                SDL_JoystickClose(joystick);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // A constant that does not depend on how many joysticks are attached.
    int Count() override { return SUPPORTED_JOYSTICKS; }

    int Position(int index, JoystickPosition& out) override {
        if (!Start() || index < 0 || index >= SDL_NumJoysticks()) {
            return JOYERR_UNPLUGGED;
        }
        // Refreshes every joystick's state, so the reads below show the present moment.
        SDL_JoystickUpdate();
        // operator[] inserts a null handle for a new index, and assigning through the reference
        // caches whatever is opened below.
        SDL_Joystick*& joystick = open_[index];
        // A handle whose device is gone is closed and reopened, so a device plugged in again at
        // this index is picked up.
        if (joystick != nullptr && !SDL_JoystickGetAttached(joystick)) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
        if (joystick == nullptr) {
            joystick = SDL_JoystickOpen(index);
        }
        if (joystick == nullptr) {
            return JOYERR_UNPLUGGED;
        }
        // Shifts SDL's -32768..32767 into 0..65535. For example, a centred stick (0) gives 32768
        // and full left (-32768) gives 0.
        out.x = std::uint32_t(SDL_JoystickGetAxis(joystick, 0) + 32768);
        out.y = std::uint32_t(SDL_JoystickGetAxis(joystick, 1) + 32768);
        out.buttons = 0;
        int buttons = SDL_JoystickNumButtons(joystick);
        // Only the first 32 buttons fit in the mask.
        for (int b = 0; b < buttons && b < 32; ++b) {
            if (SDL_JoystickGetButton(joystick, b) != 0) {
                out.buttons |= 1u << b;
            }
        }
        return JOYERR_NOERROR;
    }

private:
    // Tries to initialise only once; after a failure, failed_ makes every later Position answer
    // JOYERR_UNPLUGGED without trying again.
    bool Start() {
        if (!started_ && !failed_) {
            started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
            failed_ = !started_;
        }
        return started_;
    }

    std::map<int, SDL_Joystick*> open_;
    bool started_ = false;
    bool failed_ = false;
};

std::unique_ptr<JoystickSource>& Installed() {
    static std::unique_ptr<JoystickSource> source;
    return source;
}

// The SDL source is created at first use and lives until exit, so its handle cache survives when a
// test source is installed and removed.
JoystickSource& Current() {
    if (Installed() == nullptr) {
        static SdlJoysticks sdl;
        return sdl;
    }
    return *Installed();
}

} // namespace

int Joysticks::Count() {
    return Current().Count();
}

int Joysticks::Position(int index, JoystickPosition& out) {
    return Current().Position(index, out);
}

std::unique_ptr<JoystickSource> Joysticks::SetSource(std::unique_ptr<JoystickSource> source) {
    // Moving out leaves the slot null before the new source is stored; the previous source is
    // returned, or null when SDL's was in use.
    std::unique_ptr<JoystickSource> previous = std::move(Installed());
    Installed() = std::move(source);
    return previous;
}

} // namespace Platform
