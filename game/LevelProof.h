#pragma once

// The editor's proof that a level can be solved: the replay of a
// test-play that solved it, kept beside the level as "level<name>.sol" in
// the replay text form (game/ReplayFile.h) and checked against the level
// by the headless replay runner (game/ReplayRunner.h), as the campaign's
// solutions are.
//
// The proof of a solved test-play is the play state's recording of the
// solving attempt (game/ReplayRecorder.h): the blocks standing at its start
// at step 0, then every placement, taking back, "Go!" and "Stop" at its
// logic step.

#include "game/Replay.h"
#include "game/ReplayRunner.h"
#include "util/ByteBuffer.h"

#include <string>

namespace TM {

class IGameAssets;

class LevelProof {
public:
    // The proof's file beside the level file "data/level<name>.dat":
    // "data/level<name>.sol"; empty for anything else.
    static std::string ProofPath(const std::string& levelPath);

    // Plays the proof against the level file's bytes.
    static ReplayRunner::Result Check(const NRV::IO::ByteBuffer& levelBytes, IGameAssets* assets,
                                      const Replay& proof);
};

} // namespace TM
