/*
 * Builds the in-game march as a Piece: Seat adds six instruments and seven parts, then four
 * strains of 48 beats (A, A', B, A'') are written one after another. Each strain reads its chords
 * first so the tuba, horns and harmony parts can follow them. The last strain ends on the leading
 * bar, so the loop runs from beat 192 back into beat 0.
 */
#include "Arranger.h"
#include "Marches.h"
#include "Notation.h"
#include "Percussion.h"
#include "Winds.h"

#include <string>

namespace Synth {

namespace {

// A beat here is a quarter note: a 6/8 bar is six eighths of 0.5 beats, which is why every chord
// below lasts 3.
constexpr double kStrainBeats = 48.0; // sixteen bars of 6/8
// Step of the snare patterns: six characters to a bar.
constexpr double kEighth = 0.5;

// Pitch classes of the F major scale, F to E, with C as 0; passed as the scale to every AddHarmony
// call, in B as well.
const std::vector<int> kFMajor = {5, 7, 9, 10, 0, 2, 4};

// The first strain without its last bar: a question that rests on C, an
// answer that closes in F.
constexpr const char* kMelodyA = R"(
    a4e c5e f5e a5q f5e | g5q. e5q. | f5e a5e c6e a5q f5e | g5h. |
    d6q bb5e f5q d5e | c6q a5e f5q a5e | g5e a5e bb5e d6q bb5e | c6h. |
    a4e c5e f5e a5q f5e | g5q. e5q. | f5e a5e d6e c6q a5e | bb5h. |
    bb5q g5e d6q bb5e | a5q f5e c6q a5e | g5e e5e c5e e5e g5e bb5e |)";
// The same, its held bars filled with a turning figure, for A'.
constexpr const char* kMelodyAFilled = R"(
    a4e c5e f5e a5q f5e | g5q. e5q. | f5e a5e c6e a5q f5e | g5q. e5e f5e g5e |
    d6q bb5e f5q d5e | c6q a5e f5q a5e | g5e a5e bb5e d6q bb5e | c6q. bb5e a5e g5e |
    a4e c5e f5e a5q f5e | g5q. e5q. | f5e a5e d6e c6q a5e | bb5q. d6e c6e bb5e |
    bb5q g5e d6q bb5e | a5q f5e c6q a5e | g5e e5e c5e e5e g5e bb5e |)";
// Fifteen bars, matching the fifteen bars of each A melody; the chosen ending supplies the
// sixteenth.
constexpr const char* kChordsA = R"(
    F:3 | C7/E:3 | F:3 | C:3 | Bb:3 | F/A:3 | Gm:3 | C:3 |
    F:3 | C7/E:3 | Dm:3 | Bb:3 | Gm7:3 | F/C:3 | C7:3 |)";
// The strain's last bar: held at home, or stepping down into the first bar
// again at the loop point.
constexpr const char* kEndingHome = " f5h. |";
constexpr const char* kChordsHome = " F:3 |";
// Fills the bar with the same three beats as the held f5h., so the strain stays 48 beats either
// way.
constexpr const char* kEndingLead = " f5q. c5e bb4e g4e |";
// Splits the last bar into two dotted-quarter chords so C7 sounds under the step down.
constexpr const char* kChordsLead = " F:1.5 C7:1.5 |";

// The second strain, in D minor, turns back through C7.
constexpr const char* kMelodyB = R"(
    f5q a5e d6q a5e | e5q. a5q. | f5e e5e d5e f5e a5e d6e | c#6h. |
    bb5q d6e g5q bb5e | a5q f5e d5q f5e | g5e f5e e5e c#5e e5e g5e | d5h. |
    d6q bb5e f5q bb5e | c6q a5e f5q a5e | bb5e a5e g5e d5q g5e | e5h. |
    f5q a5e c6q a5e | f#5q a5e c6q a5e | bb5q g5e d5q g5e | c6e bb5e g5e e5e d5e c5e |)";
constexpr const char* kChordsB = R"(
    Dm:3 | A7/C#:3 | Dm:3 | A7:3 | Gm:3 | Dm/F:3 | A7:3 | Dm:3 |
    Bb:3 | F/A:3 | Gm:3 | C:3 | F:3 | D7/F#:3 | Gm:3 | C7:3 |)";

// One character per eighth; r-- is a roll over three eighths (1.5 beats), and f is a flam whose
// grace stroke lands just before its beat, before beat 0 in the very first bar.
constexpr const char* kSnareA = R"(
    f..g.. | x..g.g | x..g.. | x.gx.. | f..g.. | x..g.g | x..x.. | x..r-- |
    f..g.. | x..g.g | x..g.. | x.gx.. | f..g.. | x..g.g | x.gx.g | x..r-- |)";
constexpr const char* kSnareB = R"(
    g..... | g..g.. | g..... | g..r-- | g..... | g..g.. | g..... | x..r-- |
    g..... | g..g.. | g..... | g..r-- | g..... | g..g.. | x..x.. | x..r-- |)";
// One character per dotted quarter.
constexpr const char* kBassDrumA = R"(
    Xx | X. | Xx | X. | Xx | X. | Xx | X. | Xx | X. | Xx | X. | Xx | X. | Xx | X. |)";
// Mostly one stroke every other bar for the softer strain, with the A pattern's figure in the last
// two bars.
constexpr const char* kBassDrumB = R"(
    X. | .. | X. | .. | X. | .. | X. | .. | X. | .. | X. | .. | X. | .. | Xx | X. |)";

// Pointers to the parts Seat creates inside the piece; the arrangement writes notes through them.
struct Band {
    Part* Flute;
    Part* SecondFlute;
    Part* Glockenspiel;
    Part* Horns;
    Part* Tuba;
    Part* Snare;
    Part* BassDrum;
};

Band Seat(Piece& piece) {
    const Instrument* flute = piece.AddInstrument<Flute>(Flute::Kind::Concert);
    const Instrument* glockenspiel = piece.AddInstrument<Glockenspiel>();
    const Instrument* horn = piece.AddInstrument<Horn>();
    const Instrument* tuba = piece.AddInstrument<Tuba>();
    const Instrument* snare = piece.AddInstrument<SnareDrum>();
    const Instrument* bassDrum = piece.AddInstrument<BassDrum>();

    // Sets a part's mix values: gain in dB, pan, reverb send and timing jitter, which the mixer
    // scales by a random value in [-1, 1) and adds in seconds.
    auto seat = [&](const char* name, const Instrument* voice, float gainDb, float pan, float send,
                    double jitter) {
        Part& part = piece.AddPart(name, voice);
        part.GainDb = gainDb;
        part.Pan = pan;
        part.ReverbSend = send;
        part.Jitter = jitter;
        return &part;
    };
    Band band{};
    band.Flute = seat("flute", flute, 0.0f, -0.1f, 0.3f, 0.002);
    // Both flute parts share one instrument; they differ only in level, pan, send and jitter.
    band.SecondFlute = seat("second flute", flute, -5.0f, -0.45f, 0.35f, 0.003);
    band.Glockenspiel = seat("glockenspiel", glockenspiel, -12.0f, 0.5f, 0.4f, 0.0);
    band.Horns = seat("horns", horn, -12.0f, 0.3f, 0.35f, 0.004);
    band.Tuba = seat("tuba", tuba, -4.0f, 0.0f, 0.2f, 0.002);
    band.Snare = seat("snare", snare, -5.0f, 0.25f, 0.3f, 0.003);
    band.BassDrum = seat("bass drum", bassDrum, -7.0f, 0.0f, 0.25f, 0.002);
    return band;
}

// The A strain's melody, plain or filled, and chords with one of its two
// endings.
struct Strain {
    std::string Melody;
    std::string Chords;
};

// The endings start with a space so their first token does not run into the closing bar line of
// the melody text.
Strain StrainA(bool filled, bool leadBack) {
    return {std::string(filled ? kMelodyAFilled : kMelodyA) +
                (leadBack ? kEndingLead : kEndingHome),
            std::string(kChordsA) + (leadBack ? kChordsLead : kChordsHome)};
}

} // namespace

Piece IngameMarch() {
    Piece piece;
    piece.Title = "ingame march";
    piece.Time = Meter{114.0, 3.0, 1.5};
    piece.Room = RoomSettings{0.82, 0.4, 0.9};
    piece.RoomLevel = 1.0f;
    Band band = Seat(piece);

    double at = 0.0;
    // A: the flute alone over a light accompaniment.
    {
        const Strain a = StrainA(false, false);
        const auto chords = ReadChords(piece, at, a.Chords);
        // WriteLine's returned end beat goes unused; at advances by kStrainBeats instead.
        WriteLine(piece, *band.Flute, at, a.Melody, {0, 0.8f, 0.9});
        AddBass(piece, *band.Tuba, chords, BassStyle::RootFifth, 0.55f);
        AddAfterbeats(piece, *band.Horns, chords, {1.0}, 0.4, 0.45f);
        WriteDrums(piece, *band.Snare, at, kEighth, kSnareA, 0.6f);
        // Bass drum steps are a dotted quarter, 1.5 beats, two to a bar.
        WriteDrums(piece, *band.BassDrum, at, 1.5, kBassDrumA, 0.6f);
        at += kStrainBeats;
    }
    // A': a second flute in thirds, the glockenspiel doubling the tune.
    {
        const Strain a = StrainA(true, false);
        const auto chords = ReadChords(piece, at, a.Chords);
        WriteLine(piece, *band.Flute, at, a.Melody, {0, 0.85f, 0.9});
        AddHarmony(*band.SecondFlute, *band.Flute, at, at + kStrainBeats, chords, kFMajor, false,
                   0.85f);
        Double(*band.Glockenspiel, *band.Flute, at, at + kStrainBeats, 0, 0.6f);
        AddBass(piece, *band.Tuba, chords, BassStyle::RootFifth, 0.6f);
        AddAfterbeats(piece, *band.Horns, chords, {1.0}, 0.4, 0.5f);
        WriteDrums(piece, *band.Snare, at, kEighth, kSnareA, 0.65f);
        WriteDrums(piece, *band.BassDrum, at, 1.5, kBassDrumA, 0.65f);
        at += kStrainBeats;
    }
    // B: D minor, softer and smoother; the bass holds each chord.
    {
        const auto chords = ReadChords(piece, at, kChordsB);
        WriteLine(piece, *band.Flute, at, kMelodyB, {0, 0.72f, 0.97});
        // Harmony only over the second half of B: 24 beats is eight bars.
        AddHarmony(*band.SecondFlute, *band.Flute, at + 24.0, at + kStrainBeats, chords, kFMajor,
                   false, 0.8f);
        AddBass(piece, *band.Tuba, chords, BassStyle::OnePerChord, 0.5f);
        AddAfterbeats(piece, *band.Horns, chords, {0.5, 1.0}, 0.35, 0.38f);
        WriteDrums(piece, *band.Snare, at, kEighth, kSnareB, 0.55f);
        WriteDrums(piece, *band.BassDrum, at, 1.5, kBassDrumB, 0.55f);
        at += kStrainBeats;
    }
    // A'': the fullest strain, the glockenspiel in thirds above, ending on
    // the step down that leads into the first bar again.
    {
        const Strain a = StrainA(false, true);
        const auto chords = ReadChords(piece, at, a.Chords);
        WriteLine(piece, *band.Flute, at, a.Melody, {0, 0.95f, 0.9});
        AddHarmony(*band.SecondFlute, *band.Flute, at, at + kStrainBeats, chords, kFMajor, false,
                   0.85f);
        AddHarmony(*band.Glockenspiel, *band.Flute, at, at + kStrainBeats, chords, kFMajor, true,
                   0.5f);
        AddBass(piece, *band.Tuba, chords, BassStyle::RootFifth, 0.65f);
        AddAfterbeats(piece, *band.Horns, chords, {1.0}, 0.4, 0.55f);
        WriteDrums(piece, *band.Snare, at, kEighth, kSnareA, 0.72f);
        WriteDrums(piece, *band.BassDrum, at, 1.5, kBassDrumA, 0.7f);
        at += kStrainBeats;
    }
    // Four strains of 48 beats make 192, which LoopFrames turns into the loop's frame count.
    piece.LengthBeats = at;
    return piece;
}

} // namespace Synth
