#pragma once

// "tinmarch --verify REPLAY...": plays each replay headless against its
// level (TM::ReplayRunner) and prints one line per file, so designers and
// the test command prove levels solvable through the real program:
//   <file>: solved in <steps> steps
//   <file>: not solved
//   <file>: <why it could not run>
// A solved replay made on another version of the level (its hash differs)
// adds " (the level has changed since this replay was made)".
//
// The level is the replay's "level" line, else the file's name without its
// extension ("data/levels/level7.sol" plays "level7"); it is read as
// "data/<name>.dat" through the level files (per-user folder first). Names
// are limited as editor level names are (LevelFiles::IsValidLevelName), so
// a replay cannot make the verifier read files outside the data folders.

#include <cstdio>
#include <string>
#include <vector>

namespace TM {

class IGameAssets;
class LevelFiles;

class ReplayVerifier {
public:
    // Both are used, not owned; assets (may be null) give the units their
    // sizes and must be those the game plays with.
    ReplayVerifier(const LevelFiles& levels, IGameAssets* assets);

    // The line for one file (without a line end); true when it solved.
    bool Verify(const std::string& file, std::string& line) const;
    // Writes every file's line to out; 0 when all solved, else 1.
    int VerifyAll(const std::vector<std::string>& files, std::FILE* out) const;

private:
    const LevelFiles& levels_;
    IGameAssets* assets_;
};

} // namespace TM
