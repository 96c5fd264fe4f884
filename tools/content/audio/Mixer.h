// Renders a piece: every note through its part's instrument, panned into a
// stereo mix, with each part's send into one shared room.
#pragma once

#include "Buffer.h"
#include "Score.h"

namespace Synth {

struct MixOptions {
    // Looped: the result is exactly LengthBeats long; whatever sounds past
    // the end (releases, the room's tail, flams before beat 0) is wrapped to
    // the start so the file repeats without a seam. Not looped: the result
    // runs on until TailSeconds after the last beat.
    bool Loop = false;
    double TailSeconds = 3.0;
    std::uint64_t Seed = 1;
};

StereoBuffer RenderPiece(const Piece& piece, const MixOptions& options);

// Frames of one pass of a looped piece.
std::size_t LoopFrames(const Piece& piece);

} // namespace Synth
