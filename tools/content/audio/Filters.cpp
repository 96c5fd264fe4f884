/*
 * Implements the filters declared alongside; the state-variable filter recomputes its coefficients
 * only when Set gets new values, and each Process call advances its two integrator states.
 */
#include "Filters.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {

void StateVariableFilter::Set(double cutoffHz, double q) {
    cutoffHz = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    // Skips recomputing when nothing changed, so calling Set every sample with a steady cutoff
    // costs little; the -1 defaults make the first call go through.
    if (cutoffHz == CutoffHz && q == Q) {
        return;
    }
    CutoffHz = cutoffHz;
    Q = q;
    const double g = std::tan(std::numbers::pi * cutoffHz / kSampleRate);
    K = 1.0 / q;
    A1 = 1.0 / (1.0 + g * (g + K));
    A2 = g * A1;
    A3 = g * A2;
}

StateVariableFilter::Outputs StateVariableFilter::Process(float input) {
    const double v3 = input - Ic2;
    const double v1 = A1 * Ic1 + A2 * v3;
    const double v2 = Ic2 + A2 * Ic1 + A3 * v3;
    Ic1 = 2.0 * v1 - Ic1;
    Ic2 = 2.0 * v2 - Ic2;
    return {static_cast<float>(v2), static_cast<float>(v1),
            static_cast<float>(input - K * v1 - v2)};
}

void OnePole::Set(double cutoffHz) {
    Coefficient = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
}

float OnePole::LowPass(float input) {
    State += Coefficient * (input - State);
    return static_cast<float>(State);
}

} // namespace Synth
