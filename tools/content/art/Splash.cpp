/*
 * Paints one 64 x 64 splash frame at time t from 0 to 1: a foam ripple ring on the water line, a
 * spiked crown of water, then drops flying on fixed launch speeds. Each layer's opacity uses a
 * shared fade that falls to zero over the last 35% of the splash.
 */
#include "Splash.h"

#include "Figure.h"
#include "Lighting.h"

#include <algorithm>
#include <cmath>

namespace Art {
namespace {

const Rgba Water = Hex(0x4f8ff0);
const Rgba Foam = Hex(0xe8f4ff);
const Rgba Edge = Hex(0x102a5a);

struct Drop {
    float vx, vy, size;
};

// Launch speeds in pixels per splash (the whole 0.8 s), chosen to fan out.
constexpr Drop Drops[] = {
    {-34, -88, 2.8f}, {-20, -104, 2.4f}, {-8, -118, 2.2f}, {6, -112, 2.5f}, {19, -98, 2.3f},
    {33, -86, 2.9f},  {-44, -62, 2.0f},  {45, -66, 2.0f},  {-2, -80, 3.1f},
};

// Builds a teardrop with its point 1.6 r above p and a rounded bottom. The radial fill is centred
// up and left of p so that side shows a foam highlight.
void Droplet(Image& img, Point p, float r, float alpha) {
    Path drop;
    drop.MoveTo({p.x, p.y - r * 1.6f})
        .QuadTo({p.x + r * 1.1f, p.y - r * 0.2f}, {p.x + r * 0.9f, p.y + 0.3f * r})
        .ArcTo(p, r, r, 20, 160)
        .QuadTo({p.x - r * 1.1f, p.y - r * 0.2f}, {p.x, p.y - r * 1.6f})
        .Close();
    img.Fill(drop, Radial({p.x - r * 0.35f, p.y - r * 0.3f}, r * 1.4f, r * 1.4f,
                          {{0.0f, WithAlpha(Foam, alpha)},
                           {0.5f, WithAlpha(Water, alpha)},
                           {1.0f, WithAlpha(Shade(Water, 0.7f), alpha)}}));
}

} // namespace

Image DrawSplash(float t) {
    Image img(64, 64);
    const Point base{32, 61.5f};
    // fade stays 1 until t = 0.65, then drops linearly to 0 at t = 1. For example, t = 0.8 gives 1
    // - 0.15 / 0.35, about 0.57.
    const float fade = 1.0f - std::clamp((t - 0.65f) / 0.35f, 0.0f, 1.0f);

    // Ripples spreading on the water line.
    Path ripple;
    // The ripple spreads fast at first: it is 8 pixels wide at t = 0, 19 at t = 0.25 and 30 at t =
    // 1.
    const float spread = 8.0f + 22.0f * std::sqrt(t);
    ripple.AddEllipse(base, spread, 2.2f);
    ripple.AddEllipse(base, spread * 0.75f, 1.4f);
    // Even-odd filling turns the smaller ellipse into a hole, leaving a ring.
    ripple.SetFillRule(FillRule::EvenOdd);
    img.Fill(ripple, WithAlpha(Foam, 0.7f * fade));

    // The crown: a cup of water that rises quickly and sinks back.
    const float rise = std::sin(Pi * std::min(1.0f, t * 1.35f)) * 27.0f;
    if (rise > 0.5f) {
        const float half = 8.0f + 11.0f * t;
        Path crown;
        crown.MoveTo({base.x - half - 3.0f, base.y});
        const int spikes = 5;
        for (int i = 0; i <= spikes * 2; ++i) {
            const float u = static_cast<float>(i) / (spikes * 2);
            const float x = base.x - half + 2.0f * half * u;
            const float arch = 1.0f - std::pow(2.0f * u - 1.0f, 2.0f) * 0.45f;
            // Even vertices reach full height and odd ones 62%, forming spikes. The arch term
            // lowers the outer vertices by up to 45%.
            const float y = base.y - rise * arch * (i % 2 == 0 ? 1.0f : 0.62f);
            crown.LineTo({x, y});
        }
        crown.LineTo({base.x + half + 3.0f, base.y}).Close();
        img.Fill(crown, Linear({0, base.y - rise}, {0, base.y},
                               Stops{{0.0f, WithAlpha(Foam, 0.95f * fade)},
                                     {0.45f, WithAlpha(Water, 0.9f * fade)},
                                     {1.0f, WithAlpha(Shade(Water, 0.75f), 0.9f * fade)}}));
    }

    // Drops thrown up and falling back under gravity.
    for (const Drop& d : Drops) {
        const float gravity = 200.0f;
        // Each drop follows a ballistic path starting 6 pixels above the water line. For example,
        // the {-8, -118} drop at t = 0.5 is at y = 61.5 - 59 + 25 - 6 = 21.5.
        const Point p{base.x + 0.8f * d.vx * t, base.y + d.vy * t + 0.5f * gravity * t * t - 6.0f};
        if (p.y > base.y - 1.0f) {
            continue;
        }
        // Drops shrink by up to 30% as the splash ends.
        Droplet(img, p, 1.35f * d.size * (1.0f - 0.3f * t), fade);
    }

    Outline(img, 1.1f, WithAlpha(Edge, 0.85f * fade));
    return img;
}

} // namespace Art
