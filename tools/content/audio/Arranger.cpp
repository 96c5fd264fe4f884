/*
 * Writes accompaniment from a list of chord spans by appending NoteEvents to a Part, never
 * clearing it: a bass line on every chord, chord stabs at set offsets within each pulse, a second
 * voice derived from a melody, and transposed copies of a melody. Pitches are whole semitones;
 * Place puts a pitch class into a fixed octave, so bass and chord voices stay in their registers
 * whatever the chord. Each chord's length is cut into pulses of piece.Time.Pulse beats, rounded
 * and never fewer than one.
 */
#include "Arranger.h"

#include <algorithm>
#include <cmath>

namespace Synth {

namespace {

constexpr int kBassLow = 40;  // E2
constexpr int kChordLow = 55; // G3

// The pitch of class pc in the octave that starts at low.
int Place(int pc, int low) {
    // The double modulo keeps a negative remainder in 0..11: Place(0, 40) gives (-40 % 12 + 12) %
    // 12 = 8, so 48; Place(4, 40) gives 40.
    int pitch = low + ((pc - low) % 12 + 12) % 12;
    return pitch;
}

} // namespace

void AddBass(Piece& piece, Part& part, const std::vector<ChordSpan>& chords, BassStyle style,
             float velocity) {
    const double pulse = piece.Time.Pulse;
    for (const ChordSpan& chord : chords) {
        const int root = Place(chord.Root, kBassLow);
        const int bass = Place(chord.Bass, kBassLow);
        // The fifth goes below the root while it stays at or above 36, otherwise above: root 45
        // gives 40, root 40 gives 47.
        const int fifth = root - 5 >= kBassLow - 4 ? root - 5 : root + 7;
        if (style == BassStyle::OnePerChord) {
            part.Notes.push_back(
                NoteEvent{chord.Beat, chord.Length * 0.85, static_cast<double>(bass), velocity});
            continue;
        }
        // Length 2 with pulse 1 gives 2 pulses; a length of 0.3 still gives 1.
        const int pulses = std::max(1, static_cast<int>(std::round(chord.Length / pulse)));
        for (int p = 0; p < pulses; ++p) {
            // Pulses run bass, fifth, root, fifth, and so on.
            const int pitch = p == 0 ? bass : (p % 2 == 1 ? fifth : root);
            // The first note of a chord leans a little, as the tuba player does.
            const float v = p == 0 ? velocity : velocity * 0.88f;
            part.Notes.push_back(
                NoteEvent{chord.Beat + p * pulse, pulse * 0.55, static_cast<double>(pitch), v});
        }
    }
}

void AddAfterbeats(Piece& piece, Part& part, const std::vector<ChordSpan>& chords,
                   const std::vector<double>& offsets, double length, float velocity) {
    const double pulse = piece.Time.Pulse;
    for (const ChordSpan& chord : chords) {
        const int pulses = std::max(1, static_cast<int>(std::round(chord.Length / pulse)));
        for (int p = 0; p < pulses; ++p) {
            for (double offset : offsets) {
                const double beat = chord.Beat + p * pulse + offset;
                for (std::size_t k = 0; k < chord.Intervals.size(); ++k) {
                    // A seventh chord leaves out its fifth: three voices stay clear.
                    if (chord.Intervals.size() > 3 && k == 2) {
                        continue;
                    }
                    // Each tone is placed in the octave from 55 separately, so the voicing stays
                    // close whatever order the intervals come in.
                    const int pitch = Place(chord.Root + chord.Intervals[k], kChordLow);
                    part.Notes.push_back(
                        NoteEvent{beat, length, static_cast<double>(pitch), velocity});
                }
            }
        }
    }
}

namespace {

// Returns the first chord whose half-open span holds beat, or null; the 1e-6 shift sends a note
// that lands a hair before a chord boundary through rounding to the later chord.
const ChordSpan* ChordAt(const std::vector<ChordSpan>& chords, double beat) {
    for (const ChordSpan& chord : chords) {
        if (beat >= chord.Beat - 1e-6 && beat < chord.Beat + chord.Length - 1e-6) {
            return &chord;
        }
    }
    return nullptr;
}

bool InChord(const ChordSpan& chord, int pitch) {
    // The pitch class is taken relative to the root, so Intervals must be listed in 0..11 to be
    // found.
    const int pc = ((pitch - chord.Root) % 12 + 12) % 12;
    return std::find(chord.Intervals.begin(), chord.Intervals.end(), pc) != chord.Intervals.end();
}

bool InScale(const std::vector<int>& scale, int pitch) {
    // Unlike InChord, this compares absolute pitch classes, since scale lists the key's classes.
    return std::find(scale.begin(), scale.end(), ((pitch % 12) + 12) % 12) != scale.end();
}

// Chord tones are tried from 3 semitones outward to 9, nearest first: against a chord with root 0
// and intervals 0, 4, 7, melody 67 below finds 64. Otherwise a scale step 3 or 4 away, and failing
// both a minor third.
int HarmonyNote(int melody, const ChordSpan* chord, const std::vector<int>& scale, bool above) {
    const int direction = above ? 1 : -1;
    if (chord != nullptr && InChord(*chord, melody)) {
        for (int distance = 3; distance <= 9; ++distance) {
            const int candidate = melody + direction * distance;
            if (InChord(*chord, candidate)) {
                return candidate;
            }
        }
    }
    for (int distance = 3; distance <= 4; ++distance) {
        const int candidate = melody + direction * distance;
        if (InScale(scale, candidate)) {
            return candidate;
        }
    }
    return melody + direction * 3;
}

} // namespace

void AddHarmony(Part& target, const Part& melody, double fromBeat, double toBeat,
                const std::vector<ChordSpan>& chords, const std::vector<int>& scale, bool above,
                float velocityScale) {
    for (const NoteEvent& note : melody.Notes) {
        // The range is half open: a note exactly at toBeat is left out.
        if (note.Beat < fromBeat || note.Beat >= toBeat) {
            continue;
        }
        NoteEvent second = note;
        // Melody pitch is rounded to a whole semitone before the chord and scale tests.
        const int pitch = static_cast<int>(std::lround(note.Pitch));
        second.Pitch = HarmonyNote(pitch, ChordAt(chords, note.Beat), scale, above);
        // Clamping keeps a velocity scale above 1 from pushing a note past full velocity.
        second.Velocity = std::clamp(note.Velocity * velocityScale, 0.0f, 1.0f);
        target.Notes.push_back(second);
    }
}

void Double(Part& target, const Part& source, double fromBeat, double toBeat, int transpose,
            float velocityScale) {
    for (const NoteEvent& note : source.Notes) {
        if (note.Beat < fromBeat || note.Beat >= toBeat) {
            continue;
        }
        NoteEvent copy = note;
        // transpose is in semitones: 12 gives the octave above, 0 a unison doubling.
        copy.Pitch += transpose;
        copy.Velocity = std::clamp(note.Velocity * velocityScale, 0.0f, 1.0f);
        target.Notes.push_back(copy);
    }
}

} // namespace Synth
