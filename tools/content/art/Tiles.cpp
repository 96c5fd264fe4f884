#include "Tiles.h"

#include "Lighting.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Art {
namespace {

constexpr int Cell = 64;
constexpr float Base = 0.80f; // the grey the block colour multiplies

enum class Grain { Horizontal, Vertical };

// Light painted wood: slow rings warped by noise and a faint fibre texture,
// a few percent either side of the base grey so the tint stays true.
Paint Wood(Grain grain, std::uint32_t seed) {
    return [grain, seed](Point p) {
        const float along = grain == Grain::Horizontal ? p.x : p.y;
        const float across = grain == Grain::Horizontal ? p.y : p.x;
        const float warp = FractalNoise(along / 38.0f, across / 12.0f, seed, 3) * 7.0f;
        const float rings = std::sin((across + warp) * 0.75f);
        const float fibre = FractalNoise(along / 9.0f, across / 1.4f, seed + 7, 2);
        const float level = Base + rings * 0.022f + fibre * 0.035f;
        return Grey(level);
    };
}

struct BlockLook {
    Grain grain = Grain::Horizontal;
    std::uint32_t seed = 1;
    float bevel = 6.0f;
};

// Paints a wooden block of the given outline onto canvas.
void PaintBlock(Image& canvas, const Path& shape, const BlockLook& look) {
    Image layer(canvas.Width(), canvas.Height());
    layer.Fill(shape, Wood(look.grain, look.seed));
    BevelStyle style;
    style.width = look.bevel;
    Bevel(layer, shape, style);
    canvas.Draw(layer, 0, 0);
}

// A raised panel set into a face: the toy-block look of the flat blocks.
void PaintPanel(Image& canvas, const Path& panel) {
    BevelStyle style;
    style.width = 2.5f;
    style.strength = 0.45f;
    style.highlight = 0.25f;
    style.edgeDarken = 0.18f;
    Bevel(canvas, panel, style);
}

// A carved line: a dark groove with a light lip below-right of it.
void Groove(Image& canvas, const std::vector<Point>& line, float width = 1.4f) {
    std::vector<Point> lip;
    for (const Point& p : line) {
        lip.push_back(p + Point{0.7f, 0.9f});
    }
    canvas.Stroke(lip, width, Grey(1.0f, 0.35f));
    canvas.Stroke(line, width, Grey(0.0f, 0.28f));
}

Path Polygon(std::vector<Point> points) {
    Path p;
    p.AddPolygon(points);
    return p;
}

Section Cut(const std::string& name, const Image& whole, int cx, int cy) {
    return {name, "tiles", whole.Crop(cx * Cell, cy * Cell, Cell, Cell)};
}

Image SquareBlock() {
    Image img(Cell, Cell);
    Path shape;
    shape.AddRoundRect(1, 1, 62, 62, 6);
    PaintBlock(img, shape, {Grain::Horizontal, 11, 6.0f});
    Path panel;
    panel.AddRoundRect(12, 12, 40, 40, 4);
    PaintPanel(img, panel);
    return img;
}

Image LongBlock(bool horizontal) {
    const int w = horizontal ? 2 * Cell : Cell;
    const int h = horizontal ? Cell : 2 * Cell;
    Image img(w, h);
    Path shape;
    shape.AddRoundRect(1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 6);
    PaintBlock(img, shape, {horizontal ? Grain::Horizontal : Grain::Vertical, 23, 6.0f});
    Path panel;
    panel.AddRoundRect(12, 12, static_cast<float>(w - 24), static_cast<float>(h - 24), 4);
    PaintPanel(img, panel);
    return img;
}

// A wedge: the outline plus a groove along its sloped face, which shows which
// way the ramp runs even at 32 pixels.
Image Wedge(int cells, std::vector<Point> outline, Point slopeFrom, Point slopeTo) {
    Image img(cells * Cell, Cell);
    Point middle;
    for (const Point& p : outline) {
        middle = middle + p * (1.0f / static_cast<float>(outline.size()));
    }
    PaintBlock(img, Polygon(std::move(outline)),
               {Grain::Horizontal, 37 + static_cast<std::uint32_t>(cells), 5.0f});
    // The groove runs parallel to the slope, a little inside the block: on the
    // side of the slope where the wedge's middle lies.
    const Point d = slopeTo - slopeFrom;
    Point inward = Point{-d.y, d.x} * (1.0f / Length(d));
    const Point toMiddle = middle - Lerp(slopeFrom, slopeTo, 0.5f);
    if (toMiddle.x * inward.x + toMiddle.y * inward.y < 0.0f) {
        inward = inward * -1.0f;
    }
    const Point a = Lerp(slopeFrom, slopeTo, 0.16f) + inward * 11.0f;
    const Point b = Lerp(slopeFrom, slopeTo, 0.84f) + inward * 11.0f;
    Groove(img, {a, b});
    return img;
}

// Four steps whose treads the walking slope crosses at their middles, so a
// soldier climbing the stairs keeps its feet on the steps.
Image Stairs() {
    Image img(Cell, Cell);
    std::vector<Point> outline{{1, 63}};
    for (int i = 0; i < 4; ++i) {
        const float x = 16.0f * static_cast<float>(i);
        const float tread = 56.0f - 16.0f * static_cast<float>(i);
        outline.push_back({std::max(1.0f, x), tread});
        outline.push_back({std::min(63.0f, x + 16.0f), tread});
    }
    outline.push_back({63, 63});
    PaintBlock(img, Polygon(outline), {Grain::Horizontal, 53, 3.5f});
    // Each step is a plank laid on the one below.
    for (int i = 1; i < 4; ++i) {
        const float x = 16.0f * static_cast<float>(i);
        const float y = 73.0f - 16.0f * static_cast<float>(i);
        Groove(img, {{x + 1.0f, y}, {62.0f, y}}, 1.2f);
    }
    return img;
}

Image Bridge() {
    Image img(2 * Cell, Cell);
    const Point centre{64, 74};
    const float rx = 47;
    const float ry = 46;
    const float start = std::asin((62.0f - centre.y) / ry) * 180.0f / Pi;
    Path shape;
    shape.MoveTo({1, 1}).LineTo({127, 1}).LineTo({127, 63});
    shape.ArcTo(centre, rx, ry, start, -180.0f - start);
    shape.LineTo({1, 63}).Close();
    PaintBlock(img, shape, {Grain::Horizontal, 61, 4.0f});

    // Deck boards on top, wedge-shaped staves round the arch.
    Groove(img, {{3, 14}, {125, 14}});
    for (int i = 1; i < 8; ++i) {
        const float x = 16.0f * static_cast<float>(i);
        Groove(img, {{x, 3}, {x, 12}}, 1.1f);
    }
    for (int i = 1; i < 10; ++i) {
        const float a = Radians(-180.0f + 18.0f * static_cast<float>(i));
        const Point dir{std::cos(a) * rx, std::sin(a) * ry};
        const Point inner = centre + dir * 1.02f;
        const Point outer = centre + dir * 1.32f;
        if (outer.y > 16.0f) {
            Groove(img, {inner, outer}, 1.1f);
        } else {
            Groove(img, {inner, centre + dir * ((16.5f - centre.y) / dir.y)}, 1.1f);
        }
    }
    return img;
}

// A wooden column standing in the cell: rolls are scenery soldiers walk past,
// so the cylinder is narrower than the cell and rounded like a turned post.
Image Roll(int cells) {
    const int h = cells * Cell;
    Image img(Cell, h);
    const float left = 11;
    const float right = 53;
    const float top = 9;
    const float bottom = static_cast<float>(h) - 9;
    const float cap = 6;
    const float cx = (left + right) * 0.5f;
    const float rx = (right - left) * 0.5f;

    Path body;
    body.MoveTo({left, top}).LineTo({right, top});
    body.ArcTo({cx, bottom}, rx, cap, 0, 180);
    body.Close();
    const Stops cylinder{{0.0f, Grey(0.50f)},  {0.18f, Grey(0.86f)}, {0.32f, Grey(0.97f)},
                         {0.55f, Grey(0.84f)}, {0.85f, Grey(0.62f)}, {1.0f, Grey(0.46f)}};
    img.Fill(body, Linear({left, 0}, {right, 0}, cylinder));
    Image grain(Cell, h);
    grain.Fill(body, Wood(Grain::Vertical, 71));
    // Keep the grain's variation but let the cylinder's shading carry the light.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < Cell; ++x) {
            Pixel& p = img.Ref(x, y);
            const Pixel g = grain.At(x, y);
            if (p.a <= 0.0f || g.a <= 0.0f) {
                continue;
            }
            const float k = (g.r / g.a) / Base;
            p.r *= k;
            p.g *= k;
            p.b *= k;
        }
    }

    // Turned rings: a pair near each end and, on the tall roll, one at the middle.
    std::vector<float> rings{top + 12, top + 17, bottom - 17, bottom - 12};
    if (cells > 1) {
        rings.push_back(static_cast<float>(h) * 0.5f - 3);
        rings.push_back(static_cast<float>(h) * 0.5f + 3);
    }
    for (float y : rings) {
        std::vector<Point> arc;
        for (int i = 0; i <= 16; ++i) {
            const float a = Radians(180.0f - 180.0f * static_cast<float>(i) / 16.0f);
            arc.push_back({cx + std::cos(a) * (rx - 0.5f), y + std::sin(a) * cap * 0.8f});
        }
        Groove(img, arc, 1.3f);
    }

    Path lid;
    lid.AddEllipse({cx, top}, rx, cap);
    img.Fill(lid, Radial({cx - 6, top - 2}, rx * 1.3f, cap * 2.2f,
                         {{0.0f, Grey(0.98f)}, {0.7f, Grey(0.86f)}, {1.0f, Grey(0.70f)}}));
    Path heart;
    heart.AddEllipse({cx, top}, rx * 0.35f, cap * 0.35f);
    img.Fill(heart, Grey(0.0f, 0.10f));
    std::vector<Point> edge;
    for (int i = 0; i <= 48; ++i) {
        const float a = Radians(360.0f * static_cast<float>(i) / 48.0f);
        edge.push_back({cx + std::cos(a) * rx, top + std::sin(a) * cap});
    }
    img.Stroke(edge, 1.0f, Grey(0.0f, 0.22f));
    std::vector<Point> sides;
    sides.push_back({left, top});
    for (int i = 0; i <= 24; ++i) {
        const float a = Radians(180.0f - 180.0f * static_cast<float>(i) / 24.0f);
        sides.push_back({cx + std::cos(a) * rx, bottom + std::sin(a) * cap});
    }
    sides.push_back({right, top});
    img.Stroke(sides, 1.2f, Grey(0.0f, 0.30f));
    return img;
}

} // namespace

Artwork DrawTiles() {
    Artwork art;
    auto add = [&art](const std::string& name, const Image& img) {
        art.sections.push_back({name, "tiles", img});
    };

    add("Tile.Block", SquareBlock());

    const Image horizontal = LongBlock(true);
    art.sections.push_back(Cut("Tile.BlockL", horizontal, 0, 0));
    art.sections.push_back(Cut("Tile.BlockR", horizontal, 1, 0));
    const Image vertical = LongBlock(false);
    art.sections.push_back(Cut("Tile.BlockT", vertical, 0, 0));
    art.sections.push_back(Cut("Tile.BlockB", vertical, 0, 1));

    // Walkable ramps fill the cell below the slope; the "D" diagonals hang
    // from the top of the cell, their slope facing down.
    add("Tile.Block.Diagonal.TRBLU", Wedge(1, {{2, 63}, {63, 2}, {63, 63}}, {0, 64}, {64, 0}));
    add("Tile.Block.Diagonal.TLBRU", Wedge(1, {{1, 2}, {62, 63}, {1, 63}}, {0, 0}, {64, 64}));
    add("Tile.Block.Diagonal.TLBRD", Wedge(1, {{2, 1}, {63, 1}, {63, 62}}, {0, 0}, {64, 64}));
    add("Tile.Block.Diagonal.TRBLD", Wedge(1, {{1, 1}, {62, 1}, {1, 62}}, {0, 64}, {64, 0}));

    const Image riseRight = Wedge(2, {{2, 63}, {127, 1.5f}, {127, 63}}, {0, 64}, {128, 0});
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TRBLU.1", riseRight, 0, 0));
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TRBLU.2", riseRight, 1, 0));
    const Image hangRight = Wedge(2, {{1, 1}, {126, 1}, {1, 62.5f}}, {0, 64}, {128, 0});
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TRBLD.1", hangRight, 0, 0));
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TRBLD.2", hangRight, 1, 0));
    const Image fallRight = Wedge(2, {{1, 1.5f}, {126, 63}, {1, 63}}, {0, 0}, {128, 64});
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TLBRU.1", fallRight, 0, 0));
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TLBRU.2", fallRight, 1, 0));
    const Image hangLeft = Wedge(2, {{2, 1}, {127, 1}, {127, 62.5f}}, {0, 0}, {128, 64});
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TLBRD.1", hangLeft, 0, 0));
    art.sections.push_back(Cut("Tile.Block.DiagonalSlow.TLBRD.2", hangLeft, 1, 0));

    const Image tallRoll = Roll(2);
    art.sections.push_back(Cut("Tile.Block.Roll.T", tallRoll, 0, 0));
    art.sections.push_back(Cut("Tile.Block.Roll.B", tallRoll, 0, 1));

    const Image bridge = Bridge();
    art.sections.push_back(Cut("Tile.Bridge.L", bridge, 0, 0));
    art.sections.push_back(Cut("Tile.Bridge.R", bridge, 1, 0));

    const Image stairs = Stairs();
    add("Tile.Stairs.R", stairs);
    add("Tile.Stairs.L", stairs.MirroredX());

    add("Tile.Block.Roll", Roll(1));
    return art;
}

} // namespace Art
