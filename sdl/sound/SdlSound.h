#pragma once

// Sound effects over SDL_mixer. Effects are loaded from files (WAV, Ogg
// Vorbis and whatever else SDL_mixer decodes) into memory and played on
// mixer channels; Initialize's channel count is the number of effects that
// may sound at once (16 by the game; kept within 1..64).
//
// Handles are small positive numbers, never pointers, so a stale or made-up
// handle is refused instead of followed. Volume 0..100 (values outside are
// clamped) applies to every effect started afterwards; with flag 1 also to
// the effects playing now.
//
// Works on SDL's dummy audio driver, so the program runs headless.
//
// Sound assets: with a registry that holds "AssetLoader", Initialize loads
// the "File" of every Sound asset (relative to the program's folder, or
// absolute) and attaches an object whose Get("Sound") gives its handle; an
// effect that cannot be loaded is reported and its asset left without an
// object. Release detaches and frees them before the effects
// (AssetAttachments.h has the ownership rule).

#include "plugins/XSound.h"
#include "sdl/renderer/AssetAttachments.h"

#include <cstdint>
#include <map>
#include <string>

struct Mix_Chunk;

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
    // Mix_Volume's scale of the current volume.
    int MixerVolume() const;
    void AttachAssets(NRV::IEnvironment* environment);

    bool open_ = false;
    int volume_ = 100;
    std::intptr_t nextHandle_ = 1;
    std::map<std::intptr_t, Mix_Chunk*> effects_;
    NRV::IEnvironment* environment_ = nullptr;
    SdlRender::AssetAttachments assets_;
};

} // namespace SdlMedia
