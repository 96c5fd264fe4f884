// The soldiers' destinations and origins. An exit is a striped pavilion tent
// (96 x 96, shown 48 x 48) that soldiers march into; a start post is a wooden
// guard tower (64 x 112, shown 32 x 56) they march out of. Both stand with
// their base on the frame's bottom row, centred, and fly a flag in the army's
// colour that waves over the frames of their animation.
#pragma once

#include "Image.h"
#include "Soldiers.h"

namespace Art {

constexpr int FlagFrames = 4;

// phase in 0..1: the position of the wave along the flag.
Image DrawExit(const Uniform& uniform, float phase);
Image DrawStartPost(const Uniform& uniform, float phase);

} // namespace Art
