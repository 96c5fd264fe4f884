#pragma once

// The editor's proof that a level can be solved: the replay of a
// test-play that solved it, kept beside the level as "level<name>.sol" in
// the replay text form (game/ReplayFile.h) and checked against the level
// by the headless replay runner (game/ReplayRunner.h), as the campaign's
// solutions are.
//
// The proof of a solved test-play is its winning run alone: the blocks the
// player had placed when the soldiers were last sent off, all placed at
// step 0, then "Go!". Blocks cannot be placed while soldiers march, and a
// run always starts from the level's starting units, so that run replays
// the same way whatever was tried and taken back before it.

#include "game/Replay.h"
#include "game/ReplayRunner.h"
#include "util/ByteBuffer.h"

#include <string>

namespace TM {

class IGameAssets;
class Level;

class LevelProof {
public:
    // The blocks the player placed on the level (PlayerPlaced cells), one
    // placement per block in row-major order of their top-left cells, then
    // "Go!".
    static Replay FromPlayerBlocks(const Level& level);

    // The proof's file beside the level file "data/level<name>.dat":
    // "data/level<name>.sol"; empty for anything else.
    static std::string ProofPath(const std::string& levelPath);

    // Plays the proof against the level file's bytes.
    static ReplayRunner::Result Check(const NRV::IO::ByteBuffer& levelBytes, IGameAssets* assets,
                                      const Replay& proof);
};

} // namespace TM
