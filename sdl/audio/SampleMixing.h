#pragma once

// The arithmetic of mixing, kept apart from the device so it can be checked
// sample by sample. Volumes are 0..100 (the interfaces' scale) and scale a
// sample by volume / 100, rounded toward zero; voices are summed in 32 bits
// and clipped to 16 bits once, at the end, so two loud effects saturate
// instead of wrapping round.

#include "sdl/audio/AudioApi.h"

#include <cstdint>

namespace SdlMedia {

// Adds `frames` frames of `source` (1 or 2 channels interleaved) at `volume`
// to the stereo accumulator; a mono source sounds on both sides.
TINMARCH_AUDIO_API void MixInto(std::int32_t* stereo, const std::int16_t* source, int channels,
                                int frames, int volume);

// The accumulator's `samples` values clipped to -32768..32767.
TINMARCH_AUDIO_API void ClipInto(std::int16_t* out, const std::int32_t* accumulator, int samples);

} // namespace SdlMedia
