/*
 * Tests the NRV debug output. DebugPrint, Warning and Error take printf-style formats, add their
 * tag and a line feed, obey the flags and prefix in the DebugSettings singleton, and cut long
 * text. Their messages are recorded by the innermost live DebugCapture. The fixture's capture
 * collects each test's messages, and TearDown restores default settings so that one test's flags
 * or prefix do not reach the next.
 */
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DebugOutputTest : public ::testing::Test {
protected:
    void TearDown() override { NRV::DebugSettings::Instance() = NRV::DebugSettings{}; }
    NRV::DebugCapture capture;
};

TEST_F(DebugOutputTest, DebugPrintAppendsLineFeedAndCountsTerminator) {
    NRV::DebugPrint("a %d", 5);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], "a 5\n");
    // The viewer receives the text with its terminating zero: 5 bytes.
    EXPECT_EQ(capture.Messages()[0].size() + 1, 5u);
}

TEST_F(DebugOutputTest, WarningAndErrorCarryTheirTagWithoutBlank) {
    NRV::Warning("w%s", "x");
    NRV::Error("e");
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0], "[Warning]wx\n");
    EXPECT_EQ(capture.Messages()[1], "[Error]e\n");
}

TEST_F(DebugOutputTest, FlagsSilenceEachKind) {
    // With only ERRORS set, DebugPrint and Warning produce nothing.
    NRV::DebugSettings::Instance().Flags = NRV::DebugSettings::ERRORS;
    NRV::DebugPrint("p");
    NRV::Warning("w");
    NRV::Error("e");
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], "[Error]e\n");
}

TEST_F(DebugOutputTest, PrefixGoesInFrontOfEveryMessage) {
    NRV::DebugSettings::Instance().Prefix = "game: ";
    NRV::DebugPrint("hello");
    EXPECT_EQ(capture.Messages().at(0), "game: hello\n");
}

TEST_F(DebugOutputTest, OverlongTextIsCutAndStillEndsTheLine) {
    std::string huge(40000, 'x');
    NRV::DebugPrint("%s", huge.c_str());
    NRV::Warning("%s", huge.c_str());
    ASSERT_EQ(capture.Messages().size(), 2u);
    // DebugPrint keeps 24999 characters and Warning 4998, tag included, and the last character is
    // the line feed.
    EXPECT_EQ(capture.Messages()[0].size(), 24999u);
    EXPECT_EQ(capture.Messages()[0].back(), '\n');
    EXPECT_EQ(capture.Messages()[1].size(), 4998u);
    EXPECT_EQ(capture.Messages()[1].back(), '\n');
}

TEST_F(DebugOutputTest, PercentInAnArgumentArrivesUnchanged) {
    // The argument is copied as plain text, so its percent signs are not read as formats.
    NRV::DebugPrint("%s", "100% %s %n");
    EXPECT_EQ(capture.Messages().at(0), "100% %s %n\n");
}

TEST_F(DebugOutputTest, InnermostCaptureRecords) {
    {
        // The inner capture takes messages while it lives, and the fixture's outer capture gets
        // none of them.
        NRV::DebugCapture inner;
        NRV::DebugPrint("inner");
        EXPECT_TRUE(inner.Contains("inner"));
    }
    NRV::DebugPrint("outer");
    EXPECT_FALSE(capture.Contains("inner"));
    EXPECT_TRUE(capture.Contains("outer"));
}

} // namespace
