/*
 * Checks the window layer that offers a Windows-style message API on top of SDL. It covers
 * creation messages and the queue's post, send, peek and get. It covers painting and closing
 * through the default procedure, and the translation of SDL keyboard, text, mouse, wheel and
 * window events into messages in logical client coordinates. Events are pushed with SDL_PushEvent
 * and handled by Drain, which runs the same Peek, Translate and Dispatch loop as the application.
 * RecordingProcedure logs every message into a Recorder so tests can check order and parameters.
 * The cursor source, message box and clipboard are checked as well.
 */
#include "platform/Window.h"

#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// One message as the procedure received it.
struct Recorded {
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
};

// What the window procedure saw; the procedure finds it through the
// creation parameter, as the shell finds its application object.
struct Recorder {
    std::vector<Recorded> messages;
    std::vector<std::string> copyTexts;
    bool refuseCreation = false;
    LResult nccreateResult = 1;

    // Keeps the recorded order while filtering by kind, so tests compare positions among just the
    // messages they care about.
    std::vector<Recorded> Only(std::initializer_list<std::uint32_t> kinds) const {
        std::vector<Recorded> out;
        for (const Recorded& r : messages) {
            for (std::uint32_t k : kinds) {
                if (r.message == k) {
                    out.push_back(r);
                }
            }
        }
        return out;
    }
};

LResult RecordingProcedure(WindowHandle window, std::uint32_t message, WParam w, LParam l) {
    // WM_NCCREATE is where the creation parameter first arrives. Storing it as user data lets this
    // message and every later one find the Recorder. Any message before it sees null user data and
    // goes straight to the default procedure.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CreateStruct*>(l);
        window->SetUserData(create->lpCreateParams);
    }
    auto* recorder = static_cast<Recorder*>(window->UserData());
    if (recorder == nullptr) {
        return MessageQueue::DefaultProcedure(window, message, w, l);
    }
    recorder->messages.push_back({message, w, l});
    // Returning 0 from WM_NCCREATE makes Window::Create give up and return null.
    if (message == WM_NCCREATE && recorder->refuseCreation) {
        return 0;
    }
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const CopyData*>(l);
        // cbData includes the terminating zero, which is left out of the stored text.
        recorder->copyTexts.emplace_back(static_cast<const char*>(data->lpData), data->cbData - 1);
        return 1;
    }
    return MessageQueue::DefaultProcedure(window, message, w, l);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process, so it is emptied before the window is created.
        // The creation messages are then drained and forgotten, so each test sees only its own.
        MessageQueue::Clear();
        window = Window::Create(WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU, 640, 480, "Tinmarch", 106,
                                RecordingProcedure, &recorder);
        ASSERT_NE(window, nullptr);
        Drain();
        recorder.messages.clear();
    }
    void TearDown() override {
        window.reset();
        MessageQueue::Clear();
    }

    // Handles every waiting message as the shell's loop does.
    void Drain() {
        Message m;
        while (MessageQueue::Peek(m, nullptr, PM_REMOVE)) {
            // WM_QUIT ends the loop without being dispatched, and any later messages stay queued.
            if (m.message == WM_QUIT) {
                break;
            }
            MessageQueue::Translate(m);
            MessageQueue::Dispatch(m);
        }
    }

    static void PushKey(bool down, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                        bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        // An ASSERT in a helper only returns from the helper, and the test goes on.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // e{} zeroed the buffer, and copying at most its size minus one keeps the last byte as the
        // terminator.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    Recorder recorder;
    std::unique_ptr<Window> window;
};

TEST(WindowCreationTest, SendsNcCreateWithTheCreationParameterFirst) {
    MessageQueue::Clear();
    Recorder recorder;
    auto window =
        Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 106, RecordingProcedure, &recorder);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages[0].message, WM_NCCREATE);
    EXPECT_EQ(window->UserData(), &recorder);
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(window->IconId(), 106);
    // A visible window starts as the active one.
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(recorder.Only({WM_ACTIVATE}).at(0).wParam, WA_ACTIVE);
}

TEST(WindowCreationTest, RefusedNcCreateCancelsTheWindow) {
    MessageQueue::Clear();
    Recorder recorder;
    recorder.refuseCreation = true;
    EXPECT_EQ(Window::Create(WS_VISIBLE, 640, 480, "x", 0, RecordingProcedure, &recorder), nullptr);
    // A refused window is not left behind as the main window.
    EXPECT_EQ(Window::Main(), nullptr);
}

TEST_F(WindowTest, PostedMessagesReachTheProcedureInOrder) {
    ASSERT_TRUE(MessageQueue::Post(window.get(), WM_USER + 1, 10, 20));
    ASSERT_TRUE(MessageQueue::Post(window.get(), WM_USER + 2, 30, 40));
    // Send returns the procedure's result, here the default procedure's 0 for a user message.
    EXPECT_EQ(MessageQueue::Send(window.get(), WM_USER + 3, 0, 0), 0);
    Drain();
    auto seen = recorder.Only({WM_USER + 1, WM_USER + 2, WM_USER + 3});
    ASSERT_EQ(seen.size(), 3u);
    // Send runs at once, ahead of what waits in the queue.
    EXPECT_EQ(seen[0].message, WM_USER + 3);
    EXPECT_EQ(seen[1].message, WM_USER + 1);
    EXPECT_EQ(seen[1].wParam, 10u);
    EXPECT_EQ(seen[1].lParam, 20);
    EXPECT_EQ(seen[2].message, WM_USER + 2);
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessage) {
    MessageQueue::Post(window.get(), WM_USER, 1, 2);
    Message m;
    ASSERT_TRUE(MessageQueue::Peek(m, nullptr, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(MessageQueue::Peek(m, nullptr, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    // After the removing peek nothing is left.
    EXPECT_FALSE(MessageQueue::Peek(m, nullptr, PM_REMOVE));
}

TEST_F(WindowTest, QuitEndsGetMessageAfterThePostedMessages) {
    MessageQueue::Post(window.get(), WM_USER, 0, 0);
    MessageQueue::PostQuit(7);
    Message m;
    // Get returns 1 for an ordinary message and 0 for WM_QUIT, whose wParam carries the code given
    // to PostQuit. The quit waits behind the message posted before it.
    EXPECT_EQ(MessageQueue::Get(m), 1);
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(MessageQueue::Get(m), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(WindowTest, GetMessageForAWindowThatIsGoneFails) {
    auto other = Window::Create(0, 10, 10, "other", 0, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // The Window object stays alive in other, so the handle still points to it after Destroy, and
    // Get must fail with -1.
    WindowHandle handle = other.get();
    other->Destroy();
    Message m;
    EXPECT_EQ(MessageQueue::Get(m, handle), -1);
}

TEST_F(WindowTest, InvalidatedWindowIsPaintedUntilValidated) {
    // With true, WM_ERASEBKGND is sent ahead of WM_PAINT.
    window->Invalidate(true);
    Drain();
    auto painted = recorder.Only({WM_ERASEBKGND, WM_PAINT});
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].message, WM_ERASEBKGND);
    EXPECT_EQ(painted[1].message, WM_PAINT);
    EXPECT_FALSE(window->NeedsPaint()); // the default procedure validated it
}

TEST_F(WindowTest, CloseDestroysTheWindowThroughTheDefaultProcedure) {
    MessageQueue::Post(window.get(), WM_CLOSE);
    Drain();
    // The default procedure answers WM_CLOSE by destroying the window, sending WM_DESTROY then
    // WM_NCDESTROY, and posting to it afterwards fails.
    EXPECT_FALSE(window->Exists());
    auto seen = recorder.Only({WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].message, WM_DESTROY);
    EXPECT_FALSE(MessageQueue::Post(window.get(), WM_USER));
}

TEST_F(WindowTest, ResizeReportsTheLogicalClientSize) {
    window->SetClientSize(800, 600);
    Drain();
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 800, 600}));
    auto sizes = recorder.Only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    // WM_SIZE packs the width into the low word of lParam and the height into the high word.
    EXPECT_EQ(LoWord(std::uintptr_t(sizes.back().lParam)), 800);
    EXPECT_EQ(HiWord(std::uintptr_t(sizes.back().lParam)), 600);

    // The player makes the real window larger: the client stays 800 x 600.
    recorder.messages.clear();
    // At 1600 by 1200 the scale is 1600 / 800 = 2.0. WM_SIZE still reports 800, and
    // WM_EXITSIZEMOVE follows it.
    SDL_SetWindowSize(SdlWindowOf(window.get()), 1600, 1200);
    Drain();
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 800, 600}));
    EXPECT_DOUBLE_EQ(window->Mapping().scale, 2.0);
    auto seen = recorder.Only({WM_SIZE, WM_EXITSIZEMOVE});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_SIZE);
    EXPECT_EQ(LoWord(std::uintptr_t(seen[0].lParam)), 800);
    EXPECT_EQ(seen[1].message, WM_EXITSIZEMOVE);
}

TEST_F(WindowTest, KeyEventsBecomeKeyMessagesWithScanCodes) {
    // Right Shift maps to VK_SHIFT with scan code 54 and a repeat count of 1 in the low word.
    // Keypad 8 is VK_UP without the extended bit when Num Lock is off and VK_NUMPAD0 + 8 when it
    // is on. The real Up arrow sets the extended bit, and its auto-repeat sets the previous-state
    // bit.
    PushKey(true, SDL_SCANCODE_RSHIFT);
    PushKey(false, SDL_SCANCODE_RSHIFT);
    PushKey(true, SDL_SCANCODE_KP_8);                // Num Lock off
    PushKey(true, SDL_SCANCODE_KP_8, KMOD_NUM);      // Num Lock on
    PushKey(true, SDL_SCANCODE_UP, KMOD_NONE, true); // auto-repeat
    Drain();
    auto keys = recorder.Only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, VK_SHIFT);
    EXPECT_EQ(ScanCodeFromLParam(keys[0].lParam), 54);
    EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(keys[1].message, WM_KEYUP);
    EXPECT_NE(keys[1].lParam & KEY_TRANSITION_BIT, 0);
    EXPECT_EQ(keys[2].wParam, VK_UP);
    EXPECT_FALSE(IsExtendedKey(keys[2].lParam));
    EXPECT_EQ(keys[3].wParam, VK_NUMPAD0 + 8);
    EXPECT_EQ(keys[4].wParam, VK_UP);
    EXPECT_TRUE(IsExtendedKey(keys[4].lParam));
    EXPECT_NE(keys[4].lParam & KEY_PREVIOUS_STATE_BIT, 0);
}

TEST_F(WindowTest, AltTurnsKeysAndCharactersIntoSystemMessages) {
    // Alt down, Enter down and up, typed x, Alt up, then Enter alone must give eight messages in
    // order. These are SYSKEYDOWN Alt; SYSKEYDOWN Enter with the context bit set because Alt is
    // held; SYSCHAR 13; SYSKEYUP Enter; SYSCHAR x; SYSKEYUP Alt. Then come a plain KEYDOWN Enter
    // and CHAR 13.
    PushKey(true, SDL_SCANCODE_LALT);
    PushKey(true, SDL_SCANCODE_RETURN);
    PushKey(false, SDL_SCANCODE_RETURN);
    PushText("x");
    PushKey(false, SDL_SCANCODE_LALT);
    PushKey(true, SDL_SCANCODE_RETURN);
    Drain();
    auto seen =
        recorder.Only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR});
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[0].wParam, VK_MENU);
    EXPECT_EQ(seen[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(seen[1].wParam, VK_RETURN);
    EXPECT_NE(seen[1].lParam & KEY_CONTEXT_BIT, 0);
    // Alt+Enter: what the shell toggles full screen on.
    EXPECT_EQ(seen[2].message, WM_SYSCHAR);
    EXPECT_EQ(seen[2].wParam, 13u);
    EXPECT_EQ(seen[3].message, WM_SYSKEYUP);
    EXPECT_EQ(seen[4].message, WM_SYSCHAR);
    EXPECT_EQ(seen[4].wParam, WParam('x'));
    EXPECT_EQ(seen[5].message, WM_SYSKEYUP);
    EXPECT_EQ(seen[5].wParam, VK_MENU);
    // Without Alt, plain messages again.
    EXPECT_EQ(seen[6].message, WM_KEYDOWN);
    EXPECT_EQ(seen[7].message, WM_CHAR);
    EXPECT_EQ(seen[7].wParam, 13u);
}

TEST_F(WindowTest, AltF4ClosesTheWindowThroughTheDefaultProcedure) {
    PushKey(true, SDL_SCANCODE_LALT);
    PushKey(true, SDL_SCANCODE_F4);
    Drain();
    // Alt+F4 must yield exactly one WM_CLOSE, and the window is destroyed.
    EXPECT_EQ(recorder.Only({WM_CLOSE}).size(), 1u);
    EXPECT_FALSE(window->Exists());
}

TEST_F(WindowTest, AltWithControlIsNoSystemKey) {
    // Control with right Alt gives three plain key-downs and no system key, so Alt counts as a
    // system modifier only without Control.
    PushKey(true, SDL_SCANCODE_LCTRL);
    PushKey(true, SDL_SCANCODE_RALT);
    PushKey(true, SDL_SCANCODE_Q);
    Drain();
    EXPECT_TRUE(recorder.Only({WM_SYSKEYDOWN}).empty());
    EXPECT_EQ(recorder.Only({WM_KEYDOWN}).size(), 3u);
}

TEST_F(WindowTest, TypedTextArrivesAsCodePage1252Characters) {
    // e with acute, euro sign, Greek Omega (not in the code page), a.
    PushText("\xC3\xA9\xE2\x82\xAC\xCE\xA9"
             "a");
    // In code page 1252 the accented e is 0xE9 and the euro sign 0x80, and Omega gives no WM_CHAR
    // at all. The three keys then add their control characters 8, 27 and 9.
    PushKey(true, SDL_SCANCODE_BACKSPACE);
    PushKey(true, SDL_SCANCODE_ESCAPE);
    PushKey(true, SDL_SCANCODE_TAB);
    Drain();
    auto chars = recorder.Only({WM_CHAR});
    std::vector<WParam> codes;
    for (const Recorded& r : chars) {
        codes.push_back(r.wParam);
    }
    EXPECT_EQ(codes, (std::vector<WParam>{0xE9, 0x80, 'a', 8, 27, 9}));
}

TEST_F(WindowTest, ControlWithALetterTypesItsControlCode) {
    PushKey(true, SDL_SCANCODE_LCTRL);
    // Control with C must give a single WM_CHAR of 3, with no separate character for the letter.
    PushKey(true, SDL_SCANCODE_C);
    Drain();
    auto chars = recorder.Only({WM_CHAR});
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 3u);
}

TEST_F(WindowTest, MouseMessagesCarryClientCoordinatesAndButtonFlags) {
    SDL_Window* sdl = SdlWindowOf(window.get());
    SDL_SetWindowSize(sdl, 1280, 960); // scale 2
    Drain();
    recorder.messages.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // At 1280 by 960 the scale is 2, so the press at 200,100 arrives as 100,50 and the motion to
    // 202,104 as 101,52.
    e.button.x = 200;
    e.button.y = 100;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 202;
    e.motion.y = 104;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
    e.button.x = 202;
    e.button.y = 104;
    SDL_PushEvent(&e);
    Drain();
    // WM_SETCURSOR with HTCLIENT in the low word of lParam comes before the move. The release
    // carries no button flags because none is held after it.
    auto seen = recorder.Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_SETCURSOR});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(seen[0].wParam, MK_LBUTTON);
    EXPECT_EQ(XFromLParam(seen[0].lParam), 100);
    EXPECT_EQ(YFromLParam(seen[0].lParam), 50);
    EXPECT_EQ(seen[1].message, WM_SETCURSOR);
    EXPECT_EQ(LoWord(std::uintptr_t(seen[1].lParam)), HTCLIENT);
    EXPECT_EQ(seen[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[2].wParam, MK_LBUTTON);
    EXPECT_EQ(XFromLParam(seen[2].lParam), 101);
    EXPECT_EQ(YFromLParam(seen[2].lParam), 52);
    EXPECT_EQ(seen[3].message, WM_LBUTTONUP);
    EXPECT_EQ(seen[3].wParam, 0u);
}

TEST_F(WindowTest, MouseOutsideTheClientIsReportedOnlyWhileAButtonIsHeld) {
    // A 1000 by 480 window keeps scale 1, since the height allows no more, and centres the
    // 640-wide client with 180 pixels on each side. The first motion, on the border with no button
    // held, is not reported. The right press at 400 becomes x 220, and the motion at 10 while it
    // is held becomes 10 - 180 = -170.
    SDL_SetWindowSize(SdlWindowOf(window.get()), 1000, 480); // border left and right
    Drain();
    recorder.messages.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10; // on the left border
    e.motion.y = 10;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 400;
    e.button.y = 10;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 10;
    SDL_PushEvent(&e);
    Drain();
    auto seen = recorder.Only({WM_RBUTTONDOWN, WM_MOUSEMOVE});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(XFromLParam(seen[0].lParam), 220);
    EXPECT_EQ(seen[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[1].wParam, MK_RBUTTON);
    EXPECT_EQ(XFromLParam(seen[1].lParam), -170);
}

TEST_F(WindowTest, WheelNotchesBecomeMultiplesOf120) {
    // Each notch is 120 in the signed high word of wParam: 1 gives 120 and -2 gives -240.
    const int notches[] = {1, -2};
    for (int n : notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = n;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    Drain();
    auto wheels = recorder.Only({WM_MOUSEWHEEL});
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(std::int16_t(HiWord(wheels[0].wParam)), 120);
    EXPECT_EQ(std::int16_t(HiWord(wheels[1].wParam)), -240);
}

TEST_F(WindowTest, CloseButtonPostsClose) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(SdlWindowOf(window.get()));
    SDL_PushEvent(&e);
    Drain();
    EXPECT_EQ(recorder.Only({WM_CLOSE}).size(), 1u);
}

TEST_F(WindowTest, FocusChangesSendActivation) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SdlWindowOf(window.get()));
    // Losing focus sends WM_ACTIVATE with WA_INACTIVE in the low word of wParam, and regaining it
    // sends WA_ACTIVE; IsActive follows both.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Drain();
    EXPECT_FALSE(window->IsActive());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    Drain();
    EXPECT_TRUE(window->IsActive());
    auto seen = recorder.Only({WM_ACTIVATE});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(LoWord(seen[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LoWord(seen[1].wParam), WA_ACTIVE);
}

TEST_F(WindowTest, APressInAnInactiveWindowActivatesItBeforeThePressArrives) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SdlWindowOf(window.get()));
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Drain();
    recorder.messages.clear();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 20;
    e.button.y = 20;
    SDL_PushEvent(&e);
    Drain();
    EXPECT_TRUE(window->IsActive());
    // WM_ACTIVATE with WA_ACTIVE must come before WM_LBUTTONDOWN, so the procedure sees the window
    // active when it handles the press.
    auto seen = recorder.Only({WM_ACTIVATE, WM_LBUTTONDOWN});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_ACTIVATE);
    EXPECT_EQ(LoWord(seen[0].wParam), WA_ACTIVE);
    EXPECT_EQ(seen[1].message, WM_LBUTTONDOWN);
}

// Reports a fixed position and the right button for any window while it is installed in place of
// the real mouse.
class FakePointer : public PointerSource {
public:
    Point ClientPosition(WindowHandle) override { return {12, 34}; }
    std::uint32_t Buttons() override { return MK_RBUTTON; }
};

TEST_F(WindowTest, PointerSourceCanStandInForTheMouse) {
    auto previous = Cursor::SetSource(std::make_unique<FakePointer>());
    EXPECT_EQ(Cursor::ClientPosition(window.get()), (Point{12, 34}));
    EXPECT_EQ(Cursor::PhysicalButtons(), MK_RBUTTON);
    Cursor::SetSource(std::move(previous));
    // With the previous source back, asking for no window reports 0,0.
    EXPECT_EQ(Cursor::ClientPosition(nullptr), (Point{0, 0}));
}

TEST_F(WindowTest, MessageBoxWithoutADisplayAnswersAtOnceWithTheFirstButton) {
    EXPECT_EQ(ShowMessageBox(window.get(), "An error occurred. Please rerun the setup.",
                             "Initialisation Error!", MB_OK),
              IDOK);
    EXPECT_EQ(ShowMessageBox(window.get(), "Sure?", "Question", MB_YESNO), IDYES);
}

TEST_F(WindowTest, ClipboardKeepsCodePage1252Text) {
    // The bytes 0x80 and 0xE4, outside ASCII, must come back unchanged.
    ASSERT_TRUE(Clipboard::SetText("\x80 5 \xE4"));
    EXPECT_EQ(Clipboard::Text(), "\x80 5 \xE4");
}

} // namespace
