/*
 * Table-lookup oscillators. A shared sine table is built once, and each HarmonicOscillator builds
 * its own one-period wavetable from harmonic amplitudes. Both are read with linear interpolation
 * at a phase in cycles, which Advance steps by hz / kSampleRate each sample and wraps into [0, 1).
 * Every table holds one extra entry equal to its first, so the interpolation at the last index
 * needs no wrap.
 */
#include "Oscillators.h"

#include "Dsp.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Synth {

namespace {

constexpr std::size_t kSineSize = 4096;
constexpr std::size_t kWaveSize = 2048;

// Built on the first call as a function-local static, then shared. Entry kSineSize is sin(2π),
// which repeats entry 0 and serves as the guard point for Lookup.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (std::size_t i = 0; i <= kSineSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSineSize));
        }
        return t;
    }();
    return table;
}

// Expects phase in [0, 1), so index is at most size - 1 and index + 1 stays inside the size + 1
// table. For example, with size 4096 and phase 0.25 the position is 1024 and frac is 0.
float Lookup(const float* table, std::size_t size, double phase) {
    const double position = phase * static_cast<double>(size);
    const auto index = static_cast<std::size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(index));
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// Subtracting the floor also wraps a negative hz back into [0, 1).
double Advance(double phase, double hz) {
    phase += hz / kSampleRate;
    return phase - std::floor(phase);
}

} // namespace

float SineCycles(double cycles) {
    const double phase = cycles - std::floor(cycles);
    return Lookup(SineTable().data(), kSineSize, phase);
}

HarmonicOscillator::HarmonicOscillator(const std::vector<float>& amplitudes, double maxHz)
    : Table(kWaveSize + 1, 0.0f) {
    const double nyquist = 0.45 * kSampleRate;
    for (std::size_t h = 0; h < amplitudes.size(); ++h) {
        const double harmonic = static_cast<double>(h + 1);
        // Harmonic h is kept only while h * maxHz stays below 0.45 * kSampleRate. Harmonics with
        // zero amplitude are skipped, which saves a full pass over the table.
        if (harmonic * maxHz >= nyquist || amplitudes[h] == 0.0f) {
            continue;
        }
        for (std::size_t i = 0; i <= kWaveSize; ++i) {
            // Sample i of harmonic h is taken at h * i / kWaveSize cycles, so the entry at i =
            // kWaveSize lands on a whole cycle and equals entry 0. The summed table is not
            // rescaled, so its peak can exceed 1.
            Table[i] += amplitudes[h] * SineCycles(harmonic * static_cast<double>(i) / kWaveSize);
        }
    }
}

float HarmonicOscillator::Next(double hz) {
    // The value is read before advancing, so the first sample sits at the starting phase.
    const float out = Lookup(Table.data(), kWaveSize, Phase);
    Phase = Advance(Phase, hz);
    return out;
}

float SineOscillator::Next(double hz) {
    const float out = SineCycles(Phase);
    Phase = Advance(Phase, hz);
    return out;
}

} // namespace Synth
