// A 640 x 480 test scene composed the way the game draws a level: tiles tinted
// by their block colours and drawn at 32 x 32, units at half their section's
// size standing on their feet. Only for looking at the artwork in place.
#pragma once

#include "Artwork.h"

namespace Art {

Image DrawMockUp(const Artwork& art);

} // namespace Art
