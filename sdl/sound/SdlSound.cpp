/*
 * Provides sound effects on the shared audio device. Initialize opens the device, sets up the
 * mixer and registers the sound assets. Play looks an effect up by handle, decodes it on demand
 * and hands the clip to the mixer, and Release undoes all of it. effects_ maps handles, counted up
 * from nextHandle_, either to a decoded clip (LoadEffect) or to a file waiting for its first play
 * (assets). Every mixer access happens under an AudioDevice::Lock, and a clip's voices are stopped
 * before the clip can be freed.
 */
#include "sdl/sound/SdlSound.h"

#include "assets/AppPath.h"
#include "assets/MediaAssets.h"
#include "platform/DebugOutput.h"
#include "sdl/audio/AudioDecoder.h"
#include "sdl/audio/AudioDevice.h"
#include "sdl/audio/MediaPath.h"

#include <algorithm>

namespace SdlMedia {

SdlSound::~SdlSound() {
    Release();
}

bool SdlSound::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle, int channels) {
    // A second Initialize thus starts from a closed device with no effects or attachments.
    Release();
    std::string error;
    if (!AudioDevice::Open(error)) {
        NRV::DebugPrint("SdlSound::Initialize No audio device: %s", error.c_str());
        return false;
    }
    open_ = true;
    environment_ = environment;
    {
        // The block ends the lock before the asset files are probed.
        AudioDevice::Lock lock;
        lock.Mixer()->SetVoiceCount(channels);
        lock.Mixer()->SetEffectVolume(volume_);
    }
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
        // Only opening is tested here; decoding waits for the first Play of the handle.
        if (SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb")) {
            SDL_RWclose(probe);
        } else {
            NRV::DebugPrint("SdlSound::AttachAssets Sound %s not loaded: %s",
                            loader->AssetAttribute(AT_SOUND, i, "Name").c_str(), SDL_GetError());
            continue;
        }
        // Handles start at 1 and are never reset or reused, so 0 is never valid and LoadEffect can
        // return it on failure.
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
    // Null stops every voice, so no voice still reads a clip when effects_ drops the last
    // references.
    StopVoices(nullptr);
    effects_.clear();
    AudioDevice::Close();
    open_ = false;
    environment_ = nullptr;
}

void SdlSound::StopVoices(const PcmClip* clip) {
    AudioDevice::Lock lock;
    if (lock.Mixer() != nullptr) {
        lock.Mixer()->Stop(clip);
    }
}

bool SdlSound::SetVolume(int volume, int flags) {
    volume_ = std::clamp(volume, 0, 100);
    // Without flag 1 only the stored volume changes; Play passes it to the mixer for each effect
    // started later.
    if (open_ && (flags & 1) != 0) {
        AudioDevice::Lock lock;
        lock.Mixer()->SetEffectVolume(volume_);
    }
    return true;
}

bool SdlSound::Play(std::intptr_t sound, int) {
    auto found = effects_.find(sound);
    if (found == effects_.end()) {
        NRV::DebugPrint("SdlSound::Play Unknown sound %lld", static_cast<long long>(sound));
        return false;
    }
    // After one failed decode the file is gone, so later plays of the handle return false here
    // without a message.
    std::shared_ptr<const PcmClip> clip = Decoded(found->second);
    if (clip == nullptr) {
        return false;
    }
    AudioDevice::Lock lock;
    if (!lock.Mixer()->Play(std::move(clip), volume_)) {
        // Every channel busy: the effect is dropped, as a crowded scene
        // would drown it anyway.
        NRV::DebugPrint("SdlSound::Play All %d channels busy", lock.Mixer()->VoiceCount());
        return false;
    }
    return true;
}

std::intptr_t SdlSound::LoadEffect(const std::string& path) {
    if (!open_) {
        NRV::DebugPrint("SdlSound::LoadEffect Not initialised, %s not loaded", path.c_str());
        return 0;
    }
    std::string file = ResolveMediaPath(path);
    std::string error;
    // Unlike asset effects, a loaded effect is decoded at once and holds no file.
    std::shared_ptr<const PcmClip> clip = DecodeClipFile(file, error);
    if (clip == nullptr) {
        NRV::DebugPrint("SdlSound::LoadEffect %s: %s", file.c_str(), error.c_str());
        return 0;
    }
    std::intptr_t handle = nextHandle_++;
    effects_[handle].clip = std::move(clip);
    return handle;
}

std::shared_ptr<const PcmClip> SdlSound::Decoded(Effect& effect) {
    if (effect.clip == nullptr && !effect.file.empty()) {
        std::string error;
        effect.clip = DecodeClipFile(effect.file, error);
        if (effect.clip == nullptr) {
            NRV::DebugPrint("SdlSound::Play %s: %s", effect.file.c_str(), error.c_str());
        }
        effect.file.clear();
    }
    return effect.clip;
}

void SdlSound::ReleaseEffect(std::intptr_t sound) {
    auto found = effects_.find(sound);
    if (found == effects_.end()) {
        return;
    }
    // An effect still waiting for its file has never been handed to the mixer, so no voice can be
    // playing it.
    if (found->second.clip != nullptr) {
        StopVoices(found->second.clip.get());
    }
    effects_.erase(found);
}

} // namespace SdlMedia
