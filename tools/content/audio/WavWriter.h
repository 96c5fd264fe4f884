// RIFF WAVE writer: 16-bit PCM at kSampleRate, mono or stereo, rounded
// without dither so regenerated files stay byte-identical.
#pragma once

#include "Buffer.h"

#include <string>

namespace Synth {

// Samples beyond [-1, 1] are clipped and reported. False when the file
// cannot be written.
bool WriteWav(const std::string& path, const MonoBuffer& samples);
bool WriteWav(const std::string& path, const StereoBuffer& samples);

} // namespace Synth
