// Struck instruments. The drums ignore PlayedNote::Pitch and PlayedNote::Gate:
// a stroke rings as long as the drum does, and velocity alone shapes it.
#pragma once

#include "Instrument.h"

namespace Synth {

// Glockenspiel bar: the inharmonic partials of a struck metal bar, each with
// its own decay; the toy-like sparkle of a tin army.
class Glockenspiel : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

// Field snare: a short drum-head tone plus the hiss of the snare wires.
// Soft strokes are darker and shorter, which makes rolls and ghost notes
// sit beneath the accents.
class SnareDrum : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

// Bass drum: a falling low sine with a felt-beater thump.
class BassDrum : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

// Clashed cymbals: a cluster of detuned square tones and noise, high-passed.
class Cymbals : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

} // namespace Synth
