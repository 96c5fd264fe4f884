/*
 * Checks that Trace drops lines while disabled and passes printf-style formatted lines to the
 * installed sink while enabled, cutting long lines to 1000 characters.
 */
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Trace;

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink captures this fixture, so tracing is turned off and the sink removed before the
    // fixture is destroyed and the next test runs.
    void TearDown() override {
        Trace::Enable(false);
        Trace::SetSink({});
    }
    std::vector<std::string> lines;
};

TEST_F(TraceTest, WritesNothingUntilEnabled) {
    Trace::Line("Level.Done %d", 1);
    EXPECT_TRUE(lines.empty());
    Trace::Enable(true);
    Trace::Line("App.StateInitialized %s", "GSMenu");
    Trace::Enable(false);
    Trace::Line("Level.Done %d", 2);
    EXPECT_EQ(lines, std::vector<std::string>{"App.StateInitialized GSMenu"});
}

TEST_F(TraceTest, LongLinesAreCut) {
    Trace::Enable(true);
    std::string text(3000, 'x');
    Trace::Line("%s", text.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(1000, 'x'));
}

} // namespace
