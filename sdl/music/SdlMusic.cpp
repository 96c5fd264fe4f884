#include "sdl/music/SdlMusic.h"

#include "platform/DebugOutput.h"
#include "sdl/audio/MediaPath.h"
#include "sdl/audio/MixerDevice.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace SdlMedia {

SdlMusic::~SdlMusic() {
    Release();
}

bool SdlMusic::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle) {
    Release();
    if (!OpenMixer("SdlMusic::Initialize")) {
        return false;
    }
    // Loads the Vorbis decoder now rather than at the first piece; a missing
    // decoder still leaves the other formats.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        NRV::DebugPrint("SdlMusic::Initialize No Ogg Vorbis: %s", Mix_GetError());
    }
    open_ = true;
    environment_ = environment;
    Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
    return true;
}

void SdlMusic::Release() {
    if (!open_) {
        return;
    }
    Stop();
    CloseMixer();
    open_ = false;
    environment_ = nullptr;
}

bool SdlMusic::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (open_) {
        Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
    }
    return true;
}

bool SdlMusic::Play(const std::string& path) {
    if (!open_) {
        NRV::DebugPrint("SdlMusic::Play Not initialised, %s not played", path.c_str());
        return false;
    }
    Stop();
    std::string file = ResolveMediaPath(path);
    music_ = Mix_LoadMUS(file.c_str());
    if (music_ == nullptr) {
        NRV::DebugPrint("SdlMusic::Play %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    return Start(0);
}

bool SdlMusic::Start(double position) {
    if (Mix_PlayMusic(music_, looping_ ? -1 : 1) != 0) {
        NRV::DebugPrint("SdlMusic::Play %s", Mix_GetError());
        Stop();
        return false;
    }
    Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
    if (position > 0) {
        // Formats that cannot seek start over, which is the next best thing.
        Mix_SetMusicPosition(position);
    }
    return true;
}

bool SdlMusic::SetLooping(bool looping) {
    if (looping == looping_) {
        return true;
    }
    looping_ = looping;
    if (music_ == nullptr || Mix_PlayingMusic() == 0) {
        return true;
    }
    double position = Mix_GetMusicPosition(music_);
    Mix_HaltMusic();
    return Start(position > 0 ? position : 0);
}

void SdlMusic::Stop() {
    if (music_ == nullptr) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMusic::IsPlaying() const {
    return music_ != nullptr && Mix_PlayingMusic() != 0;
}

} // namespace SdlMedia
