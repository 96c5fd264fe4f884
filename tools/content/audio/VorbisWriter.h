// Ogg Vorbis writer over libvorbisenc, variable bit rate. The stream's serial
// number is fixed so the same samples always give the same file, and the
// final page's granule position marks the exact length, so a decoder returns
// precisely the frames given: a looped piece wraps without a gap.
#pragma once

#include "Buffer.h"

#include <string>

namespace Synth {

// quality is libvorbis's -0.1 .. 1.0 scale; channels is 2, or 1 to write
// the left channel alone (for a mix folded to mono). False when encoding or
// writing fails.
bool WriteVorbis(const std::string& path, const StereoBuffer& samples, float quality,
                 const std::string& title, int channels = 2);

} // namespace Synth
