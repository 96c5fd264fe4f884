/*
 * Plays the game's music through the shared AudioDevice. Each Initialize opens the device once and
 * each Release closes it, and every change to the mixer's music happens under an
 * AudioDevice::Lock. Volume and looping are kept in this object, so they survive from piece to
 * piece and reach the mixer whenever a device is open.
 */
#include "sdl/music/SdlMusic.h"

#include "platform/DebugOutput.h"
#include "sdl/audio/AudioDecoder.h"
#include "sdl/audio/AudioDevice.h"
#include "sdl/audio/MediaPath.h"

#include <algorithm>

namespace SdlMedia {

SdlMusic::~SdlMusic() {
    Release();
}

bool SdlMusic::Initialize(NRV::IEnvironment* environment, Platform::WindowHandle) {
    // Releasing first keeps one Close for each Open when Initialize is called twice.
    Release();
    std::string error;
    if (!AudioDevice::Open(error)) {
        NRV::DebugPrint("SdlMusic::Initialize No audio device: %s", error.c_str());
        return false;
    }
    open_ = true;
    environment_ = environment;
    // A new start plays pieces once again; the volume is kept.
    looping_ = false;
    AudioDevice::Lock lock;
    // The device was just opened, so the lock's mixer is there.
    lock.Mixer()->SetMusicVolume(volume_);
    return true;
}

void SdlMusic::Release() {
    if (!open_) {
        return;
    }
    Stop();
    AudioDevice::Close();
    open_ = false;
    environment_ = nullptr;
}

bool SdlMusic::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (open_) {
        AudioDevice::Lock lock;
        lock.Mixer()->SetMusicVolume(volume_);
    }
    return true;
}

bool SdlMusic::Play(const std::string& path) {
    if (!open_) {
        NRV::DebugPrint("SdlMusic::Play Not initialised, %s not played", path.c_str());
        return false;
    }
    // The old piece is stopped and freed before the new file is opened.
    Stop();
    std::string file = ResolveMediaPath(path);
    std::string error;
    std::unique_ptr<MusicSource> source = OpenMusicFile(file, error);
    if (source == nullptr) {
        NRV::DebugPrint("SdlMusic::Play %s: %s", file.c_str(), error.c_str());
        return false;
    }
    AudioDevice::Lock lock;
    // The source is made and opened outside the lock; only the hand-over holds the audio thread
    // off.
    lock.Mixer()->PlayMusic(std::move(source), looping_);
    return true;
}

bool SdlMusic::SetLooping(bool looping) {
    looping_ = looping;
    if (open_) {
        AudioDevice::Lock lock;
        lock.Mixer()->SetMusicLooping(looping_);
    }
    return true;
}

void SdlMusic::Stop() {
    std::unique_ptr<MusicSource> stopped;
    if (open_) {
        AudioDevice::Lock lock;
        stopped = lock.Mixer()->TakeMusic();
    }
    // The source is freed here, after the lock, so the audio thread never
    // waits for a file to close.
}

bool SdlMusic::IsPlaying() const {
    AudioDevice::Lock lock;
    return open_ && lock.Mixer() != nullptr && lock.Mixer()->MusicPlaying();
}

} // namespace SdlMedia
