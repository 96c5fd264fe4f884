/*
 * Evaluates both envelopes from time alone, with no state kept between calls: RaisedCosine shapes
 * every smooth segment, Held gives a held note's attack and decay, and Adsr::At and Strike add a
 * release or a tail fade.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {

namespace {

double RaisedCosine(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double Held(const Adsr& shape, double t) {
    if (t < shape.Attack) {
        return RaisedCosine(t / shape.Attack);
    }
    return shape.Sustain + (1.0 - shape.Sustain) * std::exp(-(t - shape.Attack) / shape.Decay);
}

} // namespace

double Adsr::At(double t, double gate) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < gate) {
        return Held(*this, t);
    }
    // The release starts from the level the note had when the gate closed, so it never jumps;
    // halfway through Release the level is half of that.
    return Held(*this, gate) * (1.0 - RaisedCosine((t - gate) / Release));
}

double Strike(double t, double attack, double decay, double length) {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    const double rise = attack > 0.0 ? RaisedCosine(t / attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - attack) / decay);
    const double fadeTime = std::min(0.02, length * 0.25);
    const double tailFade = 1.0 - RaisedCosine((t - (length - fadeTime)) / fadeTime);
    return rise * fall * tailFade;
}

} // namespace Synth
