// The band's wind instruments: additive tones shaped by envelopes and
// filters, with breath noise where a real player's breath would be heard.
#pragma once

#include "Instrument.h"

namespace Synth {

// Wooden fife or concert flute. The fife is shriller (stronger upper
// harmonics, quicker attack) and carries a march; the flute is round and
// breathy for calm passages.
class Flute : public Instrument {
public:
    enum class Kind { Fife, Concert };
    explicit Flute(Kind kind) : Type(kind) {}
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;

private:
    Kind Type;
};

// Brass bass (tuba or helicon): round low notes whose brightness follows the
// attack, so the "oom" of a march speaks without booming.
class Tuba : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

// Soft horn for the off-beat chords of the accompaniment.
class Horn : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

// Bright trumpet or cornet with a lip scoop into each note: fanfares.
class Trumpet : public Instrument {
public:
    MonoBuffer Render(const PlayedNote& note, Random& random) const override;
};

} // namespace Synth
