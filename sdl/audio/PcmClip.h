#pragma once

// A decoded sound in the mixer's format: signed 16-bit samples at
// AudioMixer::RATE, one or two channels interleaved (mono stays mono, which
// halves the memory of the game's effects; the mixer puts it on both sides).
// Immutable once decoded, so a voice may play it while the plug-in keeps it.

#include <cstdint>
#include <vector>

namespace SdlMedia {

struct PcmClip {
    int channels = 1;
    std::vector<std::int16_t> samples;

    int Frames() const { return channels > 0 ? int(samples.size() / std::size_t(channels)) : 0; }
};

} // namespace SdlMedia
