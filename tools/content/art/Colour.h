// Straight (not premultiplied) colours in floating point, 0..1 per channel.
// The drawings mix and shade colours in this form; images store premultiplied
// values (Image.h) so that compositing and filtering stay exact.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Art {

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// 0xRRGGBB with an optional alpha, the way colours are written in the drawings.
constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

constexpr Rgba Grey(float level, float alpha = 1.0f) {
    return {level, level, level, alpha};
}

inline Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Scales the colour channels (not alpha): below 1 shades, above 1 lights.
inline Rgba Shade(const Rgba& c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

// Moves the colour towards white by t, keeping alpha.
inline Rgba Lighten(const Rgba& c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}

inline Rgba WithAlpha(const Rgba& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

} // namespace Art
