/*
 * Renders single notes for four wind instruments into mono buffers. Each Render builds a harmonic
 * series, an ADSR envelope and one or more filters. It then steps frame by frame through the
 * envelope's whole length, release included, reading the envelope and any moving pitch or cutoff
 * at that frame's time. Random supplies the oscillator's start phase, a vibrato phase for Flute
 * and Trumpet, and for Flute one noise value per frame, so output depends on the generator's
 * state. Velocity sets both loudness and brightness.
 */
#include "Winds.h"

#include "Envelope.h"
#include "Filters.h"
#include "Oscillators.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Synth {

namespace {

// At least one frame, so a zero or negative length still yields a non-empty buffer.
std::size_t FramesFor(double seconds) {
    return static_cast<std::size_t>(std::max(1, SecondsToSamples(seconds)));
}

double Time(std::size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

// Vibrato that sets in after a note has settled, as a player's does.
double VibratoCents(double t, double delay, double depthCents, double rateHz, double phase) {
    // Depth ramps in linearly over 0.25 s from delay: with delay 0.18 there is no vibrato before
    // 0.18 s, half depth at 0.305 s and full depth from 0.43 s.
    const double onset = std::clamp((t - delay) / 0.25, 0.0, 1.0);
    return onset * depthCents * SineCycles(rateHz * t + phase);
}

// 1200 cents to the octave: 100 cents gives about 1.0595 and -35 cents about 0.980.
double CentsToRatio(double cents) {
    return std::pow(2.0, cents / 1200.0);
}

} // namespace

MonoBuffer Flute::Render(const PlayedNote& note, Random& random) const {
    const bool fife = Type == Kind::Fife;
    const double hz = MidiToHz(note.Pitch);
    const std::vector<float> harmonics =
        fife ? std::vector<float>{1.0f, 0.30f, 0.22f, 0.09f, 0.06f, 0.03f, 0.015f}
             : std::vector<float>{1.0f, 0.16f, 0.06f, 0.025f};
    Adsr shape;
    shape.Attack = fife ? 0.022 : 0.045;
    shape.Decay = 0.25;
    shape.Sustain = fife ? 0.82 : 0.88;
    shape.Release = fife ? 0.06 : 0.09;

    HarmonicOscillator tone(harmonics, hz * 1.03);
    tone.SetPhase(random.Unit());
    StateVariableFilter breath;
    breath.Set(std::min(hz * 2.0, 9000.0), 1.6);
    StateVariableFilter chiff;
    chiff.Set(std::min(hz * 3.0, 12000.0), 1.2);
    OnePole brightness;
    // The fife's cutoff runs from 6 to 12 times the note frequency as velocity goes from 0 to 1;
    // the concert flute's runs from 4 to 7 times.
    brightness.Set(hz * (fife ? 6.0 + 6.0 * note.Velocity : 4.0 + 3.0 * note.Velocity));

    const double vibratoPhase = random.Unit();
    const double breathLevel = fife ? 0.045 : 0.075;
    const std::size_t frames = FramesFor(shape.Length(note.Gate));
    MonoBuffer out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = Time(i);
        const double env = shape.At(t, note.Gate);
        const double pitch =
            hz * CentsToRatio(VibratoCents(t, 0.18, fife ? 9.0 : 12.0, 5.3, vibratoPhase));
        // One noise value feeds both band-passes, so breath and chiff share the same noise.
        const float noise = random.Bipolar();
        // Chiff decays with an 18 ms time constant, and the min term below ramps it in over the
        // first 3 ms.
        const double attackNoise = std::exp(-t / 0.018) * (fife ? 0.35 : 0.25);
        const float body = brightness.LowPass(tone.Next(pitch));
        const double sample = body * env + breath.BandPass(noise) * breathLevel * env +
                              chiff.BandPass(noise) * attackNoise * std::min(1.0, t / 0.003);
        // Loudness goes from 0.35 at velocity 0 to 1.0 at velocity 1.
        out[i] = static_cast<float>(sample * (0.35 + 0.65 * note.Velocity));
    }
    return out;
}

MonoBuffer Tuba::Render(const PlayedNote& note, Random& random) const {
    const double hz = MidiToHz(note.Pitch);
    std::vector<float> harmonics;
    // Harmonic h gets 1/h^1.1: the second about 0.47, the tenth about 0.079.
    for (int h = 1; h <= 16; ++h) {
        harmonics.push_back(static_cast<float>(1.0 / std::pow(h, 1.1)));
    }
    Adsr shape;
    shape.Attack = 0.028;
    shape.Decay = 0.18;
    shape.Sustain = 0.7;
    shape.Release = 0.09;

    HarmonicOscillator tone(harmonics, hz);
    tone.SetPhase(random.Unit());
    StateVariableFilter filter;
    const std::size_t frames = FramesFor(shape.Length(note.Gate));
    MonoBuffer out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = Time(i);
        const double env = shape.At(t, note.Gate);
        // The lip opens the tone at the attack and it settles darker.
        const double open = 1.0 + 2.5 * note.Velocity * std::exp(-t / 0.07);
        filter.Set(hz * (2.2 + 2.0 * note.Velocity) * open, 0.8);
        out[i] =
            static_cast<float>(filter.LowPass(tone.Next(hz)) * env * (0.4 + 0.6 * note.Velocity));
    }
    return out;
}

MonoBuffer Horn::Render(const PlayedNote& note, Random& random) const {
    const double hz = MidiToHz(note.Pitch);
    std::vector<float> harmonics;
    for (int h = 1; h <= 10; ++h) {
        harmonics.push_back(static_cast<float>(1.0 / h));
    }
    Adsr shape;
    shape.Attack = 0.02;
    shape.Decay = 0.08;
    shape.Sustain = 0.55;
    shape.Release = 0.07;

    HarmonicOscillator tone(harmonics, hz);
    tone.SetPhase(random.Unit());
    StateVariableFilter filter;
    // Unlike the tuba and trumpet, the horn's cutoff is fixed for the whole note and capped at 4
    // kHz.
    filter.Set(std::min(hz * 2.5 + 500.0 * note.Velocity, 4000.0), 0.7);
    const std::size_t frames = FramesFor(shape.Length(note.Gate));
    MonoBuffer out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = Time(i);
        out[i] = static_cast<float>(filter.LowPass(tone.Next(hz)) * shape.At(t, note.Gate) *
                                    (0.4 + 0.6 * note.Velocity));
    }
    return out;
}

MonoBuffer Trumpet::Render(const PlayedNote& note, Random& random) const {
    const double hz = MidiToHz(note.Pitch);
    std::vector<float> harmonics;
    for (int h = 1; h <= 20; ++h) {
        harmonics.push_back(static_cast<float>(1.0 / std::pow(h, 0.9)));
    }
    Adsr shape;
    shape.Attack = 0.018;
    shape.Decay = 0.15;
    shape.Sustain = 0.75;
    shape.Release = 0.08;

    HarmonicOscillator tone(harmonics, hz * 1.02);
    tone.SetPhase(random.Unit());
    StateVariableFilter filter;
    const double vibratoPhase = random.Unit();
    const std::size_t frames = FramesFor(shape.Length(note.Gate));
    MonoBuffer out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = Time(i);
        // Each note starts 35 cents flat and rises with a 25 ms time constant; vibrato joins from
        // 0.3 s.
        const double scoop = -35.0 * std::exp(-t / 0.025);
        const double pitch =
            hz * CentsToRatio(scoop + VibratoCents(t, 0.3, 8.0, 5.6, vibratoPhase));
        // The cutoff multiple rises linearly over the first 50 ms from 1.5 to 4.5 at velocity 0,
        // or to 8.5 at velocity 1, and is capped at 9 kHz.
        const double open = 1.5 + (3.0 + 4.0 * note.Velocity) * std::min(1.0, t / 0.05);
        filter.Set(std::min(hz * open, 9000.0), 0.9);
        out[i] = static_cast<float>(filter.LowPass(tone.Next(pitch)) * shape.At(t, note.Gate) *
                                    (0.4 + 0.6 * note.Velocity));
    }
    return out;
}

} // namespace Synth
