#pragma once

// The run trace: one line per thing an automated run wants to compare
// (game states entering and leaving, levels loaded, soldiers arriving or
// drowning, a level done, a setting changed), written to standard output and
// nothing else there. Off by default; while off, Line costs one test of a
// flag, so game code calls it unconditionally.
//
// Lines are formatted like printf, cut at 1000 characters, and end with a
// line feed that Line adds. Outside text goes in as an argument ("%s"),
// never as the format. Output is flushed after every line, so a trace read
// through a pipe is complete up to the last event even if the run dies.

#include <functional>
#include <string_view>

namespace NRV {

class Trace {
public:
    static void Enable(bool on);
    static bool Enabled();

    static void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Where lines go instead of standard output (tests); an empty function
    // restores standard output. The line comes without its line feed.
    using Sink = std::function<void(std::string_view line)>;
    static void SetSink(Sink sink);
};

} // namespace NRV
