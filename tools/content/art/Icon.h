// The game's application icon: a red tin soldier with his rifle on a stone
// block, against a blue tile. It is described once, as flat-coloured layers
// on a 256-unit square, so the pixel icons of every size and the scalable SVG
// show the same picture.
#pragma once

#include "Colour.h"
#include "Image.h"
#include "Path.h"

#include <string>
#include <vector>

namespace Art {

struct IconLayer {
    Path shape;
    Rgba colour;
};

constexpr float kIconUnits = 256.0f;

// Back to front.
std::vector<IconLayer> IconLayers();

// The icon drawn at size x size pixels.
Image DrawIcon(int size);

// The icon as a standalone SVG document of the flattened outlines.
std::string IconSvg();

} // namespace Art
