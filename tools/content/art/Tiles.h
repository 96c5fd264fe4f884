// The block tiles: painted wooden toy blocks in light grey, so that the
// renderer's tint gives each block its level colour. Every tile is 64 x 64 and
// is drawn at 32 x 32 world pixels. Blocks that span two cells are drawn whole
// and cut, so their bevel runs round the block and not across the seam.
#pragma once

#include "Artwork.h"

namespace Art {

// The 24 tile sections "Tile.*" on the sheet "tiles".
Artwork DrawTiles();

} // namespace Art
