/*
 * Turns the score's text notation into note events and chord spans. Tokens splits text on
 * whitespace, ParseNote reads one melody token, WriteLine and WriteDrums append NoteEvents to a
 * part from a start beat and return the beat after the last token, and ReadChords returns
 * ChordSpans. Problems never stop parsing: Report counts them in piece.Errors and prints them, and
 * CheckBar checks at each bar line that whole bars have passed.
 */
#include "Notation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace Synth {

namespace {

// Tolerance for the bar check, since triplet values such as 2/3 of a beat do not add up exactly in
// floating point.
constexpr double kEpsilon = 1e-6;

// At most 24 characters of the problem's location are printed.
void Report(Piece& piece, std::string_view where, std::string_view text, const char* problem) {
    ++piece.Errors;
    std::fprintf(stderr, "%s: %s in \"%.*s\" at \"%.*s\"\n", piece.Title.c_str(), problem,
                 static_cast<int>(text.size()), text.data(),
                 static_cast<int>(std::min<std::size_t>(where.size(), 24)), where.data());
}

// With 3 beats to a bar, 6 beats since startBeat is 2 bars and passes; 5.5 beats is 1.83 bars and
// is reported.
void CheckBar(Piece& piece, double startBeat, double beat, std::string_view text,
              std::string_view where) {
    const double bars = (beat - startBeat) / piece.Time.BeatsPerBar;
    if (std::fabs(bars - std::round(bars)) > kEpsilon) {
        Report(piece, where, text, "bar does not add up");
    }
}

// Splits on spaces, newlines and tabs only, so a token is never empty; callers rely on that when
// they read token[0].
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

std::optional<int> PitchClass(char letter) {
    switch (letter) {
    case 'c':
    case 'C':
        return 0;
    case 'd':
    case 'D':
        return 2;
    case 'e':
    case 'E':
        return 4;
    case 'f':
    case 'F':
        return 5;
    case 'g':
    case 'G':
        return 7;
    case 'a':
    case 'A':
        return 9;
    case 'b':
    case 'B':
        return 11;
    default:
        return std::nullopt;
    }
}

std::optional<float> Dynamic(std::string_view mark) {
    if (mark == "pp")
        return 0.3f;
    if (mark == "p")
        return 0.42f;
    if (mark == "mp")
        return 0.55f;
    if (mark == "mf")
        return 0.68f;
    if (mark == "f")
        return 0.8f;
    if (mark == "ff")
        return 0.92f;
    return std::nullopt;
}

struct ParsedNote {
    bool Rest = false;
    int Pitch = 0;
    double Beats = 0.0;
};

// Pitch and duration of one melody token with its prefixes removed.
std::optional<ParsedNote> ParseNote(std::string_view token) {
    ParsedNote note;
    std::size_t i = 0;
    if (token.empty()) {
        return std::nullopt;
    }
    if (token[0] == 'r') {
        note.Rest = true;
        i = 1;
    } else {
        const auto pc = PitchClass(token[0]);
        if (!pc) {
            return std::nullopt;
        }
        int pitch = *pc;
        i = 1;
        // Only after the letter is b a flat; any number of accidentals add up, and exactly one
        // octave digit must follow.
        while (i < token.size() && (token[i] == '#' || token[i] == 'b')) {
            pitch += token[i] == '#' ? 1 : -1;
            ++i;
        }
        if (i >= token.size() || token[i] < '0' || token[i] > '9') {
            return std::nullopt;
        }
        // c4 gives 0 + 12 × 5 = 60, a4 gives 69, and bb5 gives 11 − 1 + 72 = 82.
        note.Pitch = pitch + 12 * (token[i] - '0' + 1);
        ++i;
    }
    if (i >= token.size()) {
        return std::nullopt;
    }
    switch (token[i]) {
    case 'w':
        note.Beats = 4.0;
        break;
    case 'h':
        note.Beats = 2.0;
        break;
    case 'q':
        note.Beats = 1.0;
        break;
    case 'e':
        note.Beats = 0.5;
        break;
    case 's':
        note.Beats = 0.25;
        break;
    case 't':
        note.Beats = 0.125;
        break;
    default:
        return std::nullopt;
    }
    // Each dot multiplies the value by 1.5 and each 3 by 2/3: c#6h. is pitch 85 held for 3 beats,
    // and e3 lasts a third of a beat.
    for (++i; i < token.size(); ++i) {
        if (token[i] == '.') {
            note.Beats *= 1.5;
        } else if (token[i] == '3') {
            note.Beats *= 2.0 / 3.0;
        } else {
            return std::nullopt;
        }
    }
    return note;
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Every drum stroke gets a tenth of a beat and pitch 60; drum voices ignore pitch.
void AddStroke(Part& part, double beat, float velocity) {
    part.Notes.push_back(NoteEvent{beat, 0.1, 60.0, Clamp01(velocity)});
}

} // namespace

double WriteLine(Piece& piece, Part& part, double startBeat, std::string_view text,
                 const LineStyle& style) {
    double beat = startBeat;
    // Starts at the same level as mf until a !dynamic token changes it; the level lasts to the end
    // of this text.
    float velocity = 0.68f;
    NoteEvent* previous = nullptr;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            CheckBar(piece, startBeat, beat, text, token);
            continue;
        }
        if (token[0] == '!') {
            const auto level = Dynamic(token.substr(1));
            if (level) {
                velocity = *level;
            } else {
                Report(piece, token, text, "unknown dynamic");
            }
            continue;
        }
        bool accent = false;
        bool tie = false;
        // Prefix characters may come in any order before the note; ^ shortens it to 0.45 of the
        // written value, _ plays it full.
        double articulation = style.Articulation;
        std::size_t i = 0;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            if (c == '>') {
                accent = true;
            } else if (c == '^') {
                articulation = 0.45;
            } else if (c == '_') {
                articulation = 1.0;
            } else if (c == '~') {
                tie = true;
            } else {
                break;
            }
        }
        std::string_view body = token.substr(i);
        const auto parsed = ParseNote(body);
        if (!parsed) {
            Report(piece, token, text, "unreadable note");
            continue;
        }
        if (parsed->Rest) {
            // A rest ends any tie chain, so a ~ right after it is reported.
            previous = nullptr;
        } else if (tie) {
            // A tie adds no event; it stretches the previous note to end where this one would.
            // With articulation 0.9, c5q at beat 0 tied to c5q gives length 1 + 0.9 = 1.9 beats.
            if (previous != nullptr && previous->Pitch == parsed->Pitch + style.Transpose) {
                previous->Length = beat + parsed->Beats * articulation - previous->Beat;
            } else {
                Report(piece, token, text, "tie without a matching note");
            }
        } else {
            // An accent adds 0.15 before the style's scale, and the clamp holds loud accents at 1.
            const float v = (velocity + (accent ? 0.15f : 0.0f)) * style.VelocityScale;
            part.Notes.push_back(NoteEvent{beat, parsed->Beats * articulation,
                                           static_cast<double>(parsed->Pitch + style.Transpose),
                                           Clamp01(v)});
            previous = &part.Notes.back();
        }
        // Time advances by the written value, not the sounding length; an unreadable note skipped
        // above adds no time, so the next bar line is usually reported too.
        beat += parsed->Beats;
    }
    return beat;
}

double WriteDrums(Piece& piece, Part& part, double startBeat, double stepBeats,
                  std::string_view pattern, float velocityScale) {
    const double secondsPerBeat = piece.Time.SecondsPerBeat();
    // Grace strokes sit 30 ms before the beat and roll strokes about 1/26 s apart, converted to
    // beats at this piece's tempo.
    const double graceBeats = 0.03 / secondsPerBeat;
    const double rollStrokeBeats = (1.0 / 26.0) / secondsPerBeat;
    double beat = startBeat;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const float v = velocityScale;
        switch (c) {
        case ' ':
        case '\n':
            continue;
        case '|':
            CheckBar(piece, startBeat, beat, pattern, pattern.substr(i));
            continue;
        case '.':
            break;
        case 'x':
            AddStroke(part, beat, 0.62f * v);
            break;
        case 'X':
            AddStroke(part, beat, 0.92f * v);
            break;
        case 'g':
            AddStroke(part, beat, 0.26f * v);
            break;
        case 'f':
        case 'F':
            // The grace stroke lands before the main one, before startBeat when it is on the first
            // step; d adds two graces.
            AddStroke(part, beat - graceBeats, 0.3f * v);
            AddStroke(part, beat, (c == 'F' ? 0.92f : 0.62f) * v);
            break;
        case 'd':
            AddStroke(part, beat - 2.0 * graceBeats, 0.28f * v);
            AddStroke(part, beat - graceBeats, 0.32f * v);
            AddStroke(part, beat, 0.8f * v);
            break;
        case 'r': {
            // Each following - lengthens the roll by one step: r-- at a step of 0.5 covers 1.5
            // beats, with at least two strokes rising from 0.3 towards 0.7 of the scale.
            std::size_t steps = 1;
            while (i + steps < pattern.size() && pattern[i + steps] == '-') {
                ++steps;
            }
            const double length = static_cast<double>(steps) * stepBeats;
            const int strokes = std::max(2, static_cast<int>(length / rollStrokeBeats));
            for (int s = 0; s < strokes; ++s) {
                const double progress = static_cast<double>(s) / strokes;
                // Alternate hands differ a little, as real sticking does.
                const float hand = (s % 2 == 0) ? 1.0f : 0.88f;
                AddStroke(part, beat + progress * length,
                          (0.3f + 0.4f * static_cast<float>(progress)) * hand * v);
            }
            // Together with the shared step below, beat moves on by the whole roll, and i skips
            // its dashes so they are not read as strokes.
            beat += length - stepBeats;
            i += steps - 1;
            break;
        }
        // An unknown character still takes a step, so later bar lines stay aligned.
        default:
            Report(piece, pattern.substr(i), pattern, "unknown drum stroke");
            break;
        }
        beat += stepBeats;
    }
    return beat;
}

std::vector<ChordSpan> ReadChords(Piece& piece, double startBeat, std::string_view text) {
    std::vector<ChordSpan> chords;
    double beat = startBeat;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            CheckBar(piece, startBeat, beat, text, token);
            continue;
        }
        // A chord token is a root letter, one optional # or b, a quality, an optional /bass and
        // :length in beats, such as C7/E:3 or F:1.5.
        const std::size_t colon = token.find(':');
        const auto root = PitchClass(token[0]);
        if (colon == std::string_view::npos || !root) {
            Report(piece, token, text, "unreadable chord");
            continue;
        }
        ChordSpan chord;
        chord.Beat = beat;
        const std::string_view length = token.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(length.data(), length.data() + length.size(), chord.Length);
        // The whole length text must be a positive number; a rejected chord adds no time.
        if (error != std::errc() || end != length.data() + length.size() || chord.Length <= 0.0) {
            Report(piece, token, text, "unreadable chord length");
            continue;
        }
        std::size_t i = 1;
        int pc = *root;
        if (i < colon && (token[i] == '#' || token[i] == 'b')) {
            pc += token[i] == '#' ? 1 : -1;
            ++i;
        }
        // Adding 12 keeps flats of C in range: Cb gives -1, then 11.
        chord.Root = (pc + 12) % 12;
        chord.Bass = chord.Root;
        std::string_view rest = token.substr(i, colon - i);
        const std::size_t slash = rest.find('/');
        std::string_view quality = rest.substr(0, slash);
        if (slash != std::string_view::npos) {
            std::string_view bass = rest.substr(slash + 1);
            const auto bassRoot = bass.empty() ? std::nullopt : PitchClass(bass[0]);
            if (!bassRoot) {
                Report(piece, token, text, "unreadable bass note");
                continue;
            }
            int b = *bassRoot;
            // Only the bass letter and one following # or b are read: C# gives 1.
            if (bass.size() > 1) {
                b += bass[1] == '#' ? 1 : (bass[1] == 'b' ? -1 : 0);
            }
            chord.Bass = (b + 12) % 12;
        }
        // An empty quality is a major triad; intervals are semitones above the root, so C7/E gives
        // root 0, bass 4 and 0, 4, 7, 10.
        if (quality.empty()) {
            chord.Intervals = {0, 4, 7};
        } else if (quality == "m") {
            chord.Intervals = {0, 3, 7};
        } else if (quality == "7") {
            chord.Intervals = {0, 4, 7, 10};
        } else if (quality == "m7") {
            chord.Intervals = {0, 3, 7, 10};
        } else if (quality == "maj7") {
            chord.Intervals = {0, 4, 7, 11};
        } else if (quality == "6") {
            chord.Intervals = {0, 4, 7, 9};
        } else if (quality == "dim") {
            chord.Intervals = {0, 3, 6};
        } else if (quality == "dim7") {
            chord.Intervals = {0, 3, 6, 9};
        } else if (quality == "sus4") {
            chord.Intervals = {0, 5, 7};
        } else if (quality == "+") {
            chord.Intervals = {0, 4, 8};
        } else {
            Report(piece, token, text, "unknown chord quality");
            continue;
        }
        beat += chord.Length;
        chords.push_back(std::move(chord));
    }
    // Checks the total once more at the end, so the last bar is measured even when the text does
    // not close with a bar line.
    CheckBar(piece, startBeat, beat, text, text.substr(text.size()));
    return chords;
}

} // namespace Synth
