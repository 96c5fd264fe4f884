// Reads a music file back through the decoder the game's music player also
// uses (libvorbisfile) and measures what a listener would hear at the loop
// point: whether the wrap from the last frame to the first is as smooth as
// the music elsewhere.
#pragma once

#include "Buffer.h"

#include <optional>
#include <string>

namespace Synth {

// A mono file comes back with the same samples on both sides.
std::optional<StereoBuffer> DecodeVorbis(const std::string& path);

struct LoopReport {
    std::size_t Frames = 0;
    float Peak = 0.0f;
    double DcLeft = 0.0;
    double DcRight = 0.0;
    // Largest second difference across the wrap, and the 99.9th percentile
    // of the same measure over the whole piece: a click at the seam shows
    // as a seam value far above the percentile.
    float SeamCurvature = 0.0f;
    float TypicalCurvature = 0.0f;
    // Level just before and just after the wrap (RMS over 50 ms): a gap or a
    // jump in loudness shows here.
    float EndRms = 0.0f;
    float StartRms = 0.0f;
};

LoopReport MeasureLoop(const StereoBuffer& music);

// Prints the report; true when the seam is no rougher than the music.
bool PrintLoopReport(const std::string& name, const LoopReport& report);

} // namespace Synth
