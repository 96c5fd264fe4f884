#pragma once

// Where the game's level files live. The installed levels sit in the
// program's folder, which may not be writable; a player's own and edited
// levels go to the per-user folder. A name such as "data/level3.dat" is
// looked up in the per-user folder first and then in the program's folder,
// so a player can replace or add levels without touching the installation.
// Saving always writes into the per-user folder, through a temporary file
// renamed over the old one, so a crash never leaves half a level behind.

#include "util/ByteBuffer.h"

#include <string>

namespace TM {

class LevelFiles {
public:
    // Both folders are absolute; an empty user folder means "none".
    LevelFiles(std::string userFolder, std::string programFolder);

    // The file's bytes from the first folder that has it; empty when neither
    // has it (the callers treat an empty file as a missing one).
    NRV::IO::ByteBuffer Load(const std::string& name) const;
    // Writes into the per-user folder, creating its sub-folders; false (with
    // a debug message) when there is no user folder or the write fails.
    bool Save(const std::string& name, const NRV::IO::ByteBuffer& bytes) const;

    // Whether an editor's level name may become part of a file name: 1 to
    // 64 letters, digits, '-' and '_'. Anything else could leave the data
    // folder ("../..") or make names the file system refuses.
    static bool IsValidLevelName(const std::string& name);

    const std::string& UserFolder() const { return userFolder_; }
    const std::string& ProgramFolder() const { return programFolder_; }

private:
    std::string userFolder_;
    std::string programFolder_;
};

} // namespace TM
