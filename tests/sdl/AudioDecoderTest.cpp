/*
 * Tests the audio decoders on WAV files built in memory and on the title music's Ogg file.
 * DecodeClip turns a whole file into 16-bit PCM at the mixer's rate, and OpenMusic streams it.
 * Both must return null, with a reason in error, for damaged or unplayable input. An Ogg file cut
 * short must still stream to an end and decode whole to the same length.
 */
#include "sdl/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using SdlMedia::DecodeClip;
using SdlMedia::OpenMusic;

// A WAV file of the given format around the raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string out;
    // u32 and u16 append bytes low first, the little-endian order RIFF uses.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += char(v >> (8 * i));
        }
    };
    auto u16 = [&](int v) {
        out += char(v);
        out += char(v >> 8);
    };
    out += "RIFF";
    // The RIFF size counts what follows its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header, so 36 plus the samples.
    u32(std::uint32_t(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(std::uint32_t(rate));
    // Byte rate and block align follow from the format. For example, 44100 Hz stereo 16-bit gives
    // 176400 bytes a second and 4 bytes a frame.
    u32(std::uint32_t(rate * channels * bits / 8));
    u16(channels * bits / 8);
    u16(bits);
    out += "data";
    u32(std::uint32_t(data.size()));
    return out + data;
}

std::string Repeat(const std::string& frame, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += frame;
    }
    return out;
}

std::string S16(std::int16_t value) {
    // Two's-complement bytes, low first. For example, -1234 is 0xFB2E, giving 0x2E then 0xFB.
    return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)};
}

std::string F32(float value) {
    char bytes[4];
    // Copies the float's bytes as they lie in memory. These match WAV's IEEE float samples on a
    // little-endian host.
    std::memcpy(bytes, &value, 4);
    return std::string(bytes, 4);
}

SDL_RWops* Memory(const std::string& bytes) {
    // The stream reads the string's buffer in place, so the string must outlive it.
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

std::string TitleMusic() {
    // Reads the file whole. A missing file gives an empty string, which the size check in the
    // damaged-file test catches.
    std::ifstream in(TINMARCH_SDL_TITLE_MUSIC, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AudioDecoderTest, WavFormatsBecomeSixteenBitAtTheMixersRate) {
    // Steady levels survive the conversion, so the middle of each clip
    // shows the sample value (within the resampler's ripple); the rate
    // shows in the length.
    const struct {
        const char* name;
        std::string wav;
        int channels;
        // Frames are counted at the output rate. For example, 441 frames at 22050 Hz double to
        // 882.
        int frames;
        // 8-bit WAV is unsigned around 128, so 0xC0 is +64, scaled by 256 to 16384. Float 0.5 and
        // -0.25 become 16384 and -8192.
        std::int16_t left, right;
    } cases[] = {
        {"16-bit mono", Wav(1, 1, 44100, 16, Repeat(S16(-1234), 441)), 1, 441, -1234, -1234},
        {"8-bit unsigned", Wav(1, 1, 44100, 8, Repeat("\xC0", 441)), 1, 441, 64 * 256, 64 * 256},
        {"stereo at half rate", Wav(1, 2, 22050, 16, Repeat(S16(1000) + S16(-2000), 441)), 2, 882,
         1000, -2000},
        {"float stereo", Wav(3, 2, 44100, 32, Repeat(F32(0.5f) + F32(-0.25f), 441)), 2, 441, 16384,
         -8192},
    };
    for (const auto& c : cases) {
        std::string error;
        std::shared_ptr<const SdlMedia::PcmClip> clip = DecodeClip(Memory(c.wav), error);
        ASSERT_NE(clip, nullptr) << c.name << ": " << error;
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        EXPECT_NEAR(clip->Frames(), c.frames, 4) << c.name;
        // Samples interleave the channels. The right sample is therefore channels - 1 further on,
        // which is the same sample for mono.
        std::size_t middle = std::size_t(clip->Frames() / 2) * clip->channels;
        EXPECT_NEAR(clip->samples[middle], c.left, 8) << c.name;
        EXPECT_NEAR(clip->samples[middle + clip->channels - 1], c.right, 8) << c.name;
    }
}

TEST(AudioDecoderTest, DamagedOrUnplayableFilesGiveNothingAndAReason) {
    const std::string title = TitleMusic();
    // The Ogg cases below cut pieces from this file, so it must be present and of real size first.
    ASSERT_GT(title.size(), 8000u);
    std::string overlong = Wav(1, 1, 44100, 16, Repeat(S16(5), 100));
    // Bytes 40 to 43 hold the data chunk's length: 12 of RIFF header, 24 of fmt chunk, then the
    // "data" tag. Little-endian 00 00 00 89 is 0x89000000.
    overlong.replace(40, 4, "\x00\x00\x00\x89"); // the data chunk claims 2.3 GB
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "RIFF\x10\0\0\0WAVEfmt garbage that ends too soon"},
        {"no samples", Wav(1, 1, 44100, 16, "")},
        {"data chunk longer than the file", overlong},
        {"rate of 1 Hz", Wav(1, 1, 1, 16, Repeat(S16(5), 100))},
        {"unknown encoding", Wav(0x55, 1, 44100, 16, Repeat(S16(5), 100))},
        {"Ogg header only", title.substr(0, 60)},
        {"Ogg page with garbage", "OggS" + std::string(200, '\x7F')},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each case must fail both as a whole clip and as a stream, and each failure must fill
        // error.
        EXPECT_EQ(DecodeClip(Memory(c.bytes), error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Cleared so the next check sees only OpenMusic's own reason.
        error.clear();
        EXPECT_EQ(OpenMusic(Memory(c.bytes), error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    // A path that cannot be opened must fail the same way through DecodeClipFile.
    EXPECT_EQ(SdlMedia::DecodeClipFile("/no/such/sound.wav", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioDecoderTest, OggMusicStreamsAndStartsOverExactly) {
    std::string title = TitleMusic();
    std::string error;
    std::unique_ptr<SdlMedia::MusicSource> music = OpenMusic(Memory(title), error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_EQ(music->Channels(), 1);
    std::vector<std::int16_t> first(20000), again(20000);
    // Read counts frames. For this mono piece, 20000 frames are 20000 samples.
    ASSERT_EQ(music->Read(first.data(), 20000), 20000);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 1000) << "not silence";
    // After Rewind, the same opening frames must come back sample for sample.
    ASSERT_TRUE(music->Rewind());
    ASSERT_EQ(music->Read(again.data(), 20000), 20000);
    EXPECT_EQ(first, again);
}

TEST(AudioDecoderTest, ACutOggPieceEndsWhereItsDataEnds) {
    // The first 40000 bytes of the file, so the stream ends partway through the piece.
    std::string cut = TitleMusic().substr(0, 40000);
    std::string error;
    std::unique_ptr<SdlMedia::MusicSource> music = OpenMusic(Memory(cut), error);
    ASSERT_NE(music, nullptr) << error;
    std::vector<std::int16_t> block(4096);
    int total = 0;
    // Read returns 0 at the end. The 60-second cap ends the test if the stream never stops.
    for (int got; (got = music->Read(block.data(), 4096)) > 0;) {
        total += got;
        ASSERT_LT(total, 44100 * 60) << "no end in sight";
    }
    EXPECT_GT(total, 0);
    // Decoded whole as an effect it is the same length.
    std::shared_ptr<const SdlMedia::PcmClip> clip = DecodeClip(Memory(cut), error);
    ASSERT_NE(clip, nullptr) << error;
    // Both decoders, given the same cut bytes, must agree on the frame count.
    EXPECT_EQ(clip->Frames(), total);
}

} // namespace
