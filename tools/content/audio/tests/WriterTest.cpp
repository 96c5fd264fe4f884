#include "Dsp.h"
#include "LoopCheck.h"
#include "VorbisWriter.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Synth {
namespace {

std::string TempPath(const char* name) {
    return ::testing::TempDir() + name;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int Read16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriterTest, WritesMonoPcmHeaderAndClipsOverload) {
    const std::string path = TempPath("mono.wav");
    ASSERT_TRUE(WriteWav(path, MonoBuffer{0.5f, -1.5f, 1.0f}));
    const auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(Read16(bytes, 22), 1); // channels
    EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, kSampleRate);
    EXPECT_EQ(Read16(bytes, 34), 16); // bits
    EXPECT_EQ(bytes[40], 6);          // data bytes
    EXPECT_EQ(Read16(bytes, 44), 16384);
    EXPECT_EQ(Read16(bytes, 46), -32767);
    EXPECT_EQ(Read16(bytes, 48), 32767);
    std::remove(path.c_str());
}

TEST(WavWriterTest, ReportsAnUnwritablePath) {
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", MonoBuffer{0.0f}));
}

StereoBuffer Tone(std::size_t frames, double hz) {
    StereoBuffer b(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        b.Left[i] = 0.5f * static_cast<float>(std::sin(kTwoPi * hz * i / kSampleRate));
        b.Right[i] = b.Left[i];
    }
    return b;
}

TEST(VorbisWriterTest, DecodesToExactlyTheFramesWrittenInStereoAndMono) {
    for (int channels : {2, 1}) {
        const std::string path = TempPath("tone.ogg");
        // 441 Hz fits exactly 100 times into 100 periods of 100 samples: a
        // seamless loop of an odd-looking length.
        const StereoBuffer tone = Tone(44100 + 100, 441.0);
        ASSERT_TRUE(WriteVorbis(path, tone, 0.4f, "tone", channels));
        const auto decoded = DecodeVorbis(path);
        ASSERT_TRUE(decoded.has_value()) << channels;
        EXPECT_EQ(decoded->Frames(), tone.Frames());
        if (channels == 1) {
            EXPECT_EQ(decoded->Right, decoded->Left); // the same on both sides
        }
        // The codec's first and last blocks carry a little more coding noise
        // than the rest; a gap or a jump would be hundreds of times rougher.
        const LoopReport report = MeasureLoop(*decoded);
        EXPECT_LE(report.SeamCurvature, 3.0f * report.TypicalCurvature) << channels;
        EXPECT_NEAR(report.Peak, 0.5f, 0.05f);
        std::remove(path.c_str());
    }
}

TEST(LoopCheckTest, FindsAStepAtTheWrap) {
    StereoBuffer tone = Tone(44100, 441.0);
    EXPECT_LE(MeasureLoop(tone).SeamCurvature, MeasureLoop(tone).TypicalCurvature);
    // A quarter period cut off the end: the wrap now jumps from 0.5 to 0.
    tone.Left.resize(44100 - 25);
    tone.Right.resize(44100 - 25);
    const LoopReport report = MeasureLoop(tone);
    EXPECT_GT(report.SeamCurvature, 2.0f * report.TypicalCurvature);
}

TEST(LoopCheckTest, RejectsAFileThatIsNotVorbis) {
    const std::string path = TempPath("not.ogg");
    std::ofstream(path) << "OggS but not really";
    EXPECT_FALSE(DecodeVorbis(path).has_value());
    std::remove(path.c_str());
}

} // namespace
} // namespace Synth
