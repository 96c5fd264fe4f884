/*
 * Checks saved replays by running them. Verify loads one replay file, picks the level name from
 * the replay or the file name, and validates that name. It then reads the level bytes through the
 * level files and runs them with ReplayRunner, building the report line along the way. Each early
 * failure puts its reason in the line and returns false. VerifyAll calls Verify for every file,
 * prints each line, and folds the results into an exit code.
 */
#include "game/ReplayVerifier.h"

#include "game/LevelFiles.h"
#include "game/Progress.h"
#include "game/ReplayFile.h"
#include "game/ReplayRunner.h"

#include <filesystem>

namespace TM {

ReplayVerifier::ReplayVerifier(const LevelFiles& levels, IGameAssets* assets)
    : levels_(levels), assets_(assets) {}

bool ReplayVerifier::Verify(const std::string& file, std::string& line) const {
    Replay replay;
    std::string error;
    if (!ReplayFile::Load(file, replay, error)) {
        line = error;
        return false;
    }
    // A replay with an empty level line falls back to the file's stem.
    const std::string name =
        !replay.LevelName.empty() ? replay.LevelName : std::filesystem::path(file).stem().string();
    if (!LevelFiles::IsValidLevelName(name)) {
        line = file + ": no level is called \"" + name + "\"";
        return false;
    }
    const std::string levelFile = "data/" + name + ".dat";
    const NRV::IO::ByteBuffer bytes = levels_.Load(levelFile);
    // An empty buffer is how a missing or unreadable level shows up.
    if (bytes.Empty()) {
        line = file + ": the level " + levelFile + " is missing";
        return false;
    }
    const ReplayRunner::Result result = ReplayRunner::Run(bytes, assets_, replay);
    line = file + ": " + ReplayRunner::Describe(result);
    // Compared only when the replay carries a hash; the note is added whatever the outcome.
    if (replay.LevelHash && *replay.LevelHash != Progress::HashLevel(bytes)) {
        line += " (the level has changed since this replay was made)";
    }
    return result.What == ReplayRunner::Outcome::Solved;
}

int ReplayVerifier::VerifyAll(const std::vector<std::string>& files, std::FILE* out) const {
    bool all = true;
    for (const std::string& file : files) {
        std::string line;
        // Verify comes before the && so every file is still run and printed after an earlier
        // failure.
        all = Verify(file, line) && all;
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fflush(out);
    return all ? 0 : 1;
}

} // namespace TM
