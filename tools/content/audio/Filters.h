// Filters: a state-variable filter (Zavalishin's topology-preserving form,
// stable while its cutoff is swept every sample) and one-pole sections.
#pragma once

namespace Synth {

class StateVariableFilter {
public:
    struct Outputs {
        float Low;
        float Band;
        float High;
    };

    // q is the resonance: 0.707 is flat, higher rings at the cutoff.
    void Set(double cutoffHz, double q);
    Outputs Process(float input);

    float LowPass(float input) { return Process(input).Low; }
    float BandPass(float input) { return Process(input).Band; }
    float HighPass(float input) { return Process(input).High; }

private:
    double CutoffHz = -1.0;
    double Q = -1.0;
    double K = 1.0;
    double A1 = 0.0;
    double A2 = 0.0;
    double A3 = 0.0;
    double Ic1 = 0.0;
    double Ic2 = 0.0;
};

class OnePole {
public:
    void Set(double cutoffHz);
    float LowPass(float input);
    float HighPass(float input) { return input - LowPass(input); }

private:
    double Coefficient = 1.0;
    double State = 0.0;
};

} // namespace Synth
