/*
 * Lattice hashes an integer grid corner with a seed into a fixed pseudo-random value. ValueNoise
 * blends the four corners around a point with smoothstep weights, and FractalNoise sums octaves of
 * it.
 */
#include "Noise.h"

#include <cmath>

namespace Art {
namespace {

float Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x27D4EB2Fu;
    h ^= h >> 16;
    // The low 16 bits, 0..65535, map onto -1..1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float Smooth(float t) {
    // Smoothstep has zero slope at 0 and 1, so neighbouring cells join without creases.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float u = Smooth(x - fx);
    const float v = Smooth(y - fy);
    const float top =
        Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * u;
    const float bottom =
        Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * u;
    return top + (bottom - top) * v;
}

// The amplitudes 0.5, 0.25, and so on add up to less than 1, which keeps the sum within -1..1.
// Octave i uses seed + i so the layers differ. An octave count of zero or less returns 0.
float FractalNoise(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(i)) *
               amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum;
}

} // namespace Art
