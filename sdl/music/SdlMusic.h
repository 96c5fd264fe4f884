#pragma once

// Streamed music over SDL_mixer: one piece at a time, decoded while it
// plays (Ogg Vorbis for the game's pieces; WAV and the other formats
// SDL_mixer knows work too). Relative paths are relative to the program's
// folder.
//
// A piece plays once unless looping is on. The game turns looping on right
// after Play; the piece then restarts at once, looping, from where it was,
// because SDL_mixer fixes the repeat count when playing starts.
//
// Volume 0..100 (values outside are clamped) is kept across pieces and
// applies at once, so fades work by calling SetVolume every frame.

#include "plugins/XMusic.h"

#include <string>

typedef struct _Mix_Music Mix_Music;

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
    // Starts the loaded piece from the position in seconds.
    bool Start(double position);

    bool open_ = false;
    bool looping_ = false;
    int volume_ = 100;
    Mix_Music* music_ = nullptr;
    NRV::IEnvironment* environment_ = nullptr;
};

} // namespace SdlMedia
