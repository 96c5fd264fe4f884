/*
 * Exercises the channel between the program and an external viewer over a Unix socket in
 * XDG_RUNTIME_DIR. It covers the framing of outgoing messages, replies turned into WM_COPYDATA for
 * the window, and folder and socket permissions. It also covers stale socket files, full send
 * buffers, reconnect timing and broken frames from the viewer. Each test plays the viewer itself
 * with ViewerListener and ViewerConnection, and drives the program side through Drain, Poll and
 * Send.
 */
#include "platform/ViewerChannel.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageQueue.h"
#include "platform/ViewerSocket.h"
#include "platform/Window.h"
#include "tests/platform/MessagePump.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using PlatformTest::Drain;

// The window procedure is a plain function, so what it receives is kept here; SetUp empties both
// before each test.
std::vector<std::string> copyTexts;
std::vector<CopyData> copyRecords;

LResult CopyDataProcedure(WindowHandle window, std::uint32_t message, WParam w, LParam l) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const CopyData*>(l);
        copyRecords.push_back(*data);
        // cbData counts the terminating zero, so the stored text is one byte shorter. Returning 1
        // acknowledges the message.
        copyTexts.emplace_back(static_cast<const char*>(data->lpData), data->cbData - 1);
        return 1;
    }
    return MessageQueue::DefaultProcedure(window, message, w, l);
}

// Each test gets its own private runtime folder, so a viewer the developer
// runs is never disturbed.
class ViewerChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            oldRuntime_ = old;
            hadRuntime_ = true;
        }
        // mkdtemp replaces the six Xs and creates the folder with mode 0700, which the permission
        // test checks.
        std::string pattern = (std::filesystem::temp_directory_path() / "viewerXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        // Resetting the channel and the queue keeps state from a previous test from carrying over
        // into this folder.
        ViewerChannel::Reset();
        MessageQueue::Clear();
        copyTexts.clear();
        copyRecords.clear();
    }
    void TearDown() override {
        ViewerChannel::Reset();
        MessageQueue::Clear();
        // Removes the folder with any socket file a test left behind, then restores the runtime
        // variable exactly, unsetting it if it had been absent.
        std::filesystem::remove_all(folder_);
        if (hadRuntime_) {
            setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }

    std::string folder_;
    std::string oldRuntime_;
    bool hadRuntime_ = false;
};

TEST_F(ViewerChannelTest, MessagesTravelFramedAndRepliesArriveAsCopyData) {
    auto window = Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 0, CopyDataProcedure, nullptr);
    ASSERT_NE(window, nullptr);
    auto listener = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->Path(), folder_ + "/VezidAvaz V2");

    // No connection exists yet, so this print connects, and the connection waits until the
    // listener accepts it.
    NRV::DebugPrint("a %d", 5);
    auto viewer = listener->Accept();
    ASSERT_NE(viewer, nullptr);
    // On the wire: count 5 (little-endian), "a 5\n" and the terminating zero.
    const char expected[] = {5, 0, 0, 0, 'a', ' ', '5', '\n', '\0'};
    char bytes[sizeof expected] = {};
    // MSG_WAITALL blocks until all nine bytes have come, so a frame split over several writes
    // still compares whole.
    ASSERT_EQ(recv(viewer->Fd(), bytes, sizeof bytes, MSG_WAITALL), ssize_t(sizeof bytes));
    EXPECT_EQ(std::string(bytes, sizeof bytes), std::string(expected, sizeof expected));

    // The connection is kept: the next message uses it.
    EXPECT_TRUE(NRV::SendToViewer("second"));
    std::vector<std::string> texts;
    EXPECT_TRUE(viewer->Receive(texts));
    EXPECT_EQ(texts, std::vector<std::string>{"second"});
    EXPECT_EQ(listener->Accept(), nullptr);

    // A reply from the viewer reaches the window only when the message loop runs. Drain pumps it,
    // and it arrives with dwData 0 and cbData 9: eight text bytes plus the zero.
    ASSERT_TRUE(viewer->Send("[set]a=b"));
    Drain();
    ASSERT_EQ(copyTexts.size(), 1u);
    EXPECT_EQ(copyTexts[0], "[set]a=b");
    EXPECT_EQ(copyRecords[0].dwData, 0u);
    EXPECT_EQ(copyRecords[0].cbData, 9u);
}

TEST_F(ViewerChannelTest, FolderAndSocketArePrivateToTheUser) {
    auto listener = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(listener, nullptr);
    struct stat st {};
    ASSERT_EQ(stat(folder_.c_str(), &st), 0);
    // Only the owner may enter the folder (0700) or use the socket (0600).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(listener->Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Destroying the listener deletes its socket file.
    listener.reset();
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/VezidAvaz V2"));

    // A folder others may enter is refused by both sides.
    chmod(folder_.c_str(), 0755);
    EXPECT_EQ(ViewerListener::Listen(NRV::VIEWER_TITLE), nullptr);
    EXPECT_FALSE(ViewerChannel::Send(NRV::VIEWER_TITLE, "x"));
    EXPECT_EQ(ViewerChannel::SocketPath(NRV::VIEWER_TITLE), "");
}

TEST_F(ViewerChannelTest, StaleSocketIsReplacedButALiveViewerIsNot) {
    auto first = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(first, nullptr);
    // A second listener is refused while the first one still answers.
    EXPECT_EQ(ViewerListener::Listen(NRV::VIEWER_TITLE), nullptr);

    // Leave the socket file behind with nobody listening.
    std::string path = first->Path();
    std::string kept = path + ".kept";
    // Destroying the listener unlinks the socket file, so a hard link keeps it and the rename puts
    // it back with nobody behind it.
    ASSERT_EQ(link(path.c_str(), kept.c_str()), 0);
    first.reset();
    ASSERT_EQ(rename(kept.c_str(), path.c_str()), 0);
    // Connecting to the leftover file fails, yet Listen then takes the name over because nobody
    // answers on it.
    EXPECT_FALSE(ViewerChannel::Send(NRV::VIEWER_TITLE, "nobody"));
    EXPECT_NE(ViewerListener::Listen(NRV::VIEWER_TITLE), nullptr);
}

TEST_F(ViewerChannelTest, WithoutAViewerMessagesAreDropped) {
    EXPECT_FALSE(ViewerChannel::Send(NRV::VIEWER_TITLE, "lost"));
    EXPECT_FALSE(NRV::SendToViewer("lost"));
}

TEST_F(ViewerChannelTest, AStalledViewerLosesMessagesButNotTheFraming) {
    auto listener = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(listener, nullptr);
    // This first send makes the connection that the viewer then accepts.
    ASSERT_TRUE(ViewerChannel::Send(NRV::VIEWER_TITLE, "first"));
    auto viewer = listener->Accept();
    ASSERT_NE(viewer, nullptr);
    // The viewer reads nothing while the program keeps sending.
    const std::string big(20000, 'x');
    int sent = 0;
    // Each 20000-byte frame fills the socket buffer further until Send reports failure. The cap of
    // 1000 only stops an endless loop, and ASSERT_LT checks that a failure did come.
    while (sent < 1000 && ViewerChannel::Send(NRV::VIEWER_TITLE, big)) {
        ++sent;
    }
    ASSERT_LT(sent, 1000);
    std::vector<std::string> texts;
    viewer->Receive(texts);
    // Every message that was reported sent arrived whole.
    ASSERT_EQ(texts.size(), std::size_t(sent) + 1);
    EXPECT_EQ(texts[0], "first");
    for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], big);
    }
    // Once the viewer has caught up, messages go through again.
    ASSERT_TRUE(ViewerChannel::Send(NRV::VIEWER_TITLE, "after"));
    std::unique_ptr<ViewerConnection> fresh;
    ViewerConnection* receiver = viewer.get();
    // The program may have closed the stalled connection after a failed send. In that case "after"
    // comes over a new connection, which must be accepted first.
    if (!viewer->IsOpen()) {
        fresh = listener->Accept();
        ASSERT_NE(fresh, nullptr);
        receiver = fresh.get();
    }
    texts.clear();
    receiver->Receive(texts);
    EXPECT_EQ(texts, std::vector<std::string>{"after"});
}

// A clock whose counter is in milliseconds (frequency 1000), starting at 5000. Sleep advances time
// instead of waiting, so the test decides when a retry falls due.
class SteppedClock : public ClockSource {
public:
    std::uint64_t ms = 5000;
    std::uint64_t Counter() override { return ms; }
    std::uint64_t Frequency() override { return 1000; }
    void Sleep(std::uint32_t d) override { ms += d; }
};

TEST_F(ViewerChannelTest, MessagePumpRetriesAboutOnceASecond) {
    auto owned = std::make_unique<SteppedClock>();
    SteppedClock* clock = owned.get();
    // SetSource hands back the previous source so the end of the test can restore it.
    auto previous = Clock::SetSource(std::move(owned));

    Drain(); // tries at once: nobody there
    auto listener = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(listener, nullptr);
    // Only 500 ms after the failed attempt it is too early to try again, so no connection is
    // pending. At 1000 ms the pump retries and connects.
    clock->ms += 500;
    Drain();
    EXPECT_EQ(listener->Accept(), nullptr);
    clock->ms += 500;
    Drain();
    EXPECT_NE(listener->Accept(), nullptr);

    Clock::SetSource(std::move(previous));
}

TEST_F(ViewerChannelTest, ABrokenFrameFromTheViewerDropsTheConnection) {
    auto listener = ViewerListener::Listen(NRV::VIEWER_TITLE);
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(ViewerChannel::Send(NRV::VIEWER_TITLE, "hello"));
    auto viewer = listener->Accept();
    ASSERT_NE(viewer, nullptr);
    // A little-endian count of 0x7FFFFFFF, far beyond the limit the frame reader enforces,
    // followed by one byte. MSG_NOSIGNAL avoids SIGPIPE if the program side has already closed.
    const char huge[] = {char(0xFF), char(0xFF), char(0xFF), char(0x7F), 'x'};
    ASSERT_EQ(send(viewer->Fd(), huge, sizeof huge, MSG_NOSIGNAL), ssize_t(sizeof huge));

    NRV::DebugCapture capture;
    std::vector<std::string> received;
    // Poll must deliver no text, drop the connection and report through debug output naming
    // ViewerChannel::Poll, which the capture collects.
    ViewerChannel::Poll([&](std::string text) { received.push_back(std::move(text)); });
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(capture.Contains("ViewerChannel::Poll"));
    // The next message connects anew.
    EXPECT_TRUE(ViewerChannel::Send(NRV::VIEWER_TITLE, "again"));
    // A new pending connection shows the dropped one was replaced.
    EXPECT_NE(listener->Accept(), nullptr);
}

} // namespace
