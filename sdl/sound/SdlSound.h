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

#include "plugins/XSound.h"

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

    int Volume() const { return volume_; }

private:
    // Mix_Volume's scale of the current volume.
    int MixerVolume() const;

    bool open_ = false;
    int volume_ = 100;
    std::intptr_t nextHandle_ = 1;
    std::map<std::intptr_t, Mix_Chunk*> effects_;
    NRV::IEnvironment* environment_ = nullptr;
};

} // namespace SdlMedia
