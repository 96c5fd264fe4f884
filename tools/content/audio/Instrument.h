// The interface every voice of the band implements: render one note, dry and
// mono, from its onset until it is silent. The mixer decides where it goes.
#pragma once

#include "Buffer.h"
#include "Dsp.h"

namespace Synth {

struct PlayedNote {
    double Pitch = 60.0;   // MIDI note number, fractions allowed; drums ignore it
    double Gate = 0.25;    // seconds the note is held
    float Velocity = 0.7f; // 0..1, how hard it is played: louder and brighter
};

class Instrument {
public:
    virtual ~Instrument() = default;

    // The random source supplies breath, noise and small human variations;
    // the mixer hands each part its own seeded source, so renders repeat.
    virtual MonoBuffer Render(const PlayedNote& note, Random& random) const = 0;
};

} // namespace Synth
