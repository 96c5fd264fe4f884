/*
 * Tests the mixer through its public calls. Effects are scaled by a volume clamped to 0..100 and
 * summed with saturation into interleaved stereo 16-bit output, and their voices are freed when
 * they end. The voice count caps how many effects sound at once. Music comes from a MusicSource at
 * its own volume and loops through Rewind, stopping when it cannot go on. Clip and FakeMusic build
 * inputs in memory, and Left reads back the left channel of one Mix call.
 */
#include "sdl/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using SdlMedia::AudioMixer;
using SdlMedia::PcmClip;

// Samples interleave the channels, so a stereo clip lists left and right in turn.
std::shared_ptr<const PcmClip> Clip(std::vector<std::int16_t> samples, int channels = 1) {
    auto clip = std::make_shared<PcmClip>();
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// A piece given as its frames (mono), counting how often it went back.
class FakeMusic : public SdlMedia::MusicSource {
public:
    FakeMusic(std::vector<std::int16_t> samples, bool canRewind = true)
        : samples_(std::move(samples)), canRewind_(canRewind) {}
    int Channels() const override { return 1; }
    int Read(std::int16_t* out, int frames) override {
        // Copies at most what is left. A short count marks the end of the piece, and 0 follows
        // once it is used up.
        int count = std::min(frames, int(samples_.size()) - position_);
        std::copy_n(samples_.begin() + position_, count, out);
        position_ += count;
        return count;
    }
    // Always goes back to the start and counts the call, but reports canRewind_. A refused rewind
    // is still seen in rewinds.
    bool Rewind() override {
        ++rewinds;
        position_ = 0;
        return canRewind_;
    }
    int rewinds = 0;

private:
    std::vector<std::int16_t> samples_;
    bool canRewind_;
    int position_ = 0;
};

// The left channel of `frames` mixed frames.
std::vector<int> Left(AudioMixer& mixer, int frames) {
    // Pre-filled with 99, so any sample the mixer failed to write would show. Left samples sit at
    // even indexes.
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 99);
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (int i = 0; i < frames; ++i) {
        left.push_back(out[2 * i]);
    }
    return left;
}

TEST(AudioMixerTest, ScalesAnEffectByItsVolumeOnBothSidesAndThenFallsSilent) {
    const struct {
        int volume;
        std::vector<std::int16_t> expected; // left == right
    } cases[] = {
        {100, {1000, -1000, 3, 32767, 0, 0}},
        {50, {500, -500, 1, 16383, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0}},
        {250, {1000, -1000, 3, 32767, 0, 0}}, // clamped to 100
    };
    for (const auto& c : cases) {
        AudioMixer mixer;
        // At volume 50, 1000 gives 500, 3 gives 1 and 32767 gives 16383: halved, rounding toward
        // zero.
        ASSERT_TRUE(mixer.Play(Clip({1000, -1000, 3, 32767}), c.volume));
        std::vector<std::int16_t> out(12, 99);
        // Six frames of a four-frame clip, so the last two must be silence.
        mixer.Mix(out.data(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(out[2 * i], c.expected[i]) << c.volume << " frame " << i;
            EXPECT_EQ(out[2 * i + 1], c.expected[i]) << c.volume << " frame " << i;
        }
        EXPECT_TRUE(mixer.PlayingVolumes().empty()) << "the voice is free again";
    }
}

TEST(AudioMixerTest, VoicesAddUpAndSaturateInsteadOfWrapping) {
    AudioMixer mixer;
    // Frame by frame: 30000 + 30000 saturates to 32767, -30000 - 30000 to -32768, and 1000 - 400
    // is 600. The stereo clip's fourth frame then gives 7 left and -7 right.
    ASSERT_TRUE(mixer.Play(Clip({30000, -30000, 1000, 0, 0}), 100));
    ASSERT_TRUE(mixer.Play(Clip({30000, -30000, -400}), 100));
    // A stereo effect keeps its sides apart.
    ASSERT_TRUE(mixer.Play(Clip({0, 0, 0, 0, 0, 0, 7, -7}, 2), 100));
    std::vector<std::int16_t> out(8);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 32767, -32768, -32768, 600, 600, 7, -7}));
}

TEST(AudioMixerTest, EffectsFollowAcrossBlocksOfAnySize) {
    // Sample i holds the value i, so any skipped or repeated frame shows in the comparison below.
    std::vector<std::int16_t> ramp(1500);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = std::int16_t(i);
    }
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Play(Clip(ramp), 100));
    // 700 frames, then 1000 more. The voice must resume at frame 700, end at 1500 and leave 200
    // frames of silence.
    std::vector<int> left = Left(mixer, 700);
    std::vector<int> more = Left(mixer, 1000);
    left.insert(left.end(), more.begin(), more.end());
    for (int i = 0; i < 1700; ++i) {
        ASSERT_EQ(left[i], i < 1500 ? i : 0) << i;
    }
}

TEST(AudioMixerTest, VoiceCountLimitsTheEffectsSoundingAtOnce) {
    AudioMixer mixer;
    // 16 voices by default.
    EXPECT_EQ(mixer.VoiceCount(), 16);
    mixer.SetVoiceCount(2);
    auto clip = Clip({1, 2, 3});
    EXPECT_TRUE(mixer.Play(clip, 100));
    EXPECT_TRUE(mixer.Play(clip, 100));
    EXPECT_FALSE(mixer.Play(clip, 100)) << "every voice busy";
    // An empty clip and a null clip are both refused, like a play with every voice busy.
    EXPECT_FALSE(mixer.Play(Clip({}), 100)) << "nothing to play";
    EXPECT_FALSE(mixer.Play(nullptr, 100));
    // SetVoiceCount clamps to 1..64: 0 and -5 give 1, and 1000 gives 64.
    for (auto [asked, count] : {std::pair{0, 1}, {-5, 1}, {64, 64}, {1000, 64}}) {
        mixer.SetVoiceCount(asked);
        EXPECT_EQ(mixer.VoiceCount(), count) << asked;
    }
}

TEST(AudioMixerTest, VolumeAndStopReachTheEffectsAlreadySounding) {
    AudioMixer mixer;
    auto first = Clip({1000, 1000});
    auto second = Clip({100, 100});
    mixer.Play(first, 100);
    mixer.Play(second, 40);
    mixer.Play(first, 60);
    // Voices are listed in the order they were played.
    EXPECT_EQ(mixer.PlayingVolumes(), (std::vector<int>{100, 40, 60}));
    // SetEffectVolume also changes every voice already sounding.
    mixer.SetEffectVolume(10);
    EXPECT_EQ(mixer.PlayingVolumes(), (std::vector<int>{10, 10, 10}));
    // Stops both voices playing first. Only second remains, and 100 at volume 10 gives 10.
    mixer.Stop(first.get());
    EXPECT_EQ(Left(mixer, 1), std::vector<int>{10});
    // Stop(nullptr) stops every voice that is left.
    mixer.Stop(nullptr);
    EXPECT_TRUE(mixer.PlayingVolumes().empty());
}

TEST(AudioMixerTest, MusicPlaysOnceOrLoopsAtItsOwnVolume) {
    AudioMixer mixer;
    auto music = std::make_unique<FakeMusic>(std::vector<std::int16_t>{100, 200, 300});
    FakeMusic* fake = music.get();
    mixer.SetMusicVolume(50);
    mixer.PlayMusic(std::move(music), true);
    // At volume 50 the samples 100, 200 and 300 give 50, 100 and 150. Seven frames play the piece
    // twice plus one frame, and each end rewinds it, so there are two rewinds.
    EXPECT_EQ(Left(mixer, 7), (std::vector<int>{50, 100, 150, 50, 100, 150, 50}));
    EXPECT_EQ(fake->rewinds, 2);
    EXPECT_EQ(mixer.MusicFramesMixed(), 7);
    // Looping turned off mid-piece: it ends at the end.
    mixer.SetMusicLooping(false);
    mixer.SetMusicVolume(100);
    // Playback resumes one frame into the piece at full volume: 200 and 300, then silence.
    EXPECT_EQ(Left(mixer, 4), (std::vector<int>{200, 300, 0, 0}));
    EXPECT_FALSE(mixer.MusicPlaying());
    // TakeMusic hands back the finished piece once; a second call finds none.
    EXPECT_NE(mixer.TakeMusic(), nullptr);
    EXPECT_EQ(mixer.TakeMusic(), nullptr);
    EXPECT_EQ(mixer.MusicVolume(), 100) << "kept without a piece";
}

TEST(AudioMixerTest, LoopingMusicThatCannotGoOnStops) {
    const struct {
        const char* name;
        std::vector<std::int16_t> samples;
        bool canRewind;
    } cases[] = {{"empty piece", {}, true}, {"cannot rewind", {5, 5}, false}};
    for (const auto& c : cases) {
        AudioMixer mixer;
        mixer.PlayMusic(std::make_unique<FakeMusic>(c.samples, c.canRewind), true);
        Left(mixer, 8);
        EXPECT_FALSE(mixer.MusicPlaying()) << c.name;
    }
}

TEST(AudioMixerTest, EffectsAndMusicMixTogether) {
    AudioMixer mixer;
    mixer.PlayMusic(std::make_unique<FakeMusic>(std::vector<std::int16_t>{1000, 1000}), false);
    mixer.Play(Clip({-300}), 100);
    // Music 1000 plus effect -300 gives 700. Then music alone gives 1000, and then both have
    // ended.
    EXPECT_EQ(Left(mixer, 3), (std::vector<int>{700, 1000, 0}));
}

} // namespace
