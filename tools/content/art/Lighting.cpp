/*
 * Applies lighting to an image whose figure is already painted. Bevel rasterises the shape, finds
 * for each covered pixel the exact distance and direction to the nearest path edge, turns these
 * into a quarter-round surface normal and scales the colour by how that normal faces a fixed low
 * light. Outline spreads the picture's alpha into a round band and composites it behind the
 * figure. ShadeAcross darkens along a line. Bevel and ShadeAcross change colour channels in place
 * and keep alpha, while Outline adds coverage behind.
 */
#include "Lighting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Art {
namespace {

struct Nearest {
    float distance;
    Point inward; // unit vector from the nearest edge point towards the pixel
};

// Tests every segment of every contour, including the closing one from the last point back to the
// first. It projects p onto each segment and clamps the projection to the segment's ends. A
// zero-length segment is measured to its start point. When p lies exactly on an edge, the inward
// direction stays zero. The work per pixel grows with the total number of segments.
Nearest NearestEdge(const Path& shape, Point p) {
    Nearest best{std::numeric_limits<float>::max(), {0, 0}};
    for (const Path::Contour& c : shape.Contours()) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i];
            const Point b = c[(i + 1) % c.size()];
            const Point ab = b - a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const Point q = a + ab * t;
            const float d = Length(p - q);
            if (d < best.distance) {
                best.distance = d;
                best.inward = d > 0.0f ? (p - q) * (1.0f / d) : Point{0, 0};
            }
        }
    }
    return best;
}

} // namespace

void Bevel(Image& img, const Path& shape, const BevelStyle& style) {
    const Mask inside = Rasterise(shape, img.Width(), img.Height());
    // style.light is normalised here, so it must not have zero length.
    const float ll = Length(style.light);
    // A low light from the upper left: rims facing it catch the light, the far
    // rims fall into shade, flat faces keep their colour.
    const float lx = style.light.x / ll * 0.8f;
    const float ly = style.light.y / ll * 0.8f;
    // The light is (0.8 l, 0.6) with l a unit vector, so its length is 1, and a flat normal (0, 0,
    // 1) scores exactly lz.
    const float lz = 0.6f;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            if (inside.At(x, y) <= 0.0f) {
                continue;
            }
            const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const Nearest n = NearestEdge(shape, p);
            // t is 0 at the rim, reaches 1 at style.width pixels in, and stays 1 beyond that.
            const float t = std::clamp(n.distance / style.width, 0.0f, 1.0f);
            // A quarter-round profile: steep at the rim, flat at the top.
            const float slope =
                (1.0f - t) / std::sqrt(std::max(1e-3f, 1.0f - (1.0f - t) * (1.0f - t)));
            // At t = 0.5 the quarter-circle slope is 0.5 / sqrt(0.75), about 0.58. Towards the rim
            // it grows without bound: the 1e-3 floor prevents division by zero, and the cap of 1.6
            // limits how dark or bright the rim gets.
            const float s = std::min(slope, 1.6f);
            // Surface normal of a height rising along the inward direction.
            float nx = -n.inward.x * s;
            float ny = -n.inward.y * s;
            float nz = 1.0f;
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            const float lit = (nx * lx + ny * ly + nz * lz) / lz; // 1 on a flat face
            // strength blends from the unlit colour (factor 1) towards the full lighting. With
            // strength 0.5, a slope lit at 1.4 gives a factor of 1.2.
            float factor = 1.0f + (lit - 1.0f) * style.strength;
            // rim is 1 on the edge and falls to 0 at 1.5 pixels in, so edgeDarken draws only a
            // thin line.
            const float rim = std::clamp(1.0f - n.distance / 1.5f, 0.0f, 1.0f);
            factor *= 1.0f - rim * style.edgeDarken;
            // Only slopes lit more brightly than a flat face add shine, as a white amount that
            // does not depend on the colour.
            const float shine = std::max(0.0f, lit - 1.0f) * style.highlight;

            Pixel& px = img.Ref(x, y);
            const float cover = inside.At(x, y);
            // Partly covered edge pixels get a proportionally weaker effect. Each channel is
            // capped at alpha, so the premultiplied colour never goes past full brightness.
            const float k = 1.0f + (factor - 1.0f) * cover;
            px.r = std::min(px.a, px.r * k + shine * px.a * cover);
            px.g = std::min(px.a, px.g * k + shine * px.a * cover);
            px.b = std::min(px.a, px.b * k + shine * px.a * cover);
        }
    }
}

void Outline(Image& img, float radius, Rgba colour) {
    const int r = static_cast<int>(std::ceil(radius)) + 1;
    Image band(img.Width(), img.Height());
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            float a = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float reach = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    if (reach > 0.0f) {
                        a = std::max(a, img.At(x + dx, y + dy).a * reach);
                    }
                }
            }
            const float alpha = a * colour.a;
            band.Ref(x, y) = {colour.r * alpha, colour.g * alpha, colour.b * alpha, alpha};
        }
    }
    // The band also covers the figure itself, but since it is composited behind, it shows only
    // where the figure is transparent or partly covered.
    img.DrawBehind(band, 0, 0);
}

void ShadeAcross(Image& img, const Path& shape, Point from, Point to, float amount) {
    const Mask inside = Rasterise(shape, img.Width(), img.Height());
    const Point d = to - from;
    // The floor keeps a zero-length line from dividing by zero. In that case every t is 0 and
    // nothing darkens.
    const float len2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const float cover = inside.At(x, y);
            if (cover <= 0.0f) {
                continue;
            }
            const Point p{static_cast<float>(x) + 0.5f - from.x,
                          static_cast<float>(y) + 0.5f - from.y};
            const float t = std::clamp((p.x * d.x + p.y * d.y) / len2, 0.0f, 1.0f);
            const float k = 1.0f - amount * t * t * cover;
            Pixel& px = img.Ref(x, y);
            px.r *= k;
            px.g *= k;
            px.b *= k;
        }
    }
}

} // namespace Art
