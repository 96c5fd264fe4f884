// Packs sections into sheets a power of two wide: 512 pixels, or wider when a
// section of that sheet needs it (up to 2048). Each section keeps a gutter
// filled with copies of its own edge pixels, so a renderer that filters
// between texels never blends in a neighbour. A sheet is only as high as its
// content: every renderer the game runs on takes textures of any height, and
// the empty rows of a power-of-two height would be held in memory as pixels.
#pragma once

#include "Artwork.h"
#include "PngWriter.h"

#include <string>
#include <vector>

namespace Art {

struct Placement {
    std::string name;
    std::string file; // sheet file name, e.g. "tiles.png"
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackedSheet {
    std::string file;
    Image image;
};

struct Packing {
    std::vector<PackedSheet> sheets;
    std::vector<Placement> placements; // in the order of the sections given
    bool ok = true;                    // false when a section is larger than a sheet
};

Packing PackSheets(const std::vector<Section>& sections, int minSheetSize = 512, int gutter = 2);

// 8-bit straight RGBA. Fully transparent pixels take the colour of their
// nearest drawn neighbours so filtering at a shape's rim does not darken it.
Rgba8Image ToRgba8(const Image& image);

} // namespace Art
