#pragma once

// The developers' console: the shell's recent messages, at most 49 lines,
// oldest first. The application shell derives from it, adds the overlay
// (opened with F11) and handles the commands typed there.

#include <deque>
#include <string>

namespace NRV::Gamebase {

class Console {
public:
    static constexpr std::size_t MAX_LINES = 49;

    virtual ~Console() = default;

    // Runs one command line; by default hands it to ProcessCommand.
    virtual void ExecuteCommand(const std::string& line) { ProcessCommand(line); }
    // Interprets one command line. The console itself knows no commands.
    virtual void ProcessCommand(const std::string&) {}

    // Adds a line formatted into at most 2999 characters (longer texts are
    // cut); the oldest line goes once there are more than MAX_LINES.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::deque<std::string>& Lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
};

} // namespace NRV::Gamebase
