// The splash a soldier leaves where it drowns: a crown of water and drops that
// rise and fall back over the splash's 0.8 s life. Frames are 64 x 64 (shown
// 32 x 32), the water line on the bottom row.
#pragma once

#include "Image.h"

namespace Art {

constexpr int SplashFrames = 8;

// t in 0..1: time through the splash.
Image DrawSplash(float t);

} // namespace Art
