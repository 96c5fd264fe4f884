// Oscillators. A HarmonicOscillator plays one period built from a list of
// harmonic amplitudes; only the harmonics below the Nyquist limit of the
// note's highest pitch are included, so no note aliases.
#pragma once

#include <vector>

namespace Synth {

// Sine of a phase given in cycles (any real; only the fraction matters),
// read from a shared table with linear interpolation.
float SineCycles(double cycles);

class HarmonicOscillator {
public:
    // amplitudes[0] is the fundamental. maxHz is the highest frequency the
    // caller will ask for (vibrato and glides included).
    HarmonicOscillator(const std::vector<float>& amplitudes, double maxHz);

    // One sample at frequency hz; the phase runs on continuously, so the
    // frequency may change every sample without clicks.
    float Next(double hz);

    void SetPhase(double cycles) { Phase = cycles - static_cast<long>(cycles); }

private:
    std::vector<float> Table;
    double Phase = 0.0;
};

// A sine whose phase runs on across frequency changes (pitch sweeps, LFOs).
class SineOscillator {
public:
    explicit SineOscillator(double startCycles = 0.0) : Phase(startCycles) {}
    float Next(double hz);

private:
    double Phase;
};

} // namespace Synth
