#pragma once

// A piece of music read in pieces as the mixer needs them, on the audio
// thread with the device locked. Samples are signed 16-bit at
// AudioMixer::RATE with Channels() (1 or 2) interleaved.

#include "sdl/audio/AudioApi.h"

#include <cstdint>

namespace SdlMedia {

class TINMARCH_AUDIO_API MusicSource {
public:
    virtual ~MusicSource();

    virtual int Channels() const = 0;
    // Up to `frames` frames into out; fewer only at the end of the piece (0
    // after it, and on a read error).
    virtual int Read(std::int16_t* out, int frames) = 0;
    // Back to the start; false when the source cannot go back.
    virtual bool Rewind() = 0;
};

} // namespace SdlMedia
