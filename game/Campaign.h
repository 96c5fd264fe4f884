#pragma once

// The campaign as a player meets it: the numbered level files
// "data/level1.dat", "data/level2.dat", ... up to the first number no folder
// has; which of them a player may open; where "Play" continues; and the
// player's own levels, the editor's saves that are not campaign levels.
//
// Unlock rule: a level is open when it is solved, or when no more than
// OPEN_AHEAD unsolved levels come before it, so a player stuck on one level
// can still go on. A level changed since it was solved counts as unsolved.

#include "game/LevelFiles.h"
#include "game/Progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TM {

struct CampaignLevel {
    std::string File;
    std::uint64_t Hash = 0;
    NRV::IO::ByteBuffer Bytes;
};

class Campaign {
public:
    static constexpr std::size_t OPEN_AHEAD = 3;
    // Levels 1 to FIRST_SET form the gentle first set, which teaches one
    // rule at a time; the levels after it are the harder second set.
    static constexpr std::size_t FIRST_SET = 25;
    // Stops the scan of numbered files: more than any campaign has.
    static constexpr int MAX_LEVELS = 999;

    static std::string FileName(int number);

    // A level file's bytes by name; empty when missing.
    using Loader = std::function<NRV::IO::ByteBuffer(const std::string&)>;

    // The campaign's files with their bytes and hashes, in order.
    static std::vector<CampaignLevel> Scan(const Loader& load);
    static std::vector<CampaignLevel> Scan(const LevelFiles& files);
    // The campaign number of a file name such as "data/level12.dat"; 0 for
    // any other name.
    static int NumberOf(const std::string& file);
    // The per-user folder's "data/level<name>.dat" files that are not among
    // the campaign's names, newest first (by modification time, then name),
    // as names such as "data/levelcastle.dat". Only names the editor could
    // have written are listed.
    static std::vector<std::string> OwnLevels(const LevelFiles& files,
                                              const std::vector<CampaignLevel>& campaign);

    // solved[i]: whether level i + 1 counts as solved.
    static bool IsOpen(const std::vector<bool>& solved, std::size_t index);
    // The 0-based index of the first unsolved level; 0 when all are solved,
    // so a player who has finished everything starts again at the start.
    static std::size_t FirstUnsolved(const std::vector<bool>& solved);

    // Which of the levels count as solved in the progress.
    static std::vector<bool> Solved(const std::vector<CampaignLevel>& levels,
                                    const Progress& progress);
};

} // namespace TM
