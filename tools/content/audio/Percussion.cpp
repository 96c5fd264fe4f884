/*
 * Renders each struck instrument into a mono buffer of fixed length, sample by sample, by summing
 * sine oscillators and filtered noise, each shaped by a Strike envelope. The Random passed in sets
 * the oscillators' starting phases and supplies all the noise, so two strokes with equal notes
 * still differ. Velocity scales levels, and in the snare it also sets the filter cutoffs and the
 * decays.
 */
#include "Percussion.h"

#include "Envelope.h"
#include "Filters.h"
#include "Oscillators.h"

#include <array>
#include <cmath>

namespace Synth {

namespace {

// The length in samples is truncated to a whole frame.
MonoBuffer Silence(double seconds) {
    return MonoBuffer(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f);
}

double Time(std::size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

} // namespace

MonoBuffer Glockenspiel::Render(const PlayedNote& note, Random& random) const {
    struct Partial {
        double Ratio;
        double Level;
        double Decay;
    };
    // The partial ratios are inharmonic, and each partial has its own level and decay; the higher
    // partials die away faster.
    constexpr std::array<Partial, 4> partials = {
        {{1.0, 1.0, 0.9}, {2.76, 0.32, 0.35}, {5.40, 0.12, 0.16}, {8.93, 0.05, 0.08}}};
    const double hz = MidiToHz(note.Pitch);
    const double length = 2.2;
    MonoBuffer out = Silence(length);
    for (const Partial& p : partials) {
        const double f = hz * p.Ratio;
        // A partial whose frequency is above 0.45 * kSampleRate is dropped rather than rendered.
        if (f > 0.45 * kSampleRate) {
            continue;
        }
        // Each partial starts at a random phase, so repeated strokes do not sound identical.
        SineOscillator osc(random.Unit());
        // Harder strokes bring out the upper partials.
        const double level = p.Level * (p.Ratio > 1.0 ? 0.5 + note.Velocity : 1.0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = Time(i);
            out[i] += static_cast<float>(osc.Next(f) * level * Strike(t, 0.0015, p.Decay, length));
        }
    }
    StateVariableFilter tick;
    // A band-passed noise burst of about 30 ms adds the hammer's tick.
    tick.Set(6000.0, 1.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        out[i] += static_cast<float>(tick.BandPass(random.Bipolar()) * 0.25 *
                                     Strike(t, 0.0005, 0.004, 0.03));
        // This scales both the partials and the tick. At velocity 0 the stroke still keeps 0.3 of
        // its level; at velocity 1 it keeps all of it.
        out[i] *= 0.3f + 0.7f * note.Velocity;
    }
    return out;
}

MonoBuffer SnareDrum::Render(const PlayedNote& note, Random& random) const {
    const double v = note.Velocity;
    // For example, velocity 0.5 gives 0.32 s, and a full stroke rings for 0.42 s.
    const double length = 0.22 + 0.2 * v;
    MonoBuffer out = Silence(length);
    SineOscillator head(0.0);
    // The overtone starts a quarter cycle after the head.
    SineOscillator overtone(0.25);
    StateVariableFilter wires;
    // The wire cutoff runs from 2800 Hz at velocity 0 to 5300 Hz at velocity 1.
    wires.Set(2800.0 + 2500.0 * v, 0.6);
    StateVariableFilter wireBody;
    wireBody.Set(5200.0, 0.9);
    // Real wires thin out above ten kilohertz; unfiltered they would hiss.
    StateVariableFilter wireTop;
    wireTop.Set(7000.0 + 3000.0 * v, 0.7);
    OnePole stick;
    stick.Set(3000.0 + 5000.0 * v);
    // The wire hiss decays over 45 ms for the softest stroke and 135 ms for the hardest.
    const double wireDecay = 0.045 + 0.09 * v;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // Both head tones start 25% sharp and settle with a 10 ms time constant. At t = 0 the head
        // is at 237.5 Hz; it then falls towards 190 Hz.
        const double drop = 1.0 + 0.25 * std::exp(-t / 0.01);
        const double body = head.Next(190.0 * drop) * 0.55 * Strike(t, 0.0008, 0.05, length) +
                            overtone.Next(335.0 * drop) * 0.3 * Strike(t, 0.0008, 0.03, length);
        // One noise sample feeds the wire filters and the stick click alike.
        const float noise = random.Bipolar();
        const double hiss =
            wireTop.LowPass(wires.HighPass(noise) * 0.6f + wireBody.BandPass(noise) * 0.7f) *
            Strike(t, 0.001, wireDecay, length);
        const double click = stick.LowPass(noise) * Strike(t, 0.0003, 0.004, 0.03);
        // The body is scaled by velocity twice, through (0.5 + 0.5v) and then v. At v = 0.5 it
        // keeps 0.375 of its level, while the hiss and click keep 0.5.
        out[i] = static_cast<float>((body * (0.5 + 0.5 * v) + hiss + click * 0.6) * v);
    }
    return out;
}

MonoBuffer BassDrum::Render(const PlayedNote& note, Random& random) const {
    const double length = 0.9;
    MonoBuffer out = Silence(length);
    SineOscillator body(0.0);
    StateVariableFilter beater;
    beater.Set(900.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The pitch sweeps from 107 Hz at the stroke down towards 52 Hz, with a 35 ms time
        // constant.
        const double hz = 52.0 + 55.0 * std::exp(-t / 0.035);
        const double sample =
            body.Next(hz) * Strike(t, 0.002, 0.32, length) +
            beater.LowPass(random.Bipolar()) * 0.5 * Strike(t, 0.0005, 0.012, 0.06);
        out[i] = static_cast<float>(sample * note.Velocity);
    }
    return out;
}

MonoBuffer Cymbals::Render(const PlayedNote& note, Random& random) const {
    constexpr std::array<double, 6> tones = {287.0, 431.5, 522.3, 608.9, 752.1, 1011.7};
    const double length = 2.6;
    MonoBuffer out = Silence(length);
    std::array<double, tones.size()> phases{};
    for (double& phase : phases) {
        // Each square tone starts at a random phase.
        phase = random.Unit();
    }
    StateVariableFilter high;
    high.Set(5500.0, 0.7);
    StateVariableFilter sizzle;
    sizzle.Set(9000.0, 0.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        double metal = 0.0;
        for (std::size_t k = 0; k < tones.size(); ++k) {
            // Each tone is scaled by 2.1 and advanced in its own accumulator. The sign of phase -
            // 0.5 gives a square wave, so metal ranges over -6..+6 and contributes up to ±0.72
            // after the 0.12 scale.
            phases[k] += tones[k] * 2.1 / kSampleRate;
            phases[k] -= std::floor(phases[k]);
            metal += phases[k] < 0.5 ? 1.0 : -1.0;
        }
        const double mix = metal * 0.12 + random.Bipolar() * 0.7;
        const double sample =
            high.HighPass(static_cast<float>(mix)) * Strike(t, 0.001, 0.7, length) +
            sizzle.HighPass(random.Bipolar()) * 0.3 * Strike(t, 0.001, 0.12, length);
        out[i] = static_cast<float>(sample * note.Velocity);
    }
    return out;
}

} // namespace Synth
