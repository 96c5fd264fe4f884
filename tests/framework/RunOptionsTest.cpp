/*
 * Checks how RunOptions::Parse turns a command line into settings: fixed step, input script,
 * recording, frame count, screenshots, tracing, replay verification, help and version. It also
 * checks that HelpText lists every switch. The shell's own switches (-f, -w, /log:) and plain
 * words such as a level name pass without error. Each malformed switch must add exactly one error,
 * send the same text to the debug output, and leave the affected field at its default.
 * DebugCapture gathers the debug messages raised while it exists.
 */
#include "framework/RunOptions.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Gamebase::RunOptions;
using NRV::Gamebase::ScreenshotRequest;
using Args = std::vector<std::string>;

TEST(RunOptionsTest, ReadsEverySwitchAndLeavesTheShellsOwnAlone) {
    // Created before Parse so that any debug message Parse writes is caught; the empty check below
    // shows this good line raised none.
    NRV::DebugCapture capture;
    RunOptions o =
        RunOptions::Parse({"-f", "--fixed-step", "0.02", "/log:Input.Full", "--script", "play.txt",
                           "--record", "out.txt", "--frames", "300", "--screenshot", "10", "a.tga",
                           "-w", "--screenshot", "300", "b.tga", "--trace"});
    EXPECT_TRUE(o.errors.empty());
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_DOUBLE_EQ(o.fixedStep, 0.02);
    EXPECT_EQ(o.scriptFile, "play.txt");
    EXPECT_EQ(o.recordFile, "out.txt");
    EXPECT_EQ(o.frames, 300u);
    EXPECT_EQ(o.screenshots, (std::vector<ScreenshotRequest>{{10, "a.tga"}, {300, "b.tga"}}));
    EXPECT_TRUE(o.trace);
    EXPECT_FALSE(o.help);
    // True here, where a script, a recording, a frame limit and screenshots are given; false for
    // the second line, which has none of these.
    EXPECT_TRUE(o.NeedsRunControl());

    RunOptions plain = RunOptions::Parse({"-f", "/log:A,B", "level", "--help", "--version"});
    EXPECT_TRUE(plain.errors.empty());
    EXPECT_TRUE(plain.help);
    EXPECT_TRUE(plain.version);
    EXPECT_FALSE(plain.NeedsRunControl());

    // --verify takes the following words, spaces and all, up to the next switch; the "c" after
    // --trace joins no list and raises no error.
    RunOptions verify = RunOptions::Parse({"--verify", "a.sol", "my b.replay", "--trace", "c"});
    EXPECT_TRUE(verify.errors.empty());
    EXPECT_EQ(verify.verifyFiles, (Args{"a.sol", "my b.replay"}));
    EXPECT_TRUE(verify.trace);
}

// One malformed command line, and a piece of text that its single error message must contain.
struct BadCase {
    Args arguments;
    const char* error;
};

TEST(RunOptionsTest, BadSwitchesAreReportedAndIgnored) {
    // Numbers out of range, with trailing letters, or not numbers at all are refused: 4294967296
    // is 2^32, one past the largest 32-bit count, and "0.02s" fails though it begins with a valid
    // number. A value starting with -- is not taken as a file name, and a screenshot frame past
    // the --frames limit is refused.
    const BadCase cases[] = {
        {{"--fixed-step"}, "--fixed-step needs a number of seconds"},
        {{"--fixed-step", "0"}, "--fixed-step 0: the step must be above 0"},
        {{"--fixed-step", "-0.5"}, "--fixed-step -0.5"},
        {{"--fixed-step", "11"}, "--fixed-step 11"},
        {{"--fixed-step", "0.02s"}, "--fixed-step 0.02s"},
        {{"--fixed-step", "nan"}, "--fixed-step nan"},
        {{"--script"}, "--script needs a file name"},
        {{"--script", "--trace"}, "--script needs a file name"},
        {{"--record"}, "--record needs a file name"},
        {{"--frames", "0"}, "--frames 0: the count must be from 1"},
        {{"--frames", "4294967296"}, "--frames 4294967296"},
        {{"--frames", "ten"}, "--frames ten"},
        {{"--screenshot", "5"}, "--screenshot needs a frame number and a file name"},
        {{"--screenshot", "x", "a.tga"}, "--screenshot x: the frame must be"},
        {{"--frames", "5", "--screenshot", "6", "a.tga"}, "the run ends after frame 5"},
        {{"--fixedstep", "0.02"}, "Unknown switch --fixedstep"},
        {{"--"}, "Unknown switch --"},
        {{"--verify", "--trace"}, "--verify needs one or more replay files"},
        {{"--screenshot", "5", "--frames", "9"}, "--screenshot needs a frame number and a file"},
    };
    for (const BadCase& c : cases) {
        NRV::DebugCapture capture;
        RunOptions o = RunOptions::Parse(c.arguments);
        // ASSERT rather than EXPECT, so errors[0] below is read only when exactly one error
        // exists.
        ASSERT_EQ(o.errors.size(), 1u) << c.error;
        EXPECT_NE(o.errors[0].find(c.error), std::string::npos) << o.errors[0];
        EXPECT_TRUE(capture.Contains("RunOptions::Parse ")) << c.error;
        EXPECT_TRUE(capture.Contains(c.error)) << c.error;
        // A refused value is never stored: the step stays at its default of 0.0 and both file
        // names stay empty.
        EXPECT_EQ(o.fixedStep, 0.0) << c.error;
        EXPECT_TRUE(o.scriptFile.empty() && o.recordFile.empty()) << c.error;
    }
    // The switch after a missing value still counts.
    RunOptions o = RunOptions::Parse({"--script", "--trace"});
    EXPECT_TRUE(o.trace);
}

TEST(RunOptionsTest, HelpNamesTheShellsSwitchesToo) {
    std::string help = RunOptions::HelpText();
    // "-f " and "-w " carry a trailing space because "-f" alone would also be found inside
    // "--fixed-step".
    for (const char* name : {"-f ", "-w ", "/log:", "--fixed-step SECONDS", "--script FILE",
                             "--record FILE", "--frames N", "--screenshot FRAME FILE", "--trace",
                             "--verify REPLAY...", "--help", "--version"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    // The help text must end with a newline.
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
