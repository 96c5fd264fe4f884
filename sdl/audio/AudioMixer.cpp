/*
 * Mixes the effect voices and one music source into 16-bit stereo for the audio callback. Mix
 * splits a request into blocks of at most BLOCK frames. For each block, MixInto sums the voices
 * into a 32-bit accumulator, music is added last, and the sums are clipped to 16 bits once. A
 * voice holds its clip until the last frame is mixed and then frees itself. The music source is
 * read until it ends, or rewound when looping.
 */
#include "sdl/audio/AudioMixer.h"

#include "sdl/audio/SampleMixing.h"

#include <algorithm>

namespace SdlMedia {

AudioMixer::AudioMixer() : voices_(16) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::Mix(std::int16_t* out, int frames) {
    while (frames > 0) {
        // The accumulator holds BLOCK frames, so a 1200-frame request runs as blocks of 512, 512
        // and 176.
        int block = std::min(frames, BLOCK);
        MixBlock(out, block);
        out += block * CHANNELS;
        frames -= block;
    }
}

void AudioMixer::MixBlock(std::int16_t* out, int frames) {
    std::fill_n(accumulator_, frames * CHANNELS, 0);
    for (Voice& voice : voices_) {
        if (voice.clip == nullptr) {
            continue;
        }
        const PcmClip& clip = *voice.clip;
        // Only the frames the clip has left are mixed: a voice with 100 frames left in a 512-frame
        // block adds 100 and then frees itself.
        int count = std::min(frames, clip.Frames() - voice.position);
        MixInto(accumulator_, clip.samples.data() + std::size_t(voice.position) * clip.channels,
                clip.channels, count, voice.volume);
        voice.position += count;
        if (voice.position >= clip.Frames()) {
            voice.clip.reset();
        }
    }
    MixMusic(accumulator_, frames);
    ClipInto(out, accumulator_, frames * CHANNELS);
}

void AudioMixer::MixMusic(std::int32_t* stereo, int frames) {
    if (!MusicPlaying()) {
        return;
    }
    int channels = music_->Channels();
    bool rewound = false;
    while (frames > 0) {
        // A source that returns a negative or too-large count is held within 0..frames, so the
        // pointer and the frame count stay within the block.
        int got = std::clamp(music_->Read(musicBlock_, frames), 0, frames);
        MixInto(stereo, musicBlock_, channels, got, musicVolume_);
        stereo += got * CHANNELS;
        frames -= got;
        musicFrames_ += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // At the end: a second empty read straight after going back means
        // there is nothing to loop.
        if (!musicLooping_ || rewound || !music_->Rewind()) {
            musicPlaying_ = false;
            return;
        }
        rewound = true;
    }
}

void AudioMixer::SetVoiceCount(int count) {
    // Growing adds empty voices; shrinking drops the voices at the end together with their clips.
    voices_.resize(std::size_t(std::clamp(count, 1, MAX_VOICES)));
}

bool AudioMixer::Play(std::shared_ptr<const PcmClip> clip, int volume) {
    if (clip == nullptr || clip->Frames() == 0) {
        return false;
    }
    // The first idle voice takes the clip, and a busy voice is never taken over.
    for (Voice& voice : voices_) {
        if (voice.clip == nullptr) {
            voice = Voice{std::move(clip), 0, std::clamp(volume, 0, 100)};
            return true;
        }
    }
    return false;
}

void AudioMixer::SetEffectVolume(int volume) {
    for (Voice& voice : voices_) {
        voice.volume = std::clamp(volume, 0, 100);
    }
}

void AudioMixer::Stop(const PcmClip* clip) {
    for (Voice& voice : voices_) {
        if (clip == nullptr || voice.clip.get() == clip) {
            voice.clip.reset();
        }
    }
}

std::vector<int> AudioMixer::PlayingVolumes() const {
    std::vector<int> volumes;
    for (const Voice& voice : voices_) {
        if (voice.clip != nullptr) {
            volumes.push_back(voice.volume);
        }
    }
    return volumes;
}

void AudioMixer::PlayMusic(std::unique_ptr<MusicSource> source, bool looping) {
    music_ = std::move(source);
    // Only a source of one or two channels starts playing, since MixInto treats anything that is
    // not mono as stereo. The count of mixed frames restarts with each piece.
    musicPlaying_ = music_ != nullptr && music_->Channels() >= 1 && music_->Channels() <= 2;
    musicLooping_ = looping;
    musicFrames_ = 0;
}

std::unique_ptr<MusicSource> AudioMixer::TakeMusic() {
    musicPlaying_ = false;
    return std::move(music_);
}

void AudioMixer::SetMusicVolume(int volume) {
    musicVolume_ = std::clamp(volume, 0, 100);
}

} // namespace SdlMedia
