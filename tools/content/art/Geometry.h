// Points and affine transforms of the drawing plane. Coordinates are image
// pixels with y downwards; pixel (x, y) covers x..x+1 by y..y+1, so its centre
// is (x + 0.5, y + 0.5).
#pragma once

#include <cmath>

namespace Art {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, float s) {
    return {a.x * s, a.y * s};
}
inline Point Lerp(Point a, Point b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline float Length(Point a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

constexpr float Pi = 3.14159265358979f;

inline float Radians(float degrees) {
    return degrees * Pi / 180.0f;
}

// x' = a x + c y + e, y' = b x + d y + f. Compose with Then: first this, then next.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

    Affine Then(const Affine& n) const {
        return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
    }

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    // Rotation by degrees, clockwise on screen (y points down), about the pivot.
    static Affine Rotate(float degrees, Point pivot = {}) {
        const float r = Radians(degrees);
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return Translate(-pivot.x, -pivot.y)
            .Then({cs, sn, -sn, cs, 0, 0})
            .Then(Translate(pivot.x, pivot.y));
    }

    // Mirror about the vertical line x = axis.
    static Affine MirrorX(float axis) { return {-1, 0, 0, 1, 2 * axis, 0}; }
};

} // namespace Art
