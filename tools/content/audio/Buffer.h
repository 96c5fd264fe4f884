// Sample buffers and the whole-buffer operations of the mixer: placing a
// rendered note at an offset, measuring, normalising and folding a rendered
// tail back onto the start of a loop.
#pragma once

#include <cstddef>
#include <vector>

namespace Synth {

using MonoBuffer = std::vector<float>;

struct StereoBuffer {
    MonoBuffer Left;
    MonoBuffer Right;

    explicit StereoBuffer(std::size_t frames = 0) : Left(frames, 0.0f), Right(frames, 0.0f) {}
    std::size_t Frames() const { return Left.size(); }
};

// Adds source into target starting at offset; samples past the target's end
// are dropped, so callers size the target to hold every tail they care about.
void MixInto(MonoBuffer& target, const MonoBuffer& source, std::size_t offset, float gain);

// Constant-power pan: -1 is hard left, 0 the centre, +1 hard right.
void MixPanned(StereoBuffer& target, const MonoBuffer& source, std::size_t offset, float gain,
               float pan);

float Peak(const MonoBuffer& buffer);
float Peak(const StereoBuffer& buffer);
double Mean(const MonoBuffer& buffer);

// Scales so the absolute peak lands at peakDb dBFS; silence stays silence.
void NormalisePeak(MonoBuffer& buffer, double peakDb);
void NormalisePeak(StereoBuffer& buffer, double peakDb);

// Scales to an RMS level of rmsDb dBFS over both channels, unless that
// would lift the peak above peakCeilingDb: then the peak decides. Music is
// matched by loudness, not by its loudest drum stroke.
void NormaliseLoudness(StereoBuffer& buffer, double rmsDb, double peakCeilingDb);

// Raised-cosine fades at both ends, in samples; they guarantee that a short
// effect starts and ends at zero whatever its generators did.
void FadeEdges(MonoBuffer& buffer, std::size_t fadeIn, std::size_t fadeOut);

// Everything from loopFrames on is added onto the start and the buffer is cut
// to loopFrames: what rang on past the loop end is then heard after the wrap,
// exactly as it would in an endless performance.
void FoldTail(StereoBuffer& buffer, std::size_t loopFrames);

} // namespace Synth
