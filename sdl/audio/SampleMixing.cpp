/*
 * Adds 16-bit sources into a 32-bit stereo accumulator at a volume, and clips the sums back to 16
 * bits.
 */
#include "sdl/audio/SampleMixing.h"

#include <algorithm>

namespace SdlMedia {

void MixInto(std::int32_t* stereo, const std::int16_t* source, int channels, int frames,
             int volume) {
    volume = std::clamp(volume, 0, 100);
    if (volume == 0 || frames <= 0) {
        return;
    }
    if (channels == 1) {
        for (int i = 0; i < frames; ++i) {
            // Division truncates toward zero: at volume 50, a sample of -3 adds -1 to each side.
            std::int32_t value = std::int32_t(source[i]) * volume / 100;
            stereo[2 * i] += value;
            stereo[2 * i + 1] += value;
        }
    } else {
        for (int i = 0; i < 2 * frames; ++i) {
            stereo[i] += std::int32_t(source[i]) * volume / 100;
        }
    }
}

void ClipInto(std::int16_t* out, const std::int32_t* accumulator, int samples) {
    for (int i = 0; i < samples; ++i) {
        // A sum of 40000 comes out as 32767.
        out[i] = std::int16_t(std::clamp<std::int32_t>(accumulator[i], -32768, 32767));
    }
}

} // namespace SdlMedia
