#pragma once

// The hand-over between the editor and the test-play state: the editor puts
// the level being edited here (as level file bytes, never written to disk)
// and pushes "GSTestPlay"; that state plays these bytes and, when it ends,
// leaves here whether the level was solved. The editor reads the outcome
// when it is uncovered again.
//
// One process-wide slot: there is one editor and at most one test-play at a
// time, and the two states are created by name, so they share no object.

#include "game/Replay.h"
#include "util/ByteBuffer.h"

#include <cstdint>

namespace TM {

class TestPlay {
public:
    enum class Outcome { NONE, SOLVED, NOT_SOLVED };

    static TestPlay& Instance();

    // Starts a test-play of these bytes; the outcome becomes NONE.
    void Begin(NRV::IO::ByteBuffer level);
    const NRV::IO::ByteBuffer& LevelBytes() const { return level_; }
    // Called once by the test-play state as it leaves; solution is the
    // replay that solved the level (empty when not solved).
    void End(bool solved, std::uint32_t steps, Replay solution = {});
    const Replay& Solution() const { return solution_; }
    Outcome Result() const { return outcome_; }
    // Logic steps from "Go!" to solved; 0 unless SOLVED.
    std::uint32_t Steps() const { return steps_; }
    // Forgets the level and the outcome.
    void Clear();

private:
    NRV::IO::ByteBuffer level_;
    Outcome outcome_ = Outcome::NONE;
    std::uint32_t steps_ = 0;
    Replay solution_;
};

} // namespace TM
