// Shared constants and small helpers of the synthesis tools. Everything is
// rendered in 32-bit float at one fixed rate; samples are nominally in
// [-1, 1] and only the writers convert to integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament with A4 = 440 Hz; MIDI note 69 is A4.
inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline float DbToGain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

inline int SecondsToSamples(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

// xorshift64*: fast, and identical on every platform, so a fixed seed gives
// byte-identical files whenever the content is regenerated.
class Random {
public:
    explicit Random(std::uint64_t seed) : State(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t Next() {
        State ^= State >> 12;
        State ^= State << 25;
        State ^= State >> 27;
        return State * 0x2545F4914F6CDD1Dull;
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform in [-1, 1): white noise.
    float Bipolar() { return static_cast<float>(Unit() * 2.0 - 1.0); }

    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t State;
};

} // namespace Synth
