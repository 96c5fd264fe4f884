// Accompaniment written from a chord line: the march's "oom" in the bass and
// its "pah" in the horns. The bass follows every chord change, taking the
// written bass note of a slash chord, so inversions give it a moving line.
#pragma once

#include "Notation.h"

#include <vector>

namespace Synth {

enum class BassStyle {
    RootFifth,   // a note on every pulse: the chord's bass, then root and fifth in turn
    OnePerChord, // one long note per chord: calm passages
};

void AddBass(Piece& piece, Part& part, const std::vector<ChordSpan>& chords, BassStyle style,
             float velocity);

// Close chords on the given offsets within each pulse (in beats), each held
// for length beats; voiced between G3 and F#4 so they stay under the melody.
void AddAfterbeats(Piece& piece, Part& part, const std::vector<ChordSpan>& chords,
                   const std::vector<double>& offsets, double length, float velocity);

// A second voice against a melody: for each melody note the nearest tone of
// the sounding chord a third to a sixth below (or above) it; a melody note
// outside its chord (a passing note) gets the scale step a third away, so the
// two voices move in parallel through it. scale lists the key's pitch
// classes. Only melody notes in [fromBeat, toBeat) are harmonised.
void AddHarmony(Part& target, const Part& melody, double fromBeat, double toBeat,
                const std::vector<ChordSpan>& chords, const std::vector<int>& scale, bool above,
                float velocityScale);

// Copies the notes of source in [fromBeat, toBeat), transposed, into target:
// doublings at the unison or the octave.
void Double(Part& target, const Part& source, double fromBeat, double toBeat, int transpose,
            float velocityScale);

} // namespace Synth
