// The game's sound effects, each rendered mono and normalised to its own
// peak level: the effects sit around -6 dBFS; "Button", which plays whenever
// the pointer crosses a button, sits far below them.
#pragma once

#include "Buffer.h"

#include <string>
#include <vector>

namespace Synth {

struct SoundEffect {
    std::string Name; // the asset name; the file is Name + ".wav"
    MonoBuffer Samples;
};

std::vector<SoundEffect> RenderSoundEffects();

} // namespace Synth
