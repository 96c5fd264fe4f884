/*
 * Checks that InputRecorder turns the messages it observes into one text line per input, tagged
 * with its frame, and that ScriptInjector plays such lines back. The window procedure hands every
 * message to a Tap, which feeds the recorder with the current frame and keeps the non-paint
 * messages. A recording played again must then give the same lines and the same messages.
 */
#include "platform/InputRecorder.h"

#include "platform/MessageQueue.h"
#include "platform/ScriptInjector.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

// Tap is shared between the fixture and the window procedure through the window's user data; Pass
// sets frame before messages are handled.
struct Tap {
    InputRecorder* recorder = nullptr;
    std::uint32_t frame = 0;
    std::vector<Message> input;
};

LResult TappedProcedure(WindowHandle window, std::uint32_t message, WParam w, LParam l) {
    if (message == WM_NCCREATE) {
        // WM_NCCREATE carries the create parameter, &tap from Window::Create, and storing it here
        // lets every later message find the Tap; messages before it see null and are skipped.
        window->SetUserData(reinterpret_cast<const CreateStruct*>(l)->lpCreateParams);
    }
    if (auto* tap = static_cast<Tap*>(window->UserData()); tap != nullptr) {
        Message m{window, message, w, l};
        if (tap->recorder != nullptr) {
            tap->recorder->Observe(tap->frame, m);
        }
        // Paint and erase messages still reach the recorder but are kept out of the list compared
        // between plays.
        if (message != WM_PAINT && message != WM_ERASEBKGND) {
            tap->input.push_back(m);
        }
    }
    return MessageQueue::DefaultProcedure(window, message, w, l);
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageQueue::Clear();
        window = Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 106, TappedProcedure, &tap);
        ASSERT_NE(window, nullptr);
        // Messages from creation are handled before any recorder is attached.
        Pass(0);
    }
    void TearDown() override {
        window.reset();
        MessageQueue::Clear();
    }

    // One pass of a frame loop: the script's messages for the frame, then
    // everything waiting handled as the shell does.
    void Pass(std::uint32_t frame, ScriptInjector* injector = nullptr) {
        // frame is set first, so messages injected or made by Translate in this pass are observed
        // under this frame.
        tap.frame = frame;
        if (injector != nullptr) {
            injector->Deliver(frame, window.get());
        }
        Message m;
        while (MessageQueue::Peek(m, nullptr, PM_REMOVE)) {
            // Translate makes WM_CHAR from key messages as the shell does, so characters it can
            // make again must not be recorded twice.
            MessageQueue::Translate(m);
            MessageQueue::Dispatch(m);
        }
    }

    // Plays the script for frames 1 to 6; gives the recording made of it.
    std::string PlayAndRecord(const std::string& script) {
        std::string recording;
        InputRecorder recorder([&](std::string_view line) {
            recording += line;
            recording += '\n';
        });
        ScriptInjector injector(InputScript::Parse(script));
        tap.recorder = &recorder;
        tap.input.clear();
        for (std::uint32_t frame = 1; frame <= 6; ++frame) {
            Pass(frame, &injector);
        }
        // Flush writes out the last run of text, which is still held when the frames end.
        recorder.Flush();
        tap.recorder = nullptr;
        return recording;
    }

    Tap tap;
    std::unique_ptr<Window> window;
};

// Compares message, wParam and lParam but not the window handle.
bool SameMessages(const std::vector<Message>& a, const std::vector<Message>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].message != b[i].message || a[i].wParam != b[i].wParam ||
            a[i].lParam != b[i].lParam) {
            return false;
        }
    }
    return true;
}

TEST_F(InputRecorderTest, ARecordingReplaysAsTheSameMessagesInTheSameFrames) {
    const std::string session = "1 move 320 240\n"
                                "2 down left\n"
                                "2 keydown Left Shift\n"
                                "2 keydown A\n"
                                "2 text A\n"
                                "2 text B\n"
                                "3 keyup A\n"
                                "3 keyup Left Shift\n"
                                "3 wheel -1\n"
                                "4 key Return\n"
                                "4 keydown Left Alt\n"
                                "4 text q\n"
                                "4 keyup Left Alt\n"
                                "5 keydown vk:24:47\n"
                                "5 up left 700 -3\n"
                                "6 text x\n";
    std::string recording = PlayAndRecord(session);
    // The recording normalises the script. Button and wheel lines gain the last pointer position,
    // 320 240, and text within one frame joins into "AB". "key" becomes a keydown and a keyup,
    // while explicit positions such as 700 -3 stay as given, even off the window.
    EXPECT_EQ(recording, "1 move 320 240\n"
                         "2 down left 320 240\n"
                         "2 keydown Left Shift\n"
                         "2 keydown A\n"
                         "2 text AB\n"
                         "3 keyup A\n"
                         "3 keyup Left Shift\n"
                         "3 wheel -1 320 240\n"
                         "4 keydown Return\n"
                         "4 keyup Return\n"
                         "4 keydown Left Alt\n"
                         "4 text q\n"
                         "4 keyup Left Alt\n"
                         "5 keydown vk:24:47\n"
                         "5 up left 700 -3\n"
                         "6 text x\n");
    // The first play's messages are copied, since the second play clears tap.input.
    std::vector<Message> played = tap.input;
    // Replaying the recording must give it back unchanged and deliver the same messages.
    EXPECT_EQ(PlayAndRecord(recording), recording);
    EXPECT_TRUE(SameMessages(tap.input, played));
}

TEST(InputRecorderUnitTest, TextRunsEndAtOtherInputAndAtFrameChanges) {
    std::vector<std::string> lines;
    InputRecorder recorder([&](std::string_view line) { lines.emplace_back(line); });
    auto chr = [&](std::uint32_t frame, WParam c) {
        recorder.Observe(frame, Message{nullptr, WM_CHAR, c, 1});
    };
    chr(0, 'a');
    chr(1, 13); // made again by Translate on replay
    chr(1, 'b');
    recorder.Observe(1, Message{nullptr, WM_PAINT, 0, 0});
    chr(1, 'c');
    chr(2, 'd');
    recorder.Observe(2, Message{nullptr, WM_KEYUP, 'D', LParam(0x20) << 16});
    chr(2, 0xE4);
    recorder.Observe(2, Message{nullptr, WM_MOUSEWHEEL, WParam(60) << 16, 0});
    // 'a' is written when frame 1 begins, and 13 leaves no text. WM_PAINT does not end the run, so
    // 'b' and 'c' join. The keyup ends the run of 'd' and is written after it. After the wheel
    // message the run holding 0xE4 is still open.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 text abc", "2 text d", "2 keyup D"}));
    recorder.Flush();
    // Flush writes the held run, with 0xE4 encoded as two UTF-8 bytes.
    EXPECT_EQ(lines.back(), "2 text \xC3\xA4");
}

} // namespace
