/*
 * Paints the three 640 x 480 screen backdrops and returns them as Artwork sections on the
 * "backgrounds" sheet. Each picture starts with a vertical sky gradient and then layers glows,
 * clouds, hills, the castle with its mound, trees and soldiers from back to front, so later calls
 * cover earlier ones. Trees and soldiers call RidgeAt with the same wave parameters as the hill
 * they stand on, which puts their feet on that hill's drawn ridge. Scatter makes every
 * random-looking placement depend only on its seed, so each run paints the same pictures.
 */
#include "Backgrounds.h"

#include "Figure.h"
#include "Lighting.h"
#include "Noise.h"
#include "Soldiers.h"

#include <cmath>
#include <cstdint>

namespace Art {
namespace {

// Every helper spans this full size: hills run from x 0 to Width and close along the bottom row
// Height.
constexpr int Width = 640;
constexpr int Height = 480;

const Rgba Ink = Hex(0x140c12);
const Rgba Cream = Hex(0xf3e8d0);
const Rgba Gold = Hex(0xe9b931);

// A tiny deterministic sequence for scattering things.
class Scatter {
public:
    // The + 1 makes seed 0 start at state 1. A zero state would stay zero under the xor-shifts and
    // return lo forever.
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next(float lo, float hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits divided by 2^24 - 1 give 0..1 with both ends reachable. Example:
        // Next(10, 630) with low bits 0x800000 gives 10 + 620 * 0.50000003, which is about 320.
        return lo + (hi - lo) * static_cast<float>(state_ & 0xFFFFFF) / 16777215.0f;
    }

private:
    std::uint32_t state_;
};

void Sky(Image& img, Rgba top, Rgba horizon, float horizonY) {
    Path all;
    all.AddRect(0, 0, Width, Height);
    img.Fill(all, Linear({0, 0}, {0, horizonY}, top, horizon));
}

void Glow(Image& img, Point centre, float radius, Rgba colour) {
    Path disc;
    disc.AddCircle(centre, radius);
    // Stops: full colour at the centre, 80% of its alpha at a quarter of the radius and
    // transparent at the rim, so the disc has no visible edge.
    img.Fill(disc, Radial(centre, radius, radius,
                          {{0.0f, colour},
                           {0.25f, WithAlpha(colour, colour.a * 0.8f)},
                           {1.0f, WithAlpha(colour, 0.0f)}}));
}

// A puffy cloud: overlapping round puffs, lit on top, shaded underneath.
void Cloud(Image& img, Point centre, float size, float alpha, std::uint32_t seed) {
    // Each cloud's seed gives its puffs fixed size jitter of 0.85 to 1.15.
    Scatter s(seed);
    Path puffs;
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        // For i = 0..4, u is -0.4, -0.2, 0, 0.2, 0.4. The radius factor 0.32 + 0.18 * (1 - 2|u|)
        // is 0.5 in the middle and 0.356 at the ends, so the middle puff is the largest. The x
        // offset of u * 1.6 * size puts the outer puffs 0.64 * size from the centre.
        const float u = (static_cast<float>(i) - (count - 1) * 0.5f) / count;
        const float r =
            size * (0.32f + 0.18f * (1.0f - std::fabs(u) * 2.0f)) * s.Next(0.85f, 1.15f);
        puffs.AddCircle({centre.x + u * size * 1.6f, centre.y - r * 0.45f}, r);
    }
    // A flat rounded bar along the bottom joins the puffs into one cloud base.
    puffs.AddRoundRect(centre.x - size * 0.95f, centre.y - size * 0.2f, size * 1.9f, size * 0.32f,
                       size * 0.16f);
    // The layer has the full image size, so drawing it at 0, 0 lines it up with img.
    Image layer(img.Width(), img.Height());
    layer.Fill(puffs, Linear({0, centre.y - size * 0.7f}, {0, centre.y + size * 0.15f},
                             Stops{{0.0f, Grey(1.0f, alpha)},
                                   {0.6f, Rgba{0.96f, 0.96f, 1.0f, alpha}},
                                   {1.0f, Rgba{0.78f, 0.8f, 0.9f, alpha}}}));
    img.Draw(layer, 0, 0);
}

// Rolling hills from x = 0 to the right edge, their ridge at baseY give or take amplitude.
Path HillShape(float baseY, float amplitude, float frequency, float phase) {
    Path hill;
    hill.MoveTo({0, Height});
    // Samples every 4 pixels from 0 to 640 inclusive, 161 points. The two sines have weights 0.6
    // and 0.4, so the ridge stays within baseY ± amplitude.
    for (int x = 0; x <= Width; x += 4) {
        const float fx = static_cast<float>(x);
        const float y = baseY - amplitude * (0.6f * std::sin(fx * frequency + phase) +
                                             0.4f * std::sin(fx * frequency * 2.3f + phase * 1.7f));
        hill.LineTo({fx, y});
    }
    hill.LineTo({Width, Height}).Close();
    return hill;
}

// The same formula as HillShape, evaluated at any x. Trees and Parade use it to find the ground at
// positions between the 4-pixel samples.
float RidgeAt(float x, float baseY, float amplitude, float frequency, float phase) {
    return baseY - amplitude * (0.6f * std::sin(x * frequency + phase) +
                                0.4f * std::sin(x * frequency * 2.3f + phase * 1.7f));
}

void Hills(Image& img, float baseY, float amplitude, float frequency, float phase, Rgba colour) {
    const Path hill = HillShape(baseY, amplitude, frequency, phase);
    // The gradient starts at the highest point the ridge can reach and ends 120 pixels below
    // baseY, so each hill is lighter at the top.
    img.Fill(hill, Linear({0, baseY - amplitude}, {0, baseY + 120.0f}, Lighten(colour, 0.18f),
                          Shade(colour, 0.75f)));
    // The ridge line is stroked over the fill using the same samples as the outline. The darkened
    // colour keeps the hill's own alpha.
    std::vector<Point> ridge;
    for (int x = 0; x <= Width; x += 4) {
        const float fx = static_cast<float>(x);
        ridge.push_back({fx, RidgeAt(fx, baseY, amplitude, frequency, phase)});
    }
    img.Stroke(ridge, 2.0f, WithAlpha(Shade(colour, 0.55f), colour.a));
}

// The low hill a castle stands on, hiding the castle's foot.
void Mound(Image& img, Point top, float halfWidth, float height, Rgba colour) {
    Path mound;
    // The outline runs from the left foot up two quadratic curves to the peak at top and down to
    // the right foot, then drops to the bottom row.
    mound.MoveTo({top.x - halfWidth, top.y + height})
        .QuadTo({top.x - halfWidth * 0.55f, top.y}, {top.x, top.y})
        .QuadTo({top.x + halfWidth * 0.55f, top.y}, {top.x + halfWidth, top.y + height})
        .LineTo({top.x + halfWidth, Height})
        .LineTo({top.x - halfWidth, Height})
        .Close();
    img.Fill(mound,
             Linear({0, top.y}, {0, top.y + 60}, Lighten(colour, 0.15f), Shade(colour, 0.8f)));
    // Only the first contour is outlined, closed back to its start, so the stroke also runs along
    // the bottom edge of the picture.
    img.Stroke(Closed(mound.Contours().front()), 1.8f, Shade(colour, 0.55f));
}

// Toy trees: a painted ball on a turned stick, standing on the ridge of a hill.
void Trees(Image& img, float baseY, float amplitude, float frequency, float phase, Rgba leaf,
           float size, std::uint32_t seed, int count) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const float x = s.Next(10, Width - 10);
        // Trunks start 0.3 * size below the ridge, so their feet sink into the hill rather than
        // floating on it.
        const float ground = RidgeAt(x, baseY, amplitude, frequency, phase) + size * 0.3f;
        const float h = size * s.Next(0.9f, 1.3f);
        // The trunk is stroked before the crown so that the crown covers its top end.
        img.Stroke({{x, ground}, {x, ground - h}}, size * 0.22f, Hex(0x7a4a26));
        Path crown;
        crown.AddCircle({x, ground - h - size * 0.35f}, size * 0.55f);
        // Each crown gets its own shade jitter of 0.85 to 1.1 from the same Scatter, so
        // neighbouring trees differ in tone.
        PaintPart(img, crown, Shade(leaf, s.Next(0.85f, 1.1f)), x - size * 0.6f, x + size * 0.6f,
                  0.5f);
        Shine(img, crown, {x - size * 0.25f, ground - h - size * 0.6f},
              {x - size * 0.1f, ground - h - size * 0.7f}, size * 0.15f, 0.5f);
    }
}

void Pennant(Image& img, Point pole, float size, Rgba colour) {
    img.Stroke({pole, pole + Point{0, -size * 1.4f}}, std::max(1.0f, size * 0.12f), Ink);
    Path flag;
    const Point top = pole + Point{0, -size * 1.4f};
    // A triangle pointing right from the top of the pole: size long and half of size high.
    flag.AddPolygon({top, top + Point{size, size * 0.25f}, top + Point{0, size * 0.5f}});
    img.Fill(flag, colour);
}

// A tower: a cylinder of painted wood with a cone roof and a pennant.
void Tower(Image& img, float x, float ground, float width, float height, Rgba roof, float s) {
    Path body;
    body.AddRect(x - width * 0.5f, ground - height, width, height);
    img.Fill(body, Cream);
    // Two ShadeAcross passes both start just left of centre: one runs towards the right edge at
    // 0.4, the other towards the left edge at 0.15.
    ShadeAcross(img, body, {x - width * 0.1f, 0}, {x + width * 0.5f, 0}, 0.4f);
    ShadeAcross(img, body, {x - width * 0.1f, 0}, {x - width * 0.5f, 0}, 0.15f);
    for (const Path::Contour& c : body.Contours()) {
        img.Stroke(Closed(c), 1.2f * s, WithAlpha(Ink, 0.7f));
    }
    Path window;
    window.AddRoundRect(x - width * 0.12f, ground - height * 0.72f, width * 0.24f, height * 0.16f,
                        width * 0.12f);
    img.Fill(window, Hex(0x2a1c22));
    Path cone;
    // The cone's base extends 0.68 * width on each side, wider than the body's half-width of 0.5,
    // and sits 2 * s below the body's top so that no gap shows between them.
    const float top = ground - height - width * 1.3f;
    cone.MoveTo({x, top})
        .QuadTo({x - width * 0.3f, ground - height - width * 0.5f},
                {x - width * 0.68f, ground - height + 2 * s})
        .LineTo({x + width * 0.68f, ground - height + 2 * s})
        .QuadTo({x + width * 0.3f, ground - height - width * 0.5f}, {x, top})
        .Close();
    img.Fill(cone, roof);
    ShadeAcross(img, cone, {x - width * 0.1f, 0}, {x + width * 0.7f, 0}, 0.45f);
    for (const Path::Contour& c : cone.Contours()) {
        img.Stroke(Closed(c), 1.2f * s, WithAlpha(Ink, 0.7f));
    }
    Pennant(img, {x, top + 1}, width * 0.45f, roof);
}

// The toy castle of the kingdom: a crenellated keep between red and blue towers.
void Castle(Image& img, Point base, float s) {
    const Uniform red = RedUniform();
    const Uniform blue = BlueUniform();
    // The central tower is drawn first so the keep covers its lower part. It spans base.y - 130s
    // to base.y - 60s, and the merlons reach up to base.y - 80s.
    Tower(img, base.x, base.y - 60 * s, 40 * s, 70 * s, Gold, s);

    Path keep;
    keep.MoveTo({base.x - 60 * s, base.y}).LineTo({base.x - 60 * s, base.y - 70 * s});
    const int merlons = 8;
    // Eight steps of 15 * s cover the keep's 120 * s width. Each merlon fills 60% of its step, 9 *
    // s, and rises 10 * s above the wall top.
    const float step = 120 * s / merlons;
    for (int i = 0; i < merlons; ++i) {
        const float x0 = base.x - 60 * s + step * static_cast<float>(i);
        keep.LineTo({x0, base.y - 80 * s})
            .LineTo({x0 + step * 0.6f, base.y - 80 * s})
            .LineTo({x0 + step * 0.6f, base.y - 70 * s})
            .LineTo({x0 + step, base.y - 70 * s});
    }
    keep.LineTo({base.x + 60 * s, base.y}).Close();
    img.Fill(keep, Cream);
    ShadeAcross(img, keep, {base.x, 0}, {base.x + 60 * s, 0}, 0.3f);
    for (const Path::Contour& c : keep.Contours()) {
        img.Stroke(Closed(c), 1.3f * s, WithAlpha(Ink, 0.7f));
    }
    // Faint mortar lines every 12 * s, stopping one unit inside each side of the keep.
    for (float y = base.y - 58 * s; y < base.y; y += 12 * s) {
        img.Stroke({{base.x - 59 * s, y}, {base.x + 59 * s, y}}, 0.8f * s, Grey(0, 0.12f));
    }
    Path gate;
    // The arc from 180 to 360 around base.y - 26s with radius 16s tops the gate at base.y - 42s,
    // where the gate's gradient starts.
    gate.MoveTo({base.x - 16 * s, base.y})
        .LineTo({base.x - 16 * s, base.y - 26 * s})
        .ArcTo({base.x, base.y - 26 * s}, 16 * s, 16 * s, 180, 360)
        .LineTo({base.x + 16 * s, base.y})
        .Close();
    img.Fill(gate, Linear({0, base.y - 42 * s}, {0, base.y}, Hex(0x24161c), Hex(0x4a3028)));
    img.Stroke(Closed(gate.Contours().front()), 2.5f * s, Gold);
    for (float dx : {-38.0f, 38.0f}) {
        Path window;
        window.AddRoundRect(base.x + (dx - 5) * s, base.y - 52 * s, 10 * s, 16 * s, 5 * s);
        img.Fill(window, Hex(0x2a1c22));
    }

    // The side towers are drawn last, so they stand in front. Centred at ±70 * s with width 36 *
    // s, they span 52 * s to 88 * s and cover the keep's edges at ±60 * s.
    Tower(img, base.x - 70 * s, base.y, 36 * s, 110 * s, red.tunic, s);
    Tower(img, base.x + 70 * s, base.y, 36 * s, 110 * s, blue.tunic, s);
}

// A string of pennants sagging between two points.
void Bunting(Image& img, Point a, Point b, float sag, int count, float size) {
    const Rgba colours[] = {RedUniform().tunic, Cream, BlueUniform().tunic, Gold};
    auto at = [&](float t) {
        // The added term sag * 4t(1 - t) is zero at both ends and equals sag at t = 0.5, giving a
        // parabolic droop that is deepest in the middle.
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + sag * 4.0f * t * (1.0f - t)};
    };
    std::vector<Point> rope;
    for (int i = 0; i <= 40; ++i) {
        rope.push_back(at(static_cast<float>(i) / 40.0f));
    }
    img.Stroke(rope, 1.6f, Hex(0x4a3028));
    for (int i = 0; i < count; ++i) {
        // Each flag spans 0.15 to 0.85 of its own slot along the rope, which leaves gaps between
        // flags. Its tip hangs size below the midpoint of its top edge.
        const float t0 = (static_cast<float>(i) + 0.15f) / count;
        const float t1 = (static_cast<float>(i) + 0.85f) / count;
        const Point p0 = at(t0);
        const Point p1 = at(t1);
        const Point mid = Lerp(p0, p1, 0.5f) + Point{0, size};
        Path flag;
        flag.AddPolygon({p0, p1, mid});
        PaintPart(img, flag, colours[i % 4], p0.x, p1.x, 0.5f);
    }
}

void Firework(Image& img, Point centre, float radius, Rgba colour) {
    Glow(img, centre, radius * 0.7f, WithAlpha(colour, 0.35f));
    const int rays = 16;
    // Sixteen evenly spaced rays run from 0.25 to 0.85 of the radius, with a spark dot at the full
    // radius beyond each ray's end.
    for (int i = 0; i < rays; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / rays;
        const Point dir{std::cos(a), std::sin(a)};
        img.Stroke({centre + dir * (radius * 0.25f), centre + dir * (radius * 0.85f)}, 1.6f,
                   WithAlpha(colour, 0.8f));
        Path spark;
        spark.AddCircle(centre + dir * radius, 2.2f);
        img.Fill(spark, Lighten(colour, 0.5f));
    }
}

void Confetti(Image& img, std::uint32_t seed, int count) {
    Scatter s(seed);
    const Rgba colours[] = {RedUniform().plume, BlueUniform().plume, Gold, Cream, Hex(0x6fc45a)};
    for (int i = 0; i < count; ++i) {
        // Pieces are kept to the upper 80% of the height. The colour cycles through the five
        // entries by index, and the rotation turns each piece about its own centre.
        const Point c{s.Next(0, Width), s.Next(0, Height * 0.8f)};
        Path piece;
        piece.AddRect(c.x - 3, c.y - 1.5f, 6, 3);
        const Path turned = piece.Transformed(Affine::Rotate(s.Next(0, 180), c));
        img.Fill(turned, colours[i % 5]);
    }
}

// Soldiers at the game's size on the ridge of a hill: marching to the right, or
// standing guard facing the middle of the picture.
void Parade(Image& img, const std::vector<float>& xs, float baseY, float amplitude, float frequency,
            float phase, bool marching) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        Pose pose;
        if (marching) {
            // i % 4 gives phases 0, π/4, π/2 and 3π/4, so the leg swing runs 0, about 17, 24 and
            // about 17. Arms swing the opposite way from the legs.
            const float step = 2.0f * Pi * static_cast<float>(i % 4) / 8.0f;
            pose.legSwing = 24.0f * std::sin(step);
            pose.armSwing = -28.0f * std::sin(step);
        } else {
            pose.stance = 2.4f;
        }
        // Uniforms alternate by index: even positions red, odd positions blue.
        const Uniform uniform = i % 2 == 0 ? RedUniform() : BlueUniform();
        Image soldier = DrawSoldier(uniform, pose).HalfSize();
        if (!marching && xs[i] > Width * 0.5f) {
            soldier = soldier.MirroredX(); // the guards face the castle
        }
        // The feet sit 3 pixels below the ridge. The sprite is placed with its bottom edge on
        // ground and centred on xs[i].
        const float ground = RidgeAt(xs[i], baseY, amplitude, frequency, phase) + 3.0f;
        img.Draw(soldier, static_cast<int>(xs[i]) - soldier.Width() / 2,
                 static_cast<int>(ground) - soldier.Height());
    }
}

Image Title() {
    Image img(Width, Height);
    // Painter's order: sky, glow and sun, clouds, far hills, castle, mound, middle hills, trees,
    // near hills, then marching soldiers on the near ridge.
    Sky(img, Hex(0x34529c), Hex(0xf4d2a2), 340);
    Glow(img, {500, 140}, 110, Hex(0xfff1c8, 0.8f));
    Path sun;
    sun.AddCircle({500, 140}, 34);
    // The gradient centre sits 8 pixels up and left of the sun's centre, and its radius of 40
    // exceeds the sun's 34, so the darker stop falls outside the disc.
    img.Fill(sun, Radial({492, 132}, 40, 40, {{0.0f, Hex(0xfffbe8)}, {1.0f, Hex(0xffd877)}}));
    Cloud(img, {110, 90}, 70, 0.95f, 1);
    Cloud(img, {300, 60}, 50, 0.85f, 2);
    Cloud(img, {600, 230}, 60, 0.9f, 3);
    Cloud(img, {200, 210}, 40, 0.8f, 4);
    Hills(img, 345, 26, 0.011f, 0.8f, Hex(0x7c98b4));
    Castle(img, {320, 366}, 0.95f);
    Mound(img, {320, 372}, 190, 22, Hex(0x78a078));
    Hills(img, 400, 22, 0.014f, 2.1f, Hex(0x5f9e4c));
    Trees(img, 400, 22, 0.014f, 2.1f, Hex(0x3f8a3a), 18, 5, 9);
    Hills(img, 452, 16, 0.02f, 4.0f, Hex(0x4b8a3c));
    Parade(img, {40, 70, 100, 130, 160}, 452, 16, 0.02f, 4.0f, true);
    return img;
}

Image Done() {
    Image img(Width, Height);
    Sky(img, Hex(0x1a1f4a), Hex(0x8a5f8e), 360);
    Firework(img, {140, 120}, 46, RedUniform().plume);
    Firework(img, {500, 90}, 54, BlueUniform().plume);
    Firework(img, {570, 240}, 34, Gold);
    Hills(img, 350, 24, 0.012f, 1.4f, Hex(0x4a4f7a));
    Castle(img, {320, 372}, 0.95f);
    Mound(img, {320, 378}, 190, 22, Hex(0x466a5a));
    Hills(img, 410, 20, 0.016f, 0.3f, Hex(0x3c6a48));
    Trees(img, 410, 20, 0.016f, 0.3f, Hex(0x2f6a3a), 17, 9, 8);
    Hills(img, 458, 14, 0.022f, 3.0f, Hex(0x2f5a38));
    Parade(img, {60, 90, 120, 520, 550, 580}, 458, 14, 0.022f, 3.0f, false);
    // Confetti and bunting come last, so they lie over everything. The two bunting strings overlap
    // between x 310 and 330 and start and end beyond the picture's edges.
    Confetti(img, 17, 140);
    Bunting(img, {-10, 18}, {330, 22}, 40, 9, 18);
    Bunting(img, {310, 22}, {650, 14}, 44, 9, 18);
    return img;
}

Image Play() {
    Image img(Width, Height);
    // The game backdrop has only sky, fainter clouds and two low hills, with no castle, trees or
    // figures.
    Sky(img, Hex(0x8fb8e0), Hex(0xe6eee8), 420);
    Cloud(img, {120, 110}, 60, 0.55f, 11);
    Cloud(img, {420, 70}, 46, 0.45f, 12);
    Cloud(img, {560, 200}, 54, 0.5f, 13);
    Hills(img, 430, 22, 0.012f, 1.1f, Hex(0xb4cbc4));
    Hills(img, 462, 14, 0.018f, 2.6f, Hex(0x9fc0a8));
    return img;
}

} // namespace

// Sections are added in the order Title, Done, Play. Each picture is painted once, when this runs.
Artwork DrawBackgrounds() {
    Artwork art;
    art.sections.push_back({"Background.Title", "backgrounds", Title()});
    art.sections.push_back({"Background.Done", "backgrounds", Done()});
    art.sections.push_back({"Background.Play", "backgrounds", Play()});
    return art;
}

} // namespace Art
