#pragma once

// Music on the shared audio device (sdl/audio/AudioDevice.h): one piece at
// a time. Ogg Vorbis (the game's pieces) is decoded a little at a time while
// it plays; a WAV piece is decoded whole when it starts. Relative paths are
// relative to the program's data folder.
//
// A piece plays once unless looping is on; the looping setting is kept
// across pieces until the next Initialize and applies at once to the piece
// playing (the game turns it on right after Play, and the piece simply goes
// on).
//
// Volume 0..100 (values outside are clamped) is kept across pieces and
// applies at once, so fades work by calling SetVolume every frame.

#include "plugins/XMusic.h"

#include <string>

namespace SdlMedia {

class SdlMusic : public Zandrel::XMusic {
public:
    SdlMusic() = default;
    ~SdlMusic() override;
    SdlMusic(const SdlMusic&) = delete;
    SdlMusic& operator=(const SdlMusic&) = delete;

    bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) override;
    void Release() override;
    bool SetVolume(int volume) override;
    bool Play(const std::string& path) override;
    bool SetLooping(bool looping) override;
    void Stop() override;

    int Volume() const { return volume_; }
    bool Looping() const { return looping_; }
    // Whether a piece is loaded and sounding.
    bool IsPlaying() const;

private:
    bool open_ = false;
    bool looping_ = false;
    int volume_ = 100;
    NRV::IEnvironment* environment_ = nullptr;
};

} // namespace SdlMedia
