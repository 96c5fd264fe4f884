/*
 * Builds a 16-bit PCM RIFF WAVE file in memory and writes it out in one call. Both public
 * overloads pass a list of channel buffers to Write, which writes the 44-byte header. Write then
 * interleaves one rounded sample per channel for each frame, counting samples outside [-1, 1] as
 * it goes. Put16 and Put32 store every multi-byte field little-endian.
 */
#include "WavWriter.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace Synth {

namespace {

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
    }
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Clamps to [-1, 1] and scales by 32767, so full scale is symmetric: 1.0 gives 32767, -1.0 gives
// -32767, and 0.5 gives 16383.5, which lround takes away from zero to 16384.
std::int16_t ToPcm(float sample, std::size_t& clipped) {
    if (sample > 1.0f || sample < -1.0f) {
        ++clipped;
    }
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

// The frame count comes from the first channel, so the list must be non-empty and every channel
// must hold at least that many samples.
bool Write(const std::string& path, const std::vector<const MonoBuffer*>& channels) {
    const std::size_t frames = channels.front()->size();
    const auto channelCount = static_cast<std::uint16_t>(channels.size());
    // Two bytes per sample per channel: 1000 stereo frames give 4000 data bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels.size() * 2);

    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts everything after this field: the WAVE tag (4), the fmt chunk (24) and
    // the data chunk header (8), 36 bytes in all, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channelCount);
    Put32(out, kSampleRate);
    // Byte rate is kSampleRate times the block align, which is two bytes for each channel.
    Put32(out, kSampleRate * channelCount * 2);
    Put16(out, static_cast<std::uint16_t>(channelCount * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        for (const MonoBuffer* channel : channels) {
            // The int16 is reinterpreted as uint16, so negative samples keep their
            // two's-complement bits.
            Put16(out, static_cast<std::uint16_t>(ToPcm((*channel)[i], clipped)));
        }
    }
    if (clipped > 0) {
        std::fprintf(stderr, "WriteWav %s: %zu samples clipped\n", path.c_str(), clipped);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open and a failed write both leave the stream failed, so this one check covers
    // both.
    if (!file) {
        std::fprintf(stderr, "WriteWav Cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool WriteWav(const std::string& path, const MonoBuffer& samples) {
    return Write(path, {&samples});
}

bool WriteWav(const std::string& path, const StereoBuffer& samples) {
    return Write(path, {&samples.Left, &samples.Right});
}

} // namespace Synth
