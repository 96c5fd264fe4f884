#include "Arranger.h"
#include "Marches.h"
#include "Notation.h"
#include "Percussion.h"
#include "Winds.h"

namespace Synth {

namespace {

constexpr double kStrainBeats = 32.0; // sixteen bars of 2/4
constexpr double kSixteenth = 0.25;

const std::vector<int> kGMajor = {7, 9, 11, 0, 2, 4, 6};
const std::vector<int> kCMajor = {0, 2, 4, 5, 7, 9, 11};

// The first strain: an eight-bar question ending on D, its answer on G.
constexpr const char* kMelodyA = R"(
    >g5e. a5s b5e g5e | d6q b5q | c6e. b5s a5e c6e | b5q g5q |
    e6e. d6s c6e e6e | d6e. c6s b5e d6e | c#6e b5e a5e g5e | f#5e a5e >d6q |
    >g5e. a5s b5e g5e | d6q b5q | c6e. b5s a5e c6e | b5q g5q |
    e6e g6e e6e c6e | d6e. b5s g5e b5e | a5e. c6s f#5e a5e | >g5q rq |)";
// A'' varies the tune: the held bars become broken chords that climb.
constexpr const char* kMelodyAGrand = R"(
    >g5e. a5s b5e g5e | d6q b5q | c6e. b5s a5e c6e | b5e g5e d5e g5e |
    e6e. d6s c6e e6e | d6e. c6s b5e d6e | c#6e b5e a5e g5e | f#5e a5e d6e f#6e |
    >g6e. f#6s d6e b5e | d6q b5q | c6e. b5s a5e c6e | b5e d6e g6e d6e |
    e6e g6e e6e c6e | d6e. b5s g5e b5e | a5e. c6s f#5e a5e | >g5q >g6q |)";
constexpr const char* kChordsA = R"(
    G:2 | G:2 | D7:2 | G:2 | C:2 | G/B:2 | A7:2 | D:2 |
    G:2 | G:2 | D7:2 | G:2 | C:2 | G/D:2 | D7:2 | G:2 |)";

// The second strain turns to E minor and comes home over a dominant pedal.
constexpr const char* kMelodyB = R"(
    e6q b5q | c6e b5e a5e c6e | b5e a5e f#5e a5e | g5q e5q |
    e5e g5e c6e e6e | d6q b5q | c#6e d6e e6e c#6e | d6q rq |
    e6q b5q | c6e b5e a5e c6e | b5e a5e f#5e d#5e | e5e f#5e g5e a5e |
    e6e. d6s c6e b5e | b5e a5e g5e b5e | a5e f#5e a5e c6e | >d6q rq |)";
constexpr const char* kChordsB = R"(
    Em:2 | Am/C:2 | B7:2 | Em:2 | C:2 | G/D:2 | A7:2 | D:2 |
    Em:2 | Am/C:2 | B7:2 | Em:2 | C:2 | G/D:2 | D7:2 | D7:2 |)";

// The trio, in C major, sings in long notes.
constexpr const char* kMelodyTrio = R"(
    >e5q. f5e | g5h | f5q. e5e | d5h |
    b4e c5e d5e f5e | e5q g5q | f#5e g5e a5e c6e | b5h |
    >e5q. f5e | g5h | a5q. c6e | g5h |
    a5e g5e f5e a5e | g5q e5q | d5e f5e b5e d6e | c6q rq |)";
constexpr const char* kChordsTrio = R"(
    C:2 | C:2 | G7:2 | G7:2 | G7:2 | C:2 | D7/F#:2 | G:2 |
    C:2 | C:2 | F:2 | C/E:2 | F:2 | C/G:2 | G7:2 | C:2 |)";

// Four bars that turn from C back to the dominant of G; the drum roll of the
// last bar lands on the first bar of the piece.
constexpr const char* kMelodyTurn = R"(
    >c6e g5e e5e g5e | >c#6e a5e e5e a5e | d6e. c6s b5e a5e | >d6q rq |)";
constexpr const char* kChordsTurn = R"(C:2 | A7:2 | D7:2 | D7:2 |)";

constexpr const char* kSnareMarch = R"(
    f.x.X.x. | f.xxX.x. | f.x.X.x. | f.xgX.d. | f.x.X.x. | f.xxX.x. | F.x.F.x. | X...r--- |
    f.x.X.x. | f.xxX.x. | f.x.X.x. | f.xgX.d. | f.x.X.x. | f.xxX.x. | F.x.F.x. | X...r--- |)";
constexpr const char* kSnareSong = R"(
    x.g.x.g. | x.ggx.g. | x.g.x.g. | x.ggd... | x.g.x.g. | x.ggx.g. | x.g.x.g. | X...r--- |
    x.g.x.g. | x.ggx.g. | x.g.x.g. | x.ggd... | x.g.x.g. | x.ggx.g. | F.x.F.x. | F.x.r--- |)";
constexpr const char* kSnareTrio = R"(
    g...x... | g...x... | g...x... | g.g.x... | g...x... | g...x... | g...x... | g...r--- |
    g...x... | g...x... | g...x... | g.g.x... | g...x... | g...x... | g.g.x.g. | x...r--- |)";
constexpr const char* kSnareTurn = R"(F.F.F.F. | F.F.F.F. | X.x.X.x. | r------- |)";

// One character per beat: the big drum on both beats, leaning on the first.
constexpr const char* kBassDrumStrain = R"(
    Xx | Xx | Xx | Xx | Xx | Xx | Xx | X. | Xx | Xx | Xx | Xx | Xx | Xx | Xx | X. |)";
constexpr const char* kBassDrumTurn = "Xx | Xx | Xx | X. |";

struct Band {
    Part* Fife;
    Part* SecondFife;
    Part* Glockenspiel;
    Part* Trumpet;
    Part* Horns;
    Part* Tuba;
    Part* Snare;
    Part* BassDrum;
    Part* Cymbals;
};

Band Seat(Piece& piece) {
    const Instrument* fife = piece.AddInstrument<Flute>(Flute::Kind::Fife);
    const Instrument* glockenspiel = piece.AddInstrument<Glockenspiel>();
    const Instrument* trumpet = piece.AddInstrument<Trumpet>();
    const Instrument* horn = piece.AddInstrument<Horn>();
    const Instrument* tuba = piece.AddInstrument<Tuba>();
    const Instrument* snare = piece.AddInstrument<SnareDrum>();
    const Instrument* bassDrum = piece.AddInstrument<BassDrum>();
    const Instrument* cymbals = piece.AddInstrument<Cymbals>();

    Band band{};
    auto seat = [&](const char* name, const Instrument* voice, float gainDb, float pan, float send,
                    double jitter) {
        Part& part = piece.AddPart(name, voice);
        part.GainDb = gainDb;
        part.Pan = pan;
        part.ReverbSend = send;
        part.Jitter = jitter;
        return &part;
    };
    band.Fife = seat("fife", fife, -1.0f, -0.1f, 0.25f, 0.002);
    band.SecondFife = seat("second fife", fife, -5.0f, -0.45f, 0.3f, 0.003);
    band.Glockenspiel = seat("glockenspiel", glockenspiel, -9.0f, 0.5f, 0.35f, 0.0);
    band.Trumpet = seat("trumpet", trumpet, -7.0f, 0.35f, 0.3f, 0.003);
    band.Horns = seat("horns", horn, -11.0f, 0.3f, 0.3f, 0.004);
    band.Tuba = seat("tuba", tuba, -3.0f, 0.0f, 0.15f, 0.002);
    band.Snare = seat("snare", snare, -2.0f, 0.2f, 0.25f, 0.003);
    band.BassDrum = seat("bass drum", bassDrum, -4.0f, 0.0f, 0.2f, 0.002);
    band.Cymbals = seat("cymbals", cymbals, -10.0f, -0.3f, 0.3f, 0.0);
    return band;
}

// Oom-pah under a chord line: the tuba on the beats, the horns between them.
void Accompany(Piece& piece, Band& band, const std::vector<ChordSpan>& chords, float level) {
    AddBass(piece, *band.Tuba, chords, BassStyle::RootFifth, 0.75f * level);
    AddAfterbeats(piece, *band.Horns, chords, {0.5}, 0.3, 0.55f * level);
}

} // namespace

Piece TitleMarch() {
    Piece piece;
    piece.Title = "title march";
    piece.Time = Meter{116.0, 2.0, 1.0};
    piece.Room = RoomSettings{0.8, 0.3, 0.9};
    piece.RoomLevel = 0.9f;
    Band band = Seat(piece);

    double at = 0.0;
    // A: the fife alone over the band.
    {
        const auto chords = ReadChords(piece, at, kChordsA);
        WriteLine(piece, *band.Fife, at, kMelodyA, {0, 0.9f, 0.85});
        Accompany(piece, band, chords, 0.85f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareMarch, 0.85f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 0.75f);
        at += kStrainBeats;
    }
    // A': a second fife in thirds and the glockenspiel join.
    {
        const auto chords = ReadChords(piece, at, kChordsA);
        WriteLine(piece, *band.Fife, at, kMelodyA, {0, 1.0f, 0.85});
        AddHarmony(*band.SecondFife, *band.Fife, at, at + kStrainBeats, chords, kGMajor, false,
                   0.9f);
        Double(*band.Glockenspiel, *band.Fife, at, at + kStrainBeats, 0, 0.8f);
        Accompany(piece, band, chords, 0.95f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareMarch, 0.95f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 0.85f);
        WriteDrums(piece, *band.Cymbals, at, 2.0, "X . . . . . . . X . . . . . . .", 0.7f);
        at += kStrainBeats;
    }
    // B: the fife sings legato in E minor, the drums step back.
    {
        const auto chords = ReadChords(piece, at, kChordsB);
        WriteLine(piece, *band.Fife, at, kMelodyB, {0, 0.85f, 0.97});
        AddHarmony(*band.SecondFife, *band.Fife, at + 16.0, at + kStrainBeats, chords, kGMajor,
                   false, 0.8f);
        Accompany(piece, band, chords, 0.75f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareSong, 0.8f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 0.6f);
        at += kStrainBeats;
    }
    // A'': everyone, the fife varying its tune, the trumpet playing the plain
    // one an octave below.
    {
        const auto chords = ReadChords(piece, at, kChordsA);
        WriteLine(piece, *band.Fife, at, kMelodyAGrand, {0, 1.15f, 0.85});
        WriteLine(piece, *band.Trumpet, at, kMelodyA, {-12, 1.05f, 0.8});
        AddHarmony(*band.SecondFife, *band.Fife, at, at + kStrainBeats, chords, kGMajor, false,
                   0.9f);
        Double(*band.Glockenspiel, *band.Fife, at, at + kStrainBeats, 0, 0.85f);
        Accompany(piece, band, chords, 1.05f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareMarch, 1.05f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 1.0f);
        WriteDrums(piece, *band.Cymbals, at, 2.0, "X . . . X . . . X . . . X . . .", 0.8f);
        at += kStrainBeats;
    }
    // Trio: quiet, in C major, the melody low on the fife.
    {
        const auto chords = ReadChords(piece, at, kChordsTrio);
        WriteLine(piece, *band.Fife, at, kMelodyTrio, {0, 0.75f, 0.95});
        Accompany(piece, band, chords, 0.65f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareTrio, 0.75f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 0.5f);
        at += kStrainBeats;
    }
    // Trio again, grandly: the trumpet takes the tune, the fife soars an
    // octave above and the glockenspiel adds thirds on top.
    {
        const auto chords = ReadChords(piece, at, kChordsTrio);
        WriteLine(piece, *band.Trumpet, at, kMelodyTrio, {0, 1.1f, 0.95});
        WriteLine(piece, *band.Fife, at, kMelodyTrio, {12, 0.95f, 0.95});
        AddHarmony(*band.Glockenspiel, *band.Fife, at, at + kStrainBeats, chords, kCMajor, true,
                   0.7f);
        Accompany(piece, band, chords, 1.0f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareMarch, 1.0f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumStrain, 0.95f);
        WriteDrums(piece, *band.Cymbals, at, 2.0, "X . . . . . . . X . . . . . . .", 0.75f);
        at += kStrainBeats;
    }
    // The turn back to G, in unison.
    {
        const auto chords = ReadChords(piece, at, kChordsTurn);
        WriteLine(piece, *band.Fife, at, kMelodyTurn, {0, 1.1f, 0.85});
        WriteLine(piece, *band.Trumpet, at, kMelodyTurn, {-12, 1.0f, 0.85});
        Accompany(piece, band, chords, 1.0f);
        WriteDrums(piece, *band.Snare, at, kSixteenth, kSnareTurn, 1.0f);
        WriteDrums(piece, *band.BassDrum, at, 1.0, kBassDrumTurn, 0.9f);
        at += 8.0;
    }
    piece.LengthBeats = at;
    return piece;
}

} // namespace Synth
