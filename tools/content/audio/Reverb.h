// A small stereo room: eight parallel damped comb filters and four series
// all-passes per side (the classic Schroeder/Moorer arrangement), with the
// right side's delays slightly longer so the two sides decorrelate. Linear
// and time-invariant, so a looped piece can fold the reverb's tail back onto
// its start.
#pragma once

#include "Buffer.h"

namespace Synth {

struct RoomSettings {
    double Size = 0.78;    // comb feedback; higher rings longer
    double Damping = 0.35; // high-frequency loss per pass, 0..1
    double Width = 1.0;    // 0 mono, 1 full stereo
};

// The wet signal only, for a mono send.
StereoBuffer Reverberate(const MonoBuffer& send, const RoomSettings& room);

} // namespace Synth
