/*
 * Tests the score readers: WriteLine for melody lines, WriteDrums for drum steps and ReadChords
 * for chord symbols. Each test starts from a fixture with a fixed meter and an empty Part. It then
 * checks the notes or chords produced, the beat each reader returns as its end, and how many
 * mistakes were added to piece.Errors.
 */
#include "Notation.h"

#include <gtest/gtest.h>

namespace Synth {
namespace {

struct NotationFixture : ::testing::Test {
    Piece piece;
    Part part;

    NotationFixture() {
        piece.Title = "test";
        piece.Time = Meter{120.0, 2.0, 1.0};
    }
};

// One expected result per note text: pitch as a MIDI number and length in beats.
struct NoteCase {
    const char* Text;
    double Pitch;
    double Beats;
};

// Pitches follow MIDI numbering with c4 at 60, so a4 is 69, bb3 58 and f#5 78. Lengths: q is 1
// beat, h 2, w 4, e 0.5, s 0.25; a dot adds half (e. is 0.75), and e3 is a third of a beat.
TEST_F(NotationFixture, ReadsPitchAndDurationOfEachNoteForm) {
    const NoteCase cases[] = {
        {"c4q", 60.0, 1.0},         {"a4h", 69.0, 2.0},   {"bb3e.", 58.0, 0.75},
        {"f#5e3", 78.0, 1.0 / 3.0}, {"c#6s", 85.0, 0.25}, {"g2w", 43.0, 4.0},
    };
    for (const NoteCase& c : cases) {
        part.Notes.clear();
        const double end = WriteLine(piece, part, 0.0, c.Text, {0, 1.0f, 1.0});
        ASSERT_EQ(part.Notes.size(), 1u) << c.Text;
        EXPECT_DOUBLE_EQ(part.Notes[0].Pitch, c.Pitch) << c.Text;
        EXPECT_DOUBLE_EQ(part.Notes[0].Length, c.Beats) << c.Text;
        EXPECT_DOUBLE_EQ(end, c.Beats) << c.Text;
    }
    EXPECT_EQ(piece.Errors, 0);
}

TEST_F(NotationFixture, RestsTiesAndArticulationShapeTheNotes) {
    // From beat 4 the four quarter slots end at beat 8, and the bad token adds no length, so e5q
    // falls on beat 7. The expected 74 is c5's 72 plus the 2 in the options, and 1.9 is the whole
    // first quarter plus 0.9 of the tied one.
    const double end = WriteLine(piece, part, 4.0, "^c5q ~c5q | rq >!f e5q", {2, 1.0f, 0.9});
    EXPECT_DOUBLE_EQ(end, 8.0);
    ASSERT_EQ(part.Notes.size(), 2u);
    // The tie carries the staccato note on to the end of the tied quarter.
    EXPECT_DOUBLE_EQ(part.Notes[0].Beat, 4.0);
    EXPECT_DOUBLE_EQ(part.Notes[0].Length, 1.9);
    EXPECT_DOUBLE_EQ(part.Notes[0].Pitch, 74.0);
    EXPECT_DOUBLE_EQ(part.Notes[1].Beat, 7.0);
    EXPECT_EQ(piece.Errors, 1); // ">!f" is no note
}

// Errors accumulate on the same piece across calls, so the expected count is the sum over all four
// lines.
TEST_F(NotationFixture, CountsEveryMistakeInAScore) {
    WriteLine(piece, part, 0.0, "c4q c4e | c4q c4q |");     // short bar puts both off
    WriteLine(piece, part, 0.0, "h4q c4 c4x ~d4q");         // bad letter, no length, bad tie
    WriteDrums(piece, part, 0.0, 0.25, "x.x. z |");         // unknown stroke, short bar
    ReadChords(piece, 0.0, "C:2 | Hm:2 | C:x | Cmaj9:2 |"); // three bad chords
    EXPECT_EQ(piece.Errors, 2 + 4 + 2 + 3);
}

// Roots and basses are pitch classes with C as 0: D is 2, F# 6, Bb 10. Intervals are semitones
// above the root. The second chord starts at 2 + 1.5 = 3.5, after D7's 1.5 beats.
TEST_F(NotationFixture, ReadsChordRootQualityAndBass) {
    const auto chords = ReadChords(piece, 2.0, "D7/F#:1.5 Bbm:0.5 | F#dim7:2 |");
    EXPECT_EQ(piece.Errors, 0);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0].Root, 2);
    EXPECT_EQ(chords[0].Bass, 6);
    EXPECT_EQ(chords[0].Intervals, (std::vector<int>{0, 4, 7, 10}));
    EXPECT_DOUBLE_EQ(chords[1].Beat, 3.5);
    EXPECT_EQ(chords[1].Root, 10);
    EXPECT_EQ(chords[1].Intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(chords[2].Bass, 6);
    EXPECT_EQ(chords[2].Intervals, (std::vector<int>{0, 3, 6, 9}));
}

// Eight steps of 0.25 beat end at beat 2. The flam's grace stroke comes just before beat 0 and is
// quieter than the main stroke at index 1, while the roll fills the four steps from beat 1.
TEST_F(NotationFixture, FlamsLeadTheirBeatAndRollsGrowThroughTheirSteps) {
    const double end = WriteDrums(piece, part, 0.0, 0.25, "F... r---");
    EXPECT_DOUBLE_EQ(end, 2.0);
    EXPECT_EQ(piece.Errors, 0);
    ASSERT_GE(part.Notes.size(), 6u);
    EXPECT_LT(part.Notes[0].Beat, 0.0);
    EXPECT_LT(part.Notes[0].Velocity, part.Notes[1].Velocity);
    EXPECT_DOUBLE_EQ(part.Notes[1].Beat, 0.0);
    // Roll strokes fill beat 1 to 2 and get louder from first to last.
    const NoteEvent& first = part.Notes[2];
    const NoteEvent& last = part.Notes.back();
    EXPECT_DOUBLE_EQ(first.Beat, 1.0);
    EXPECT_LT(last.Beat, 2.0);
    EXPECT_GT(last.Velocity, first.Velocity);
}

} // namespace
} // namespace Synth
