// Deterministic value noise for wood grain and paint wear: the same inputs give
// the same picture on every run and every machine.
#pragma once

#include <cstdint>

namespace Art {

// Smooth noise in -1..1 with features about one unit apart.
float ValueNoise(float x, float y, std::uint32_t seed);

// Several octaves of ValueNoise, each twice as fine and half as strong.
float FractalNoise(float x, float y, std::uint32_t seed, int octaves);

} // namespace Art
