#pragma once

// What the audio device plays: up to MAX_VOICES effects at once plus one
// piece of music, mixed into signed 16-bit stereo at RATE. A plain object
// without a device, so the mixing can be driven and checked directly;
// AudioDevice owns the one the device plays and guards it with the device's
// lock (every call below then happens with the audio thread held off).
//
// Effects: a voice plays a clip once at the volume it was started with
// (0..100, clamped); when every voice is busy a new effect is refused. The
// mixer shares the clip, so the caller may drop its own reference, but
// callers stop a clip's voices before they free it anyway (Stop).
//
// Music: one source at a time, at the music volume (0..100, clamped; kept
// when the piece changes). Without looping the piece stops at its end;
// with looping it starts over, and a source that cannot go back, or is
// empty, stops. The source is only read on the audio thread; TakeMusic hands
// it back to be freed outside the lock.

#include "sdl/audio/AudioApi.h"
#include "sdl/audio/MusicSource.h"
#include "sdl/audio/PcmClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SdlMedia {

class TINMARCH_AUDIO_API AudioMixer {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr int MAX_VOICES = 64;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Fills `frames` stereo frames; silence when nothing plays.
    void Mix(std::int16_t* out, int frames);

    // Kept within 1..MAX_VOICES; voices past the new count stop. 16 at first.
    void SetVoiceCount(int count);
    int VoiceCount() const { return int(voices_.size()); }
    // False when the clip is empty or every voice is busy.
    bool Play(std::shared_ptr<const PcmClip> clip, int volume);
    // The volume of every effect sounding now.
    void SetEffectVolume(int volume);
    // Stops the voices playing the clip; every voice when null.
    void Stop(const PcmClip* clip);
    // The volumes of the effects sounding now, voice by voice.
    std::vector<int> PlayingVolumes() const;

    void PlayMusic(std::unique_ptr<MusicSource> source, bool looping);
    std::unique_ptr<MusicSource> TakeMusic();
    void SetMusicLooping(bool looping) { musicLooping_ = looping; }
    void SetMusicVolume(int volume);
    int MusicVolume() const { return musicVolume_; }
    // A piece is there and has not ended.
    bool MusicPlaying() const { return music_ != nullptr && musicPlaying_; }
    // Frames of music mixed since the piece started, across loops: shows
    // that a piece is really decoded and fed.
    std::int64_t MusicFramesMixed() const { return musicFrames_; }

private:
    struct Voice {
        std::shared_ptr<const PcmClip> clip;
        int position = 0;
        int volume = 0;
    };

    // One block of at most BLOCK frames.
    void MixBlock(std::int16_t* out, int frames);
    void MixMusic(std::int32_t* stereo, int frames);

    static constexpr int BLOCK = 512;

    std::vector<Voice> voices_;
    std::unique_ptr<MusicSource> music_;
    bool musicPlaying_ = false;
    bool musicLooping_ = false;
    int musicVolume_ = 100;
    std::int64_t musicFrames_ = 0;
    std::int32_t accumulator_[BLOCK * CHANNELS];
    std::int16_t musicBlock_[BLOCK * CHANNELS];
};

} // namespace SdlMedia
