/*
 * Whole-buffer operations for the mixer: adding a rendered sound into a longer buffer at an
 * offset, with or without a constant-power pan, measuring peak and mean, scaling to a peak or a
 * loudness, raised-cosine edge fades, and folding what rings past a loop's end back onto its
 * start. MixInto is the one place where samples are added; MixPanned and the normalisers build on
 * it and on the shared scaling helper.
 */
#include "Buffer.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {

void MixInto(MonoBuffer& target, const MonoBuffer& source, std::size_t offset, float gain) {
    // An offset past the end adds nothing and also keeps target.size() - offset from wrapping
    // around.
    if (offset >= target.size()) {
        return;
    }
    const std::size_t count = std::min(source.size(), target.size() - offset);
    for (std::size_t i = 0; i < count; ++i) {
        target[offset + i] += source[i] * gain;
    }
}

void MixPanned(StereoBuffer& target, const MonoBuffer& source, std::size_t offset, float gain,
               float pan) {
    // Pan -1 gives angle 0 (all left), 0 gives a quarter pi, +1 a half pi (all right).
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    // The centre keeps unity gain on both sides so panning never changes how
    // loud a part is written in the score.
    const float norm = static_cast<float>(std::numbers::sqrt2);
    MixInto(target.Left, source, offset, gain * norm * static_cast<float>(std::cos(angle)));
    MixInto(target.Right, source, offset, gain * norm * static_cast<float>(std::sin(angle)));
}

float Peak(const MonoBuffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

float Peak(const StereoBuffer& buffer) {
    return std::max(Peak(buffer.Left), Peak(buffer.Right));
}

double Mean(const MonoBuffer& buffer) {
    // An empty buffer yields 0 instead of dividing by zero.
    if (buffer.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float s : buffer) {
        sum += s;
    }
    return sum / static_cast<double>(buffer.size());
}

namespace {

void Scale(MonoBuffer& buffer, float gain) {
    for (float& s : buffer) {
        s *= gain;
    }
}

} // namespace

void NormalisePeak(MonoBuffer& buffer, double peakDb) {
    const float peak = Peak(buffer);
    if (peak > 0.0f) {
        // The gain maps the present peak onto DbToGain(peakDb); a silent buffer is left alone,
        // avoiding a division by zero.
        Scale(buffer, DbToGain(peakDb) / peak);
    }
}

void NormalisePeak(StereoBuffer& buffer, double peakDb) {
    const float peak = Peak(buffer);
    // One gain from the louder channel scales both, so the stereo balance is kept.
    if (peak > 0.0f) {
        Scale(buffer.Left, DbToGain(peakDb) / peak);
        Scale(buffer.Right, DbToGain(peakDb) / peak);
    }
}

void NormaliseLoudness(StereoBuffer& buffer, double rmsDb, double peakCeilingDb) {
    double sum = 0.0;
    for (const MonoBuffer* channel : {&buffer.Left, &buffer.Right}) {
        for (float s : *channel) {
            sum += static_cast<double>(s) * s;
        }
    }
    const float peak = Peak(buffer);
    // Silence, including an empty buffer, returns here before rms could be divided by zero.
    if (peak <= 0.0f) {
        return;
    }
    // The mean square is taken over both channels, hence 2 times the frame count.
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(buffer.Frames())));
    // The smaller gain wins: if matching loudness needs a gain of 2 but the ceiling allows 1.1
    // over the present peak, 1.1 is used.
    const float gain =
        std::min(static_cast<float>(DbToGain(rmsDb) / rms), DbToGain(peakCeilingDb) / peak);
    Scale(buffer.Left, gain);
    Scale(buffer.Right, gain);
}

void FadeEdges(MonoBuffer& buffer, std::size_t fadeIn, std::size_t fadeOut) {
    const std::size_t n = buffer.size();
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (std::size_t i = 0; i < fadeIn; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeIn);
        // At i 0 the factor is 0 and it rises along a half cosine towards 1.
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // The last sample becomes exactly zero.
        const double x = static_cast<double>(i) / static_cast<double>(fadeOut);
        buffer[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
}

void FoldTail(StereoBuffer& buffer, std::size_t loopFrames) {
    // With no tail to fold the buffer is only padded with zeros, or emptied when loopFrames is 0,
    // which also keeps i % 0 from being computed.
    if (loopFrames == 0 || buffer.Frames() <= loopFrames) {
        buffer.Left.resize(loopFrames, 0.0f);
        buffer.Right.resize(loopFrames, 0.0f);
        return;
    }
    for (std::size_t i = loopFrames; i < buffer.Frames(); ++i) {
        // A tail longer than the loop wraps more than once.
        const std::size_t to = i % loopFrames;
        buffer.Left[to] += buffer.Left[i];
        buffer.Right[to] += buffer.Right[i];
    }
    // Cutting happens only after every tail frame has been added back.
    buffer.Left.resize(loopFrames);
    buffer.Right.resize(loopFrames);
}

} // namespace Synth
