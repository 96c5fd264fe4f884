/*
 * Describes the icon once, as a back-to-front list of flat-coloured layers in 256-unit
 * coordinates, and renders that list two ways. DrawIcon scales each layer's path to the requested
 * pixel size and fills it onto a fresh image in list order, so later layers cover earlier ones.
 * IconSvg writes the same layers as SVG path elements in the same order, turning each contour's
 * points into move and line commands, with numbers trimmed by Number and colours formatted by
 * HexColour. Both call IconLayers anew, so that list is the one description the two outputs share.
 */
#include "Icon.h"

#include <cmath>
#include <cstdio>

namespace Art {

namespace {

Path RoundRect(float x, float y, float w, float h, float radius) {
    return Path().AddRoundRect(x, y, w, h, radius);
}

Path Rect(float x, float y, float w, float h) {
    return Path().AddRect(x, y, w, h);
}

// Clamps each channel to 0..1, scales it by 255 and rounds to nearest, so 0.5 gives 127.5, which
// rounds to 128 and is written "80". Alpha is left out here; IconSvg writes it separately as
// fill-opacity. The buffer holds the '#', six hex digits and the terminator.
std::string HexColour(const Rgba& c) {
    auto channel = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Prints two decimals, then strips trailing zeros and a dangling point. So 12.50 becomes 12.5 and
// 40.00 becomes 40. A tiny negative such as -0.001 prints as -0.00, is stripped to -0 and is
// returned as 0.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

} // namespace

// The order of the push_back calls is the drawing order. The tile, sky and block come first, the
// rifle comes before the arm that holds it, and the face details and shako come last. Coordinates
// are units of the 256 square.
std::vector<IconLayer> IconLayers() {
    const Rgba tile = Hex(0x2d5a8c);
    const Rgba sky = Hex(0x4f86bf);
    const Rgba stone = Hex(0x8c6e4e);
    const Rgba stoneTop = Hex(0xb08e68);
    const Rgba coat = Hex(0xc8302a);
    const Rgba coatShade = Hex(0x97221e);
    const Rgba trousers = Hex(0x1f2c5c);
    const Rgba black = Hex(0x1a1a1a);
    const Rgba gold = Hex(0xe2b43c);
    const Rgba skin = Hex(0xf1c9a0);
    const Rgba white = Hex(0xf4f1e8);
    const Rgba steel = Hex(0x9aa3ad);

    std::vector<IconLayer> layers;
    layers.push_back({RoundRect(12, 12, 232, 232, 40), tile});
    layers.push_back({RoundRect(24, 24, 208, 150, 30), sky});
    // The block he stands on.
    layers.push_back({Rect(24, 190, 208, 42), stone});
    layers.push_back({Rect(24, 182, 208, 12), stoneTop});
    // Rifle, behind the arm.
    layers.push_back({Path().AddStroke({{176, 40}, {176, 176}}, 8), steel});
    layers.push_back({Path().AddStroke({{176, 40}, {176, 34}}, 4), steel});
    // Legs and boots.
    layers.push_back({Rect(104, 150, 20, 34), trousers});
    layers.push_back({Rect(132, 150, 20, 34), trousers});
    layers.push_back({RoundRect(98, 176, 28, 10, 4), black});
    layers.push_back({RoundRect(130, 176, 28, 10, 4), black});
    // Coat with its cross belts and buttons.
    layers.push_back({RoundRect(98, 100, 60, 58, 10), coat});
    layers.push_back({Path().AddStroke({{104, 106}, {152, 152}}, 8), white});
    layers.push_back({Path().AddStroke({{152, 106}, {104, 152}}, 8), white});
    layers.push_back({Rect(98, 146, 60, 8), black});
    layers.push_back({Path().AddCircle({128, 129}, 5), gold});
    // Arms: the left hangs, the right holds the rifle.
    layers.push_back({RoundRect(86, 104, 16, 48, 7), coatShade});
    layers.push_back({Path().AddStroke({{160, 110}, {174, 128}}, 15), coatShade});
    layers.push_back({Path().AddCircle({176, 130}, 7), skin});
    // Head with its tall shako.
    layers.push_back({Path().AddCircle({128, 84}, 18), skin});
    layers.push_back({Path().AddCircle({121, 82}, 2.5f), black});
    layers.push_back({Path().AddCircle({135, 82}, 2.5f), black});
    layers.push_back({Path().AddEllipse({128, 96}, 9, 3), Hex(0xd98a78)});
    layers.push_back({RoundRect(106, 28, 44, 44, 5), black});
    layers.push_back({Rect(104, 66, 48, 6), gold});
    layers.push_back({Path().AddCircle({128, 46}, 7), gold});
    layers.push_back({Path().AddEllipse({128, 22}, 6, 10), coat});
    return layers;
}

Image DrawIcon(int size) {
    Image image(size, size);
    // Maps 256 units onto size pixels. For a 32-pixel icon the scale is 0.125, so the 232-unit
    // tile becomes 29 pixels wide.
    const float scale = static_cast<float>(size) / kIconUnits;
    const Affine toPixels = Affine::Scale(scale, scale);
    for (const IconLayer& layer : IconLayers()) {
        // Each layer is rasterised on its own and composited source-over, so its antialiased edges
        // blend with the layers already beneath.
        image.Fill(layer.shape.Transformed(toPixels), layer.colour);
    }
    return image;
}

// Width, height and viewBox are fixed at 256 to match kIconUnits, so the layer coordinates are
// written unscaled.
std::string IconSvg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    for (const IconLayer& layer : IconLayers()) {
        std::string d;
        for (const Path::Contour& contour : layer.shape.Contours()) {
            // Each contour becomes M for its first point, L for the rest and Z to close it. All
            // contours of a layer share one d attribute, so any holes depend on the fill rule
            // written below.
            for (std::size_t i = 0; i < contour.size(); ++i) {
                d += i == 0 ? "M" : "L";
                d += Number(contour[i].x) + "," + Number(contour[i].y);
            }
            d += "Z";
        }
        svg += "  <path fill=\"" + HexColour(layer.colour) + "\"";
        // fill-opacity is written only for translucent colours, which keeps opaque layers short.
        if (layer.colour.a < 1.0f) {
            svg += " fill-opacity=\"" + Number(layer.colour.a) + "\"";
        }
        // SVG defaults to nonzero filling, so even-odd paths need the attribute spelled out.
        if (layer.shape.Rule() == FillRule::EvenOdd) {
            svg += " fill-rule=\"evenodd\"";
        }
        svg += " d=\"" + d + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace Art
