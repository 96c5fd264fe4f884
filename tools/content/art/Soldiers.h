// The tin soldier: tall shako with a plume, coloured tunic with white cross
// belts, dark trousers, black boots and a shouldered musket. Frames are 64 x 64
// (32 x 32 in the game), the soles on the bottom row and the body centred, so
// the game's feet position is the bottom centre of the frame.
#pragma once

#include "Colour.h"
#include "Image.h"

namespace Art {

struct Uniform {
    Rgba tunic;
    Rgba plume;
};

Uniform RedUniform();
Uniform BlueUniform();

struct Pose {
    float legSwing = 0.0f;  // degrees; positive moves the near leg forward
    float armSwing = 0.0f;  // degrees; positive moves the free arm forward
    float plumeLift = 0.0f; // pixels the plume is raised
    float stance = 0.5f;    // pixels each hip sits off the centre line
};

// A frame of the soldier facing right; mirror it for the left.
Image DrawSoldier(const Uniform& uniform, const Pose& pose);

} // namespace Art
