#pragma once

// The command-line switches of an automated or recorded run, beside the
// shell's own "-f", "-w" and "/log:" (which Framework and CXFrameApp read
// and which are left alone here):
//
//     --fixed-step SECONDS     the clock moves exactly that much per frame
//                              pass (above 0, at most 10), so runs repeat
//     --script FILE            input script to play (platform/InputScript.h)
//     --record FILE            write the session's input to FILE as a script
//     --frames N               quit after N frame passes (N from 1)
//     --screenshot FRAME FILE  save frame FRAME to FILE (TGA); repeatable
//     --trace                  trace lines on standard output (RunControl.h)
//     --verify REPLAY...       play the level replays headless and quit (the
//                              game decides how); every argument up to the
//                              next switch is a replay file
//     --help                   print HelpText and quit
//     --version                print the program's version and quit
//
// A switch whose value is missing or out of range, and any other argument
// that begins with "--", is reported (debug message, and a text in Errors)
// and otherwise ignored; the caller decides whether to run anyway. A value
// may not begin with "--", so a forgotten value does not swallow the next
// switch.

#include <cstdint>
#include <string>
#include <vector>

namespace NRV::Gamebase {

struct ScreenshotRequest {
    std::uint32_t frame = 0;
    std::string file;
    bool operator==(const ScreenshotRequest&) const = default;
};

struct RunOptions {
    // Seconds per frame pass; 0 keeps the system clock.
    double fixedStep = 0;
    std::string scriptFile;
    std::string recordFile;
    // 0: no limit.
    std::uint32_t frames = 0;
    std::vector<ScreenshotRequest> screenshots;
    bool trace = false;
    std::vector<std::string> verifyFiles;
    bool help = false;
    bool version = false;
    // One text per problem found, in argument order.
    std::vector<std::string> errors;

    static RunOptions Parse(const std::vector<std::string>& arguments);
    // The usage text, every line ending in a line feed.
    static const char* HelpText();

    // Whether any switch asks for something a RunControl does.
    bool NeedsRunControl() const;
};

} // namespace NRV::Gamebase
