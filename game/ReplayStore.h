#pragma once

// The player's replays on disk: one file per solving attempt in the
// per-user folder "replays" (beside the configuration), named after the
// level and the local date and time of the solve,
// "level7_2026-12-15_16-20-03.replay" ("_2", "_3", ... added when two
// solves share a second). Names are storable in the progress file (no
// blanks) and are looked up only inside the folder, so a name read from the
// progress file cannot lead elsewhere.

#include "game/Replay.h"

#include <ctime>
#include <string>

namespace TM {

class ReplayStore {
public:
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* EXTENSION = ".replay";

    // folder: the replays folder itself; empty means "none" (nothing is
    // saved or found).
    explicit ReplayStore(std::string folder);

    // The file name for a level's replay solved at that time (local time).
    static std::string NameFor(const std::string& levelName, std::time_t when);
    // Whether a name may be looked up: a storable file name ending in
    // EXTENSION, without folders.
    static bool IsReplayName(const std::string& name);

    // Saves the replay atomically under a fresh name; the name, or "" with a
    // debug message when it could not be written.
    std::string Save(const Replay& replay, std::time_t when) const;
    // Reads a replay saved under that name; false (with a debug message)
    // when the name is not a replay name, or the file is missing or damaged.
    bool Load(const std::string& name, Replay& out) const;

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

} // namespace TM
