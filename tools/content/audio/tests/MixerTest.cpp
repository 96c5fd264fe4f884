/*
 * Tests the mixer's looped rendering and FoldTail with inputs whose results can be checked by
 * hand. Blip is a fixed 100-sample burst that ignores the note it is given. Where its energy lands
 * in the mix shows where the mixer placed each note and how it wrapped sound past the loop end
 * back to the start.
 */
#include "Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Synth {
namespace {

// A 100-sample 2 kHz burst: easy to find wherever the mixer puts it.
class Blip : public Instrument {
public:
    MonoBuffer Render(const PlayedNote&, Random&) const override {
        MonoBuffer out(100);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<float>(std::sin(kTwoPi * 2000.0 * i / kSampleRate));
        }
        return out;
    }
};

double Energy(const StereoBuffer& b, std::size_t first, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum += b.Left[i] * b.Left[i] + b.Right[i] * b.Right[i];
    }
    return sum;
}

// One beat at 60 bpm makes a loop of exactly kSampleRate frames. The first note starts 50 frames
// before the end, so half a blip should sit at the end and half wrap to the start. The note at
// beat -0.5 should land whole at the middle, with twice the half-blip energy.
TEST(MixerTest, LoopedRenderWrapsWhatSoundsAcrossTheLoopPoint) {
    Piece piece;
    piece.Time = Meter{60.0, 1.0, 1.0}; // one beat per second
    piece.LengthBeats = 1.0;
    piece.RoomLevel = 0.0f;
    Part& part = piece.AddPart("blip", piece.AddInstrument<Blip>());
    const double halfBlip = 50.0 / kSampleRate;
    part.Notes.push_back({1.0 - halfBlip, 0.1, 60.0, 1.0f}); // straddles the end
    part.Notes.push_back({-0.5, 0.1, 60.0, 1.0f});           // before the start

    MixOptions options;
    options.Loop = true;
    options.TailSeconds = 0.5;
    const StereoBuffer mix = RenderPiece(piece, options);
    ASSERT_EQ(mix.Frames(), static_cast<std::size_t>(kSampleRate));
    const double half = Energy(mix, 0, 50);
    EXPECT_GT(half, 1.0);
    EXPECT_NEAR(Energy(mix, kSampleRate - 50, 50), half, half * 0.2);
    EXPECT_GT(Energy(mix, kSampleRate / 2, 100), 2.0 * half * 0.8);
    // A long stretch just after the wrapped half-blip must stay almost silent.
    EXPECT_LT(Energy(mix, 200, 20000), half * 0.01);
}

TEST(MixerTest, FoldTailWrapsATailLongerThanTheLoop) {
    StereoBuffer b(10);
    for (std::size_t i = 0; i < 10; ++i) {
        b.Left[i] = 1.0f;
        b.Right[i] = static_cast<float>(i);
    }
    // Each frame i is added into frame i mod 4: Right[1] sums frames 1, 5 and 9, giving 15.
    FoldTail(b, 4);
    ASSERT_EQ(b.Frames(), 4u);
    EXPECT_FLOAT_EQ(b.Left[0], 3.0f); // frames 0, 4 and 8
    EXPECT_FLOAT_EQ(b.Left[3], 2.0f); // frames 3 and 7
    EXPECT_FLOAT_EQ(b.Right[1], 1.0f + 5.0f + 9.0f);
}

} // namespace
} // namespace Synth
