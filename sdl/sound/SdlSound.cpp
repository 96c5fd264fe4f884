#include "sdl/sound/SdlSound.h"

#include "assets/AppPath.h"
#include "assets/MediaAssets.h"
#include "platform/DebugOutput.h"
#include "sdl/audio/MediaPath.h"
#include "sdl/audio/MixerDevice.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace SdlMedia {

namespace {
constexpr int MAX_CHANNELS = 64;
}

SdlSound::~SdlSound() {
    Release();
}

bool SdlSound::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle, int channels) {
    Release();
    if (!OpenMixer("SdlSound::Initialize")) {
        return false;
    }
    open_ = true;
    environment_ = environment;
    Mix_AllocateChannels(std::clamp(channels, 1, MAX_CHANNELS));
    Mix_Volume(-1, MixerVolume());
    AttachAssets(environment);
    return true;
}

void SdlSound::AttachAssets(NRV::IEnvironment* environment) {
    using Zandrel::Asset::AT_SOUND;
    Zandrel::Asset::IAssetLoader* loader = assets_.Begin(environment);
    if (loader == nullptr) {
        return;
    }
    for (int i = 0; i < loader->AssetCount(AT_SOUND); ++i) {
        // Project files are relative to the program's folder as the loader
        // sees it; absolute paths stay as they are.
        std::string file = loader->AssetAttribute(AT_SOUND, i, "File");
        if (file.empty() || file.front() != '/') {
            file = Zandrel::Asset::AppPath("%s", file.c_str());
        }
        file = ResolveMediaPath(file);
        if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
            SDL_RWclose(probe);
        } else {
            NRV::DebugPrint("SdlSound::AttachAssets Sound %s not loaded: %s",
                            loader->AssetAttribute(AT_SOUND, i, "Name").c_str(), SDL_GetError());
            continue;
        }
        std::intptr_t handle = nextHandle_++;
        effects_[handle].file = file;
        assets_.Attach(AT_SOUND, i, std::make_unique<Zandrel::Asset::XAssetSound>(handle));
    }
}

void SdlSound::ServiceRemoved(const std::string& name, NRV::IService* service) {
    assets_.ServiceRemoved(name, service);
}

void SdlSound::Release() {
    if (!open_) {
        return;
    }
    // The attachments go before the effects their handles name.
    assets_.Release();
    Mix_HaltChannel(-1);
    for (auto& [handle, effect] : effects_) {
        if (effect.chunk != nullptr) {
            Mix_FreeChunk(effect.chunk);
        }
    }
    effects_.clear();
    CloseMixer();
    open_ = false;
    environment_ = nullptr;
}

int SdlSound::MixerVolume() const {
    return volume_ * MIX_MAX_VOLUME / 100;
}

bool SdlSound::SetVolume(int volume, int flags) {
    volume_ = std::clamp(volume, 0, 100);
    if (open_ && (flags & 1) != 0) {
        Mix_Volume(-1, MixerVolume());
    }
    return true;
}

bool SdlSound::Play(std::intptr_t sound, int) {
    auto found = effects_.find(sound);
    if (found == effects_.end()) {
        NRV::DebugPrint("SdlSound::Play Unknown sound %lld", static_cast<long long>(sound));
        return false;
    }
    Mix_Chunk* chunk = Decoded(found->second);
    if (chunk == nullptr) {
        return false;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: the effect is dropped, as a crowded scene
        // would drown it anyway.
        NRV::DebugPrint("SdlSound::Play %s", Mix_GetError());
        return false;
    }
    Mix_Volume(channel, MixerVolume());
    return true;
}

std::intptr_t SdlSound::LoadEffect(const std::string& path) {
    if (!open_) {
        NRV::DebugPrint("SdlSound::LoadEffect Not initialised, %s not loaded", path.c_str());
        return 0;
    }
    std::string file = ResolveMediaPath(path);
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        NRV::DebugPrint("SdlSound::LoadEffect %s: %s", file.c_str(), Mix_GetError());
        return 0;
    }
    std::intptr_t handle = nextHandle_++;
    effects_[handle].chunk = chunk;
    return handle;
}

Mix_Chunk* SdlSound::Decoded(Effect& effect) {
    if (effect.chunk == nullptr && !effect.file.empty()) {
        effect.chunk = Mix_LoadWAV(effect.file.c_str());
        if (effect.chunk == nullptr) {
            NRV::DebugPrint("SdlSound::Play %s: %s", effect.file.c_str(), Mix_GetError());
        }
        effect.file.clear();
    }
    return effect.chunk;
}

void SdlSound::ReleaseEffect(std::intptr_t sound) {
    auto found = effects_.find(sound);
    if (found == effects_.end()) {
        return;
    }
    // Mix_FreeChunk halts the channels that still play it.
    if (found->second.chunk != nullptr) {
        Mix_FreeChunk(found->second.chunk);
    }
    effects_.erase(found);
}

} // namespace SdlMedia
