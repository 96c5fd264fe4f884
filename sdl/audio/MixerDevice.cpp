#include "sdl/audio/MixerDevice.h"

#include "platform/DebugOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace SdlMedia {

namespace {
// CD rate, stereo, about 23 ms a buffer: short enough for effects to follow
// a click at once.
constexpr int FREQUENCY = 44100;
constexpr int CHANNELS = 2;
constexpr int CHUNK_SIZE = 1024;
} // namespace

bool OpenMixer(const char* caller) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NRV::DebugPrint("%s SDL audio: %s", caller, SDL_GetError());
        return false;
    }
    int frequency = FREQUENCY;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = CHANNELS;
    // SDL_mixer shares an open device only when format and channels match
    // what it obtained; anything else would close the other plug-in's device.
    Mix_QuerySpec(&frequency, &format, &channels);
    if (Mix_OpenAudio(frequency, format, channels, CHUNK_SIZE) != 0) {
        NRV::DebugPrint("%s Mix_OpenAudio: %s", caller, Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void CloseMixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace SdlMedia
