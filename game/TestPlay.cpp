/*
 * Process-wide slot shared by the editor and the test-play state, kept as a function-local static.
 * Begin sets the level bytes and clears the result. End records the result. Clear is Begin with no
 * bytes.
 */
#include "game/TestPlay.h"

#include <utility>

namespace TM {

TestPlay& TestPlay::Instance() {
    static TestPlay slot;
    return slot;
}

void TestPlay::Begin(NRV::IO::ByteBuffer level) {
    level_ = std::move(level);
    outcome_ = Outcome::NONE;
    steps_ = 0;
    solution_ = {};
}

void TestPlay::End(bool solved, std::uint32_t steps, Replay solution) {
    outcome_ = solved ? Outcome::SOLVED : Outcome::NOT_SOLVED;
    steps_ = solved ? steps : 0;
    // An unsolved run keeps neither steps nor a solution, whatever the caller passes in.
    solution_ = solved ? std::move(solution) : Replay();
}

void TestPlay::Clear() {
    Begin({});
}

} // namespace TM
