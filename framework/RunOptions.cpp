/*
 * Turns the command-line switches into RunOptions. Arguments that do not start with "--" are
 * skipped, each known switch takes its values from the arguments that follow it, and every problem
 * is printed, added to errors, and then parsing goes on. Once all switches are read, screenshots
 * later than the frame limit are reported, since the two switches may come in either order.
 * HelpText gives the usage text, and NeedsRunControl tells whether any switch asks for a
 * RunControl.
 */
#include "framework/RunOptions.h"

#include "platform/DebugOutput.h"
#include "platform/FixedStepClock.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace NRV::Gamebase {

namespace {

bool ParseFrame(const std::string& text, std::uint32_t& out) {
    // The whole text must be an unsigned 32-bit number and not zero: "12x" fails because parsing
    // stops at 'x', "4294967296" fails as out of range, and "-1" fails at the sign.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out != 0;
}

bool ParseSeconds(const std::string& text, double& out) {
    // The whole text must be a finite double in (0, MAX_STEP]: "0.02" and "1e-3" pass, while
    // "inf", "0" and "-1" fail.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out) &&
           out > 0 && out <= Platform::FixedStepClock::MAX_STEP;
}

bool IsSwitch(std::string_view argument) {
    // Single-dash and slash arguments such as "-f" or "/log:..." are not switches here, so the
    // loop skips them.
    return argument.size() >= 2 && argument.substr(0, 2) == "--";
}

} // namespace

RunOptions RunOptions::Parse(const std::vector<std::string>& arguments) {
    RunOptions options;
    auto fail = [&](std::string text) {
        DebugPrint("RunOptions::Parse %s", text.c_str());
        options.errors.push_back(std::move(text));
    };
    // The value after arguments[i], or null (with a report) when there is none.
    auto value = [&](std::size_t& i, const std::string& name,
                     const char* what) -> const std::string* {
        // A following "--" argument is never taken as a value: "--script --trace" reports the
        // missing file, and because i does not move, --trace is still read.
        if (i + 1 >= arguments.size() || IsSwitch(arguments[i + 1])) {
            fail(name + " needs " + what);
            return nullptr;
        }
        // Advancing i makes the loop skip the value it just used.
        return &arguments[++i];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!IsSwitch(argument)) {
            continue;
        }
        if (argument == "--fixed-step") {
            if (const std::string* seconds = value(i, argument, "a number of seconds")) {
                if (!ParseSeconds(*seconds, options.fixedStep)) {
                    // A rejected step is reset to 0 so the option stays off; when the switch is
                    // repeated, the last good value wins.
                    options.fixedStep = 0;
                    fail("--fixed-step " + *seconds +
                         ": the step must be above 0 and at most 10 s");
                }
            }
        } else if (argument == "--script") {
            if (const std::string* file = value(i, argument, "a file name")) {
                options.scriptFile = *file;
            }
        } else if (argument == "--record") {
            if (const std::string* file = value(i, argument, "a file name")) {
                options.recordFile = *file;
            }
        } else if (argument == "--frames") {
            if (const std::string* count = value(i, argument, "a number of frames")) {
                if (!ParseFrame(*count, options.frames)) {
                    options.frames = 0;
                    fail("--frames " + *count + ": the count must be from 1 to 4294967295");
                }
            }
        } else if (argument == "--screenshot") {
            // --screenshot takes two values; when the frame is bad, the file argument after it is
            // left to the loop, which skips it because it does not start with "--".
            const std::string* frame = value(i, argument, "a frame number and a file name");
            if (frame == nullptr) {
                continue;
            }
            ScreenshotRequest request;
            if (!ParseFrame(*frame, request.frame)) {
                fail("--screenshot " + *frame + ": the frame must be from 1 to 4294967295");
                continue;
            }
            // The file is taken only after the frame number has parsed.
            if (const std::string* file = value(i, argument, "a frame number and a file name")) {
                request.file = *file;
                options.screenshots.push_back(std::move(request));
            }
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--verify") {
            const std::size_t first = i + 1;
            // Every following argument up to the next switch is taken, so "--verify a b --trace"
            // collects a and b and then reads --trace.
            while (i + 1 < arguments.size() && !IsSwitch(arguments[i + 1])) {
                options.verifyFiles.push_back(arguments[++i]);
            }
            // If i did not move, no file followed the switch.
            if (i + 1 == first) {
                fail("--verify needs one or more replay files");
            }
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            fail("Unknown switch " + argument);
        }
    }
    // Example: with --frames 10, a screenshot of frame 12 is reported here, because the run ends
    // before that frame is drawn.
    if (options.frames != 0) {
        for (const ScreenshotRequest& request : options.screenshots) {
            if (request.frame > options.frames) {
                fail("--screenshot " + std::to_string(request.frame) + " " + request.file +
                     ": the run ends after frame " + std::to_string(options.frames));
            }
        }
    }
    return options;
}

const char* RunOptions::HelpText() {
    return "Usage: tinmarch [switches]\n"
           "  -f                       full screen\n"
           "  -w                       in a window\n"
           "  /log:NAME[,NAME...]      send the named log channels to the debug viewer\n"
           "  --fixed-step SECONDS     advance the clock by exactly SECONDS per frame pass\n"
           "  --script FILE            play the input script FILE\n"
           "  --record FILE            write this session's input to FILE as a script\n"
           "  --frames N               quit after N frame passes\n"
           "  --screenshot FRAME FILE  save frame FRAME to FILE (TGA); may be repeated\n"
           "  --trace                  write game states, levels, soldiers and settings\n"
           "                           to standard output, one line each\n"
           "  --verify REPLAY...       play each level replay headless, print whether it\n"
           "                           solves its level, and quit (exit code 0 when all do)\n"
           "  --help                   show this text and quit\n"
           "  --version                show the version and quit\n";
}

bool RunOptions::NeedsRunControl() const {
    // --help, --version and --verify alone do not call for a RunControl.
    return fixedStep > 0 || !scriptFile.empty() || !recordFile.empty() || frames != 0 ||
           !screenshots.empty() || trace;
}

} // namespace NRV::Gamebase
