#pragma once

// Records the player's attempt at a level as a replay (TM::Replay) while the
// play state runs it, and keeps the replay clock: the play state's logic
// steps from the attempt's start, building time counted in whole 0.02 s
// steps and marching time by the steps the level ran.
//
// An attempt starts at the level's load and again at every "Stop": its
// replay then begins with the player's placements and takings back so far,
// all at step 0 (in their order, so replaced blocks come back as they did),
// and the clock starts from 0. So the replay of a solving attempt shows
// that attempt alone, from the blocks standing at its start.

#include "game/Geometry.h"
#include "game/Replay.h"

#include <cstdint>
#include <string>

namespace TM {

class ReplayRecorder {
public:
    // Starts afresh for a level just loaded.
    void Begin(std::string levelName, std::uint64_t levelHash, std::string version);

    // Building time passed (negative or not-a-number time is ignored).
    void Build(float seconds);
    // One logic step of the marching level ran.
    void Stepped();

    void Placed(std::int32_t kind, std::uint32_t variant, Point cell);
    void Taken(Point cell);
    void Went();
    // "Stop": ends the attempt; the next starts with the blocks standing.
    void Stopped();

    std::uint32_t Step() const { return step_; }
    const Replay& Attempt() const { return replay_; }

private:
    void Add(ReplayAction action);

    Replay replay_;
    std::uint32_t step_ = 0;
    float buildTime_ = 0.0f;
};

} // namespace TM
