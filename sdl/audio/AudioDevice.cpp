/*
 * Keeps one process-wide SDL audio device with a count of its users; its callback, Fill, hands
 * each buffer to the AudioMixer held in the same state. Open either joins the counted device, or
 * starts SDL audio, opens the device with the mixer as callback data and unpauses it. Close undoes
 * that only for the last user. A Lock holds the device locked and exposes the mixer while it
 * lives.
 */
#include "sdl/audio/AudioDevice.h"

#include <SDL.h>

#include <memory>

namespace SdlMedia {

namespace {

constexpr int BUFFER_FRAMES = 1024;

// The id is 0 whenever no device is open, and users counts the Opens not yet matched by a Close.
struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int users = 0;
    std::unique_ptr<AudioMixer> mixer;

    // A process that ends with the device still open (no plug-in released)
    // stops the audio thread before the mixer it reads goes.
    ~DeviceState() {
        if (id != 0) {
            SDL_CloseAudioDevice(id);
        }
    }
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// SDL passes a size in bytes, and a frame is CHANNELS 16-bit samples, 4 bytes, so a 4096-byte
// buffer is 1024 frames.
void SDLCALL Fill(void* userdata, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                            bytes / int(AudioMixer::CHANNELS * sizeof(Sint16)));
}

} // namespace

bool AudioDevice::Open(std::string& error) {
    DeviceState& state = State();
    if (state.users > 0) {
        ++state.users;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The mixer exists before the device so the callback can use it at once. It moves into the
    // state only on success, and a failed open frees it.
    auto mixer = std::make_unique<AudioMixer>();
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = Fill;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    state.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (state.id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    state.mixer = std::move(mixer);
    state.users = 1;
    SDL_PauseAudioDevice(state.id, 0);
    return true;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (state.users == 0 || --state.users > 0) {
        return;
    }
    // Closing waits for the audio thread, so the mixer goes after it.
    SDL_CloseAudioDevice(state.id);
    state.id = 0;
    state.mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsOpen() {
    return State().users > 0;
}

AudioDevice::Lock::Lock() {
    DeviceState& state = State();
    if (state.users > 0) {
        SDL_LockAudioDevice(state.id);
        mixer_ = state.mixer.get();
    }
}

AudioDevice::Lock::~Lock() {
    if (mixer_ != nullptr) {
        SDL_UnlockAudioDevice(State().id);
    }
}

} // namespace SdlMedia
