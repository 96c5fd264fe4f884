/*
 * Draws the exit tent and start post frames by building Paths and painting them onto an Image from
 * back to front: ground shadow, pole and flag, body, details, roof, and last an outline around
 * everything drawn. Helpers shared by both drawings give the waving flag, the pole, the shadow, a
 * striped fan paint and sideways shading. The phase argument is used only by the flag's wave, so
 * the frames of one building differ only in the flag.
 */
#include "Posts.h"

#include "Figure.h"
#include "Lighting.h"

#include <cmath>

namespace Art {
namespace {

const Rgba Cream = Hex(0xf3e8d0);
const Rgba Gold = Hex(0xe9b931);
const Rgba Ink = Hex(0x140c12);
const Rgba Dark = Hex(0x24161c);
const Rgba Timber = Hex(0xe4cfa6);

// A flag flying to the right from the pole at x, between top and top + height.
void Flag(Image& img, Point pole, float length, float height, float phase, Rgba colour,
          bool pennant) {
    // One full wave per 0.9 of the flag's length, so 17 units gives a wavelength of 15.3. Phase
    // 0..1 shifts the wave by one whole period, so phases 0 and 1 draw the same flag. The
    // amplitude grows from 0 at the pole to 1.6 at the tip, which keeps the hoist straight.
    const float k = 2.0f * Pi / (length * 0.9f);
    const float w = 2.0f * Pi * phase;
    auto wave = [&](float x) { return std::sin(k * x - w) * 1.6f * (x / length); };
    Path flag;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const float x = length * static_cast<float>(i) / steps;
        // For a pennant the top edge slopes down to half the height at the tip and the bottom edge
        // slopes up to the same point, so the two edges meet there.
        const float y = pennant ? height * 0.5f * (x / length) : 0.0f;
        const Point p{pole.x + x, pole.y + y + wave(x)};
        if (i == 0) {
            flag.MoveTo(p);
        } else {
            flag.LineTo(p);
        }
    }
    // The bottom edge is walked back from the tip to the pole so that both edges form one loop.
    for (int i = steps; i >= 0; --i) {
        const float x = length * static_cast<float>(i) / steps;
        const float y = pennant ? height - height * 0.5f * (x / length) : height;
        flag.LineTo({pole.x + x, pole.y + y + wave(x)});
    }
    flag.Close();
    // The cloth's folds: light and shade following the wave.
    Paint cloth = [&](Point p) {
        const float x = p.x - pole.x;
        // The cosine is the slope of the sine wave, so brightness follows the cloth's tilt. Scaled
        // by x / length, the shading runs from none at the pole to plus or minus 22% at the tip.
        const float fold = std::cos(k * x - w) * (x / length);
        return Shade(colour, 1.0f + 0.22f * fold);
    };
    img.Fill(flag, cloth);
    if (!pennant) {
        // The stripe is stroked on a separate full-size image and clipped to the flag's coverage,
        // so its round ends and its width stay within the cloth.
        Image stripe(img.Width(), img.Height());
        std::vector<Point> line;
        for (int i = 0; i <= steps; ++i) {
            const float x = length * static_cast<float>(i) / steps;
            line.push_back({pole.x + x, pole.y + height * 0.5f + wave(x)});
        }
        stripe.Stroke(line, height * 0.28f, Cream);
        stripe.ClipTo(Rasterise(flag, img.Width(), img.Height()));
        img.Draw(stripe, 0, 0);
    }
    for (const Path::Contour& c : flag.Contours()) {
        img.Stroke(Closed(c), 0.9f, WithAlpha(Ink, 0.5f));
    }
}

void Pole(Image& img, Point bottom, Point top) {
    img.Stroke({bottom, top}, 2.4f, Ink);
    img.Stroke({bottom, top}, 1.4f, Hex(0x9a6a3c));
    Path knob;
    knob.AddCircle(top, 2.2f);
    PaintPart(img, knob, Gold, top.x - 2.2f, top.x + 2.2f, 0.5f);
}

void GroundShadow(Image& img, Point centre, float rx, float ry) {
    Path shadow;
    shadow.AddEllipse(centre, rx, ry);
    // Fades from 35% black at the centre to clear at the ellipse's rim.
    img.Fill(shadow, Radial(centre, rx, ry, {{0.0f, Grey(0, 0.35f)}, {1.0f, Grey(0, 0.0f)}}));
}

// Alternating stripes of colour and cream that fan out from apex.
Paint Fan(Point apex, float stripes, Rgba colour) {
    return [apex, stripes, colour](Point p) {
        // spread is the sideways slope of the ray from the apex through p. The max keeps the
        // divisor at 1 or more, so rows at or above the apex cannot divide by zero or flip the
        // sign.
        const float spread = (p.x - apex.x) / std::max(1.0f, p.y - apex.y);
        // Adding 100 keeps the band number positive for spreads above -100 / stripes, so % 2
        // alternates evenly on both sides. The 0.5 centres a band on the apex's vertical. For
        // example, spread 0 gives band 100 (colour), and spread 0.1 with 9 stripes gives 101.4,
        // band 101 (cream).
        const int band = static_cast<int>(std::floor(spread * stripes + 100.5f));
        return band % 2 == 0 ? colour : Cream;
    };
}

// Rounds a body off to the sides, as if it were a cylinder or cone.
void Roundness(Image& img, const Path& shape, float left, float right) {
    // mid sits a little left of the centre. For example, 18 and 78 give 43.2 against a centre of
    // 48. Two shading passes run from there, one toward each side, with strengths 0.45 and 0.2.
    const float mid = (left + right) * 0.45f;
    ShadeAcross(img, shape, {mid, 0}, {right, 0}, 0.45f);
    ShadeAcross(img, shape, {mid, 0}, {left, 0}, 0.2f);
}

} // namespace

Image DrawExit(const Uniform& u, float phase) {
    Image img(96, 96);
    const float ground = 94.5f;
    GroundShadow(img, {48, ground}, 40, 3.5f);

    Pole(img, {48, 24}, {48, 5});
    Flag(img, {49, 6}, 17, 10, phase, u.tunic, false);

    // Walls.
    Path walls;
    walls.AddPolygon({{21, 50}, {75, 50}, {78, ground}, {18, ground}});
    // The apex far above the image makes the stripes almost vertical across the walls, widening
    // slightly toward the ground.
    img.Fill(walls, Fan({48, -60}, 9.0f, u.tunic));
    Roundness(img, walls, 18, 78);
    for (const Path::Contour& c : walls.Contours()) {
        img.Stroke(Closed(c), 1.0f, WithAlpha(Ink, 0.5f));
    }

    // The open door: a dark inside and the flaps tied back.
    Path door;
    door.MoveTo({37, ground})
        .LineTo({40, 66})
        .QuadTo({48, 58}, {56, 66})
        .LineTo({59, ground})
        .Close();
    img.Fill(door, Linear({48, 60}, {48, ground}, Hex(0x1a0f14), Hex(0x3a262a)));
    // side -1 draws the left flap and +1 the right one, with every x mirrored about 48.
    for (float side : {-1.0f, 1.0f}) {
        Path flap;
        const float edge = 48 + side * 11.0f;
        flap.MoveTo({48 + side * 1.0f, 61})
            .QuadTo({48 + side * 6.0f, 72}, {edge, 78})
            .LineTo({edge - side * 1.5f, ground})
            .LineTo({48 + side * 11.5f, ground})
            .LineTo({48 + side * 9.0f, 62})
            .Close();
        PaintPart(img, flap, Cream, 48 + side * 12.0f, 48, 0.5f);
        Path tie;
        tie.AddCircle({edge - side * 0.5f, 78}, 1.6f);
        PaintPart(img, tie, Gold, edge - 2, edge + 2, 0.4f);
    }

    // Roof and its scalloped valance.
    Path roof;
    roof.MoveTo({48, 18})
        .QuadTo({30, 30}, {12, 49})
        .LineTo({84, 49})
        .QuadTo({66, 30}, {48, 18})
        .Close();
    img.Fill(roof, Fan({48, 18}, 2.2f, u.tunic));
    Roundness(img, roof, 12, 84);
    Shine(img, roof, {42, 24}, {26, 43}, 2.0f, 0.35f);
    Path valance;
    valance.MoveTo({12, 47}).LineTo({84, 47}).LineTo({84, 51});
    const int scallops = 9;
    const float width = 72.0f / scallops;
    // The valance outline runs along the top from left to right and down the right edge, so the
    // scallops are added from right to left. Each arc from 0 to 180 degrees goes from its right
    // end down through +y to its left end, which chains them back toward x = 12. With 9 scallops
    // each is 8 wide, centred at 16, 24, ..., 80, and each dips to y 54.5.
    for (int i = scallops - 1; i >= 0; --i) {
        const float cx = 12 + width * (static_cast<float>(i) + 0.5f);
        valance.ArcTo({cx, 51}, width * 0.5f, 3.5f, 0, 180);
    }
    valance.Close();
    PaintPart(img, valance, u.tunic, 12, 84, 0.0f);
    img.Stroke({{12, 47.5f}, {84, 47.5f}}, 1.6f, Gold);
    for (const Path::Contour& c : roof.Contours()) {
        img.Stroke(Closed(c), 1.0f, WithAlpha(Ink, 0.5f));
    }
    for (const Path::Contour& c : valance.Contours()) {
        img.Stroke(Closed(c), 0.9f, WithAlpha(Ink, 0.5f));
    }

    // Outlining comes last so the ring surrounds everything drawn above.
    Outline(img, 1.4f, Ink);
    return img;
}

Image DrawStartPost(const Uniform& u, float phase) {
    Image img(64, 112);
    const float ground = 110.5f;
    GroundShadow(img, {32, ground}, 27, 3.0f);

    Pole(img, {32, 14}, {32, 5});
    Flag(img, {33, 5.5f}, 18, 9, phase, u.tunic, true);

    // The tower: a painted wooden drum with plank joints.
    Path tower;
    tower.AddPolygon({{13, 40}, {51, 40}, {52, ground}, {12, ground}});
    img.Fill(tower, Timber);
    // Joints every 10 units from y 50 give 7 lines, at 50 through 110. Each is a dark line with a
    // light line one unit below it.
    for (float y = 50; y < ground; y += 10) {
        img.Stroke({{12, y}, {52, y}}, 1.0f, Grey(0, 0.16f));
        img.Stroke({{12, y + 1}, {52, y + 1}}, 0.8f, Grey(1, 0.25f));
    }
    Roundness(img, tower, 12, 52);
    for (const Path::Contour& c : tower.Contours()) {
        img.Stroke(Closed(c), 1.0f, WithAlpha(Ink, 0.55f));
    }

    // Window and door.
    Path window;
    window.MoveTo({28, 62})
        .LineTo({28, 54})
        .ArcTo({32, 54}, 4, 4, 180, 360)
        .LineTo({36, 62})
        .Close();
    img.Fill(window, Dark);
    img.Stroke(Closed(window.Contours().front()), 1.6f, Gold);
    Path door;
    door.MoveTo({22, ground})
        .LineTo({22, 86})
        .ArcTo({32, 86}, 10, 10, 180, 360)
        .LineTo({42, ground})
        .Close();
    img.Fill(door, Linear({32, 76}, {32, ground}, Hex(0x1a0f14), Hex(0x3a262a)));
    img.Stroke(Closed(door.Contours().front()), 2.2f, Shade(Timber, 0.7f));
    img.Stroke(Closed(door.Contours().front()), 0.9f, WithAlpha(Ink, 0.6f));
    // A shield with the army's colour over the door.
    Path shield;
    shield.MoveTo({26.5f, 66})
        .LineTo({37.5f, 66})
        .LineTo({37.5f, 70})
        .QuadTo({37, 74.5f}, {32, 76.5f})
        .QuadTo({27, 74.5f}, {26.5f, 70})
        .Close();
    PaintPart(img, shield, u.tunic, 26, 38, 0.0f);
    img.Stroke(Closed(shield.Contours().front()), 1.1f, Gold);
    img.Stroke({{32, 67.5f}, {32, 74.5f}}, 1.3f, Cream);
    img.Stroke({{28.5f, 70}, {35.5f, 70}}, 1.3f, Cream);

    // Cornice and roof.
    Path cornice;
    // The radius stays 2, since min(2, 23, 3.5) = 2.
    cornice.AddRoundRect(9, 36, 46, 7, 2);
    PaintPart(img, cornice, Shade(Timber, 0.92f), 9, 55, 0.5f);
    Path roof;
    roof.MoveTo({32, 9})
        .QuadTo({20, 24}, {6, 37})
        .QuadTo({32, 41}, {58, 37})
        .QuadTo({44, 24}, {32, 9})
        .Close();
    img.Fill(roof, u.tunic);
    Roundness(img, roof, 6, 58);
    // Three gold ribs fan from the peak, with their feet 13 units left of the centre, at it, and
    // 13 units right.
    for (float x : {-13.0f, 0.0f, 13.0f}) {
        img.Stroke({{32, 11}, {32 + x, 38.5f}}, 1.0f, WithAlpha(Gold, 0.9f));
    }
    Shine(img, roof, {29, 15}, {17, 33}, 1.8f, 0.4f);
    for (const Path::Contour& c : roof.Contours()) {
        img.Stroke(Closed(c), 1.0f, WithAlpha(Ink, 0.55f));
    }

    Outline(img, 1.4f, Ink);
    return img;
}

} // namespace Art
