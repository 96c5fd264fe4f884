// The text notation in which the scores are written, and its readers. They
// read only the scores compiled into this tool; a mistake (a bar that does not
// add up, an unknown token) is reported on stderr and counted in
// Piece::Errors, so a miswritten score stops the build of the content.
//
// Melody lines, tokens separated by blanks:
//   c5q  d#4e.  bb3h  r q       pitch (letter, # or b, octave; r is a rest),
//                               then w h q e s t (whole .. 32nd), then an
//                               optional '.' (dotted) and/or '3' (triplet)
//   >c5q ^c5e _c5q ~c5q         accent, staccato, tenuto, tie onto the
//                               previous note of the same pitch
//   !pp !p !mp !mf !f !ff       dynamics for the notes that follow
//   |                           bar line: checked against the meter
//
// Drum lines, one character per step of a given length:
//   .  rest      x  stroke      X  accent      g  ghost stroke
//   f  flam      F  accented flam      d  drag (two grace strokes)
//   r  roll, held through the '-' steps after it, growing louder
//   |  bar line, blanks ignored
//
// Chord lines: tokens NAME:BEATS, NAME a root (C, F#, Bb), a quality
// (none, m, 7, m7, maj7, 6, dim, dim7, sus4, +) and an optional /BASS.
#pragma once

#include "Score.h"

#include <string_view>
#include <vector>

namespace Synth {

struct LineStyle {
    int Transpose = 0;
    float VelocityScale = 1.0f;
    double Articulation = 0.9; // share of a note's written length that sounds
};

struct ChordSpan {
    double Beat = 0.0;
    double Length = 0.0;
    int Root = 0;               // pitch class, 0 = C
    std::vector<int> Intervals; // semitones above the root
    int Bass = 0;               // pitch class of the bass note
};

// Each returns the beat just after what it wrote.
double WriteLine(Piece& piece, Part& part, double startBeat, std::string_view text,
                 const LineStyle& style = {});
double WriteDrums(Piece& piece, Part& part, double startBeat, double stepBeats,
                  std::string_view pattern, float velocityScale = 1.0f);
std::vector<ChordSpan> ReadChords(Piece& piece, double startBeat, std::string_view text);

} // namespace Synth
