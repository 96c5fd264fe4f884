#pragma once

// Sound effects on the shared audio device (sdl/audio/AudioDevice.h).
// Effects are decoded from files (WAV or Ogg Vorbis, AudioDecoder.h) into
// memory and played on the mixer's voices; Initialize's channel count is the
// number of effects that may sound at once (16 by the game; kept within
// 1..64). An effect started while every voice is busy is dropped.
//
// Handles are small positive numbers, never pointers, so a stale or made-up
// handle is refused instead of followed. Volume 0..100 (values outside are
// clamped) applies to every effect started afterwards; with flag 1 also to
// the effects playing now.
//
// Works on SDL's dummy audio driver, so the program runs headless.
//
// Sound assets: with a registry that holds "AssetLoader", Initialize gives
// the "File" of every Sound asset (relative to the program's folder, or
// absolute) a handle and attaches an object whose Get("Sound") gives it; a
// file that cannot be opened is reported and its asset left without an
// object. An asset's file is decoded when it is first played, so effects
// that are never heard take no memory; one that cannot be decoded then is
// reported and stays silent. Release detaches and frees them before the
// effects (AssetAttachments.h has the ownership rule).

#include "plugins/XSound.h"
#include "sdl/audio/PcmClip.h"
#include "sdl/renderer/AssetAttachments.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace SdlMedia {

class SdlSound : public Zandrel::XSound {
public:
    SdlSound() = default;
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window,
                    int channels) override;
    void Release() override;
    bool SetVolume(int volume, int flags) override;
    bool Play(std::intptr_t sound, int flags) override;
    std::intptr_t LoadEffect(const std::string& path) override;
    void ReleaseEffect(std::intptr_t sound) override;

    // The loader leaving the registry takes the attachments with it.
    void ServiceRemoved(const std::string& name, NRV::IService* service) override;

    int Volume() const { return volume_; }

private:
    // A decoded effect, or the file it is decoded from on first play.
    struct Effect {
        std::shared_ptr<const PcmClip> clip;
        std::string file;
    };

    void AttachAssets(NRV::IEnvironment* environment);
    // The effect's samples, decoded now if they were not yet; null when the
    // file cannot be decoded (reported once: the file is forgotten).
    std::shared_ptr<const PcmClip> Decoded(Effect& effect);
    // Silences the voices playing the clip (every voice when null), so the
    // clip may be freed.
    void StopVoices(const PcmClip* clip);

    bool open_ = false;
    int volume_ = 100;
    std::intptr_t nextHandle_ = 1;
    std::map<std::intptr_t, Effect> effects_;
    NRV::IEnvironment* environment_ = nullptr;
    SdlRender::AssetAttachments assets_;
};

} // namespace SdlMedia
