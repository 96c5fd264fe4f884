/*
 * Checks the debug logging service. Each channel has two separate switches: a viewer side that
 * sends text to the platform debug output, and a file side that appends lines to "log.txt". Log
 * writes text exactly as given. LogFormat writes only when the viewer side is on. The fixture
 * creates a scratch folder and changes into it so the relative log path resolves there. TearDown
 * changes back and resets the global DebugSettings singleton, so flags a test changes do not carry
 * into the next test. The DebugCapture member collects what reaches the debug output.
 */
#include "framework/DebugService.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each test in a scratch folder of its own, where the service's
// "log.txt" lands.
class DebugServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must end with exactly
        // those six characters and be a writable buffer.
        std::string pattern = (fs::temp_directory_path() / "debugservice-XXXXXX").string();
        // A failed ASSERT in SetUp stops the test before it can change folder or write anywhere
        // else.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previous = fs::current_path();
        // The logger was built before this line runs, so these tests depend on the relative log
        // path being resolved when Log writes, not when the logger is constructed.
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
        // Tests such as the one that sets Flags to WARNINGS change a process-wide singleton, so it
        // is set back to a default-constructed value here.
        NRV::DebugSettings::Instance() = NRV::DebugSettings{};
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
    fs::path previous;
    NRV::DebugCapture capture;
    NRV::DebugService logger;
};

TEST_F(DebugServiceTest, ChannelSidesAreSwitchedSeparately) {
    EXPECT_FALSE(logger.IsViewerEnabled("Input.Full"));
    EXPECT_FALSE(logger.IsFileEnabled("Input.Full"));

    logger.EnableViewer("Input.Full", true);
    EXPECT_TRUE(logger.IsViewerEnabled("Input.Full"));
    EXPECT_FALSE(logger.IsFileEnabled("Input.Full"));
    // Channel names are matched case-sensitively.
    EXPECT_FALSE(logger.IsViewerEnabled("input.full"));

    logger.EnableFile("Input.General", true);
    EXPECT_TRUE(logger.IsFileEnabled("Input.General"));
    EXPECT_FALSE(logger.IsViewerEnabled("Input.General"));

    logger.EnableViewer("Input.Full", false);
    EXPECT_FALSE(logger.IsViewerEnabled("Input.Full"));
}

TEST_F(DebugServiceTest, LogSendsTheTextUnchangedToTheViewer) {
    logger.EnableViewer("Input.General", true);
    // Format directives in Log text are not expanded; the viewer side adds only a trailing "\n".
    logger.Log("Input.General", "100% %s %n");
    // A channel that was never switched on produces nothing, so exactly one message is expected.
    logger.Log("Input.Full", "switched off");
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], "100% %s %n\n");
    // A channel switched on only for the viewer does not create the log file.
    EXPECT_FALSE(fs::exists("log.txt"));

    // The viewer side follows the switch of the debug prints.
    NRV::DebugSettings::Instance().Flags = NRV::DebugSettings::WARNINGS;
    // With Flags set to WARNINGS, an enabled viewer channel stays silent, so the count is still
    // one.
    logger.Log("Input.General", "silent");
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST_F(DebugServiceTest, LogAppendsLinesToTheLogFile) {
    {
        // Existing content shows that Log appends to the file instead of truncating it.
        std::ofstream earlier("log.txt", std::ios::binary);
        earlier << "earlier\r\n";
    }
    logger.EnableFile("Input.General", true);
    logger.Log("Input.General", "abc");
    logger.Log("Input.General", "100% %s");
    // Lines in the file end in "\r\n", while the viewer side ends them in "\n".
    EXPECT_EQ(ReadFile("log.txt"), "earlier\r\nabc\r\n100% %s\r\n");
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(DebugServiceTest, LogFormatNeedsTheViewerSide) {
    logger.EnableFile("File.Only", true);
    // A channel enabled only for the file gets nothing from LogFormat, neither a file nor a
    // message.
    logger.LogFormat("File.Only", "value %d", 5);
    EXPECT_FALSE(fs::exists("log.txt"));
    EXPECT_TRUE(capture.Messages().empty());

    logger.EnableViewer("Both", true);
    logger.EnableFile("Both", true);
    // The "%d" passed as an argument is copied literally and not expanded a second time.
    logger.LogFormat("Both", "value %d %s", 5, "%d");
    EXPECT_EQ(capture.Messages().at(0), "value 5 %d\n");
    EXPECT_EQ(ReadFile("log.txt"), "value 5 %d\r\n");
}

TEST_F(DebugServiceTest, LogFormatCutsLongTexts) {
    logger.EnableViewer("Input.Full", true);
    std::string huge(9000, 'x');
    logger.LogFormat("Input.Full", "%s", huge.c_str());
    ASSERT_EQ(capture.Messages().size(), 1u);
    // The 9000 characters are cut to FORMAT_BUFFER - 1 before the newline is added.
    EXPECT_EQ(capture.Messages()[0], std::string(NRV::DebugService::FORMAT_BUFFER - 1, 'x') + "\n");
}

TEST_F(DebugServiceTest, UnopenableLogFileGetsNothing) {
    // The parent folder does not exist; the service does not create it and reports the failure
    // through the debug output instead.
    NRV::DebugService misplaced((folder / "missing" / "log.txt").string());
    misplaced.EnableFile("Input.General", true);
    misplaced.Log("Input.General", "lost");
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_TRUE(capture.Contains("DebugService::Log Cannot open"));
}

} // namespace
