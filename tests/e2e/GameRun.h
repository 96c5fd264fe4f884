#pragma once

// Runs the real game program, as a player's machine would, for end-to-end
// tests: its own plug-ins, its data beside it, a private home folder (so
// the settings file and saved levels of one test never meet another's), and
// SDL's dummy video and audio drivers unless the test run has a display
// (TINMARCH_TEST_DISPLAY, set for the runs under Xvfb).
//
// Standard output (the trace) and standard error go to files in the work
// folder and are read back when the program has ended. A program that runs
// longer than the time limit is killed and reported with exit code -1.

#include <string>
#include <vector>

namespace E2E {

struct GameResult {
    int exitCode = -1;
    // Standard output, one entry per line.
    std::vector<std::string> trace;
    std::string errors;

    // Whether a trace line equals the text.
    bool Traced(const std::string& line) const;
    // Lines starting with the prefix, in order.
    std::vector<std::string> TracedWith(const std::string& prefix) const;
};

class GameRun {
public:
    // name makes the work folder recognisable: /tmp/tinmarch-e2e-<name>-<pid>.
    explicit GameRun(const std::string& name);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs the program with these arguments in the work folder and waits
    // for it, at most timeLimitSeconds.
    GameResult Run(const std::vector<std::string>& arguments, int timeLimitSeconds = 600);

    // Writes a file into the work folder; its full path.
    std::string WriteFile(const std::string& name, const std::string& text) const;
    // A path in the work folder.
    std::string Path(const std::string& name) const;
    // The game's per-user folder for this run ("NRV Games/Tinmarch").
    std::string UserFolder() const;

    static std::string ProgramPath();

private:
    std::string folder_;
};

// A case name such as "key-and-back" as a test name may hold it
// ("key_and_back"): only letters, digits and underscores.
std::string TestCaseName(std::string name);

} // namespace E2E
