// Amplitude envelopes, evaluated in closed form at a time in seconds. Every
// segment starts and ends smoothly (raised cosine), so a note never begins
// or stops with a step: no clicks at note boundaries.
#pragma once

namespace Synth {

struct Adsr {
    double Attack = 0.01;  // seconds to full level
    double Decay = 0.1;    // time constant of the fall towards Sustain
    double Sustain = 0.7;  // level held while the gate is open
    double Release = 0.08; // seconds from the gate's end to silence

    // Level at time t of a note whose gate stays open for gate seconds.
    double At(double t, double gate) const;

    // Seconds after the note's start at which it is silent.
    double Length(double gate) const { return gate + Release; }
};

// Percussive envelope: smooth attack, exponential fall with time constant
// decay, and a short fade to exactly zero at length.
double Strike(double t, double attack, double decay, double length);

} // namespace Synth
