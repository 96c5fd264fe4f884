#pragma once

// Plays a replay (TM::Replay) against a level without the play state, as
// fast as the machine allows, by the player's rules (TM::PlayerPlacing):
// what the campaign's solutions, the editor's proofs and "tinmarch
// --verify" use to prove a level solvable by the real game logic.
//
// The level's logic runs only while the soldiers march; the replay's steps
// between "Go!" and the next action are run one by one, building time is
// skipped. After the replay's last action the soldiers get WAIT_STEPS more
// steps (less when the target can no longer be reached, TM/Outcome.h).
// A single march longer than MAX_RUN_STEPS is not played out, so a damaged
// or hostile replay cannot keep a verifier busy for days.
//
// A replay whose action cannot happen as written (a block that does not fit
// or is not left, taking back nothing, placing while the soldiers march,
// "Stop" while building) cannot run: the result names the step and why.
// Actions after the level is solved are not played.

#include "game/PlayerPlacing.h"
#include "game/Replay.h"
#include "util/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace TM {

class IGameAssets;
class Level;

class ReplayRunner {
public:
    // Two minutes of marching at normal speed.
    static constexpr std::uint32_t WAIT_STEPS = 50 * 120;
    // Half an hour of marching at normal speed.
    static constexpr std::uint32_t MAX_RUN_STEPS = 50 * 60 * 30;

    enum class Outcome { Solved, NotSolved, CannotRun };

    struct Result {
        Outcome What = Outcome::NotSolved;
        // Logic steps from the last "Go!" to done (the unit of a level's
        // best result), and blocks placed then; 0 unless solved.
        std::uint32_t Steps = 0;
        std::uint32_t Blocks = 0;
        // The replay's step at which the play ended.
        std::uint32_t ReplayStep = 0;
        // Why it could not run ("step 40: the ramp does not fit at (3, 4)").
        std::string Why;
    };

    // Plays on level, which must be freshly loaded with its unit starts
    // stored (Level::Load, Level::StoreUnitStarts); it is left as the play
    // ended. Placed blocks are tinted colour.
    static Result Run(Level& level, const Replay& replay,
                      std::uint32_t colour = PlayerPlacing::BLOCK_COLOR);
    // Loads the level file's bytes into a level of its own whose units
    // ask assets (may be null) for their sizes, and plays on it.
    static Result Run(const NRV::IO::ByteBuffer& levelBytes, IGameAssets* assets,
                      const Replay& replay);

    // "solved in 310 steps", "not solved" or the reason it could not run.
    static std::string Describe(const Result& result);
};

} // namespace TM
