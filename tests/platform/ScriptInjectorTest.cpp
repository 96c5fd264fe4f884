/*
 * Checks ScriptInjector, which takes the events of a parsed input script and, from Deliver, posts
 * them to a window as the messages real input would make. The test window's procedure records each
 * message it receives in the fixture's seen list; Drain runs the queue as the shell's loop does
 * and keeps only keyboard, mouse and cursor messages. Each case first feeds synthetic SDL events
 * and drains the result, then injects the matching script into a cleared queue, and the two
 * message lists must be equal.
 */
#include "platform/ScriptInjector.h"

#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace Platform;

// One message as the window procedure received it; the defaulted equality lets whole lists be
// compared with EXPECT_EQ.
struct Seen {
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
    bool operator==(const Seen&) const = default;
};

// Prints in hex, then switches the stream back to decimal so that later output is unaffected.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << std::hex << "{0x" << s.message << ", 0x" << s.wParam << ", 0x" << s.lParam << "}"
               << std::dec;
}

// At WM_NCCREATE the creation parameter given to Window::Create, the address of the fixture's seen
// list, is stored as user data; a message arriving before that finds no user data and is not
// recorded. Every message then goes on to the default procedure, so the window behaves normally.
LResult SeeingProcedure(WindowHandle window, std::uint32_t message, WParam w, LParam l) {
    if (message == WM_NCCREATE) {
        window->SetUserData(reinterpret_cast<const CreateStruct*>(l)->lpCreateParams);
    }
    if (auto* seen = static_cast<std::vector<Seen>*>(window->UserData()); seen != nullptr) {
        seen->push_back({message, w, l});
    }
    return MessageQueue::DefaultProcedure(window, message, w, l);
}

class ScriptInjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageQueue::Clear();
        window = Window::Create(WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU, 640, 480, "Tinmarch", 106,
                                SeeingProcedure, &seen);
        ASSERT_NE(window, nullptr);
        // Draining here clears out the creation messages, so the tests compare only input.
        Drain();
    }
    void TearDown() override {
        // The window is destroyed before the queue is cleared, so whatever is still queued,
        // including anything its destruction adds, is dropped before the next test.
        window.reset();
        MessageQueue::Clear();
    }

    // Handles every waiting message as the shell's loop does; gives the
    // input messages the window saw.
    std::vector<Seen> Drain() {
        // Clearing seen first limits the result to messages handled during this call.
        seen.clear();
        Message m;
        while (MessageQueue::Peek(m, nullptr, PM_REMOVE)) {
            MessageQueue::Translate(m);
            MessageQueue::Dispatch(m);
        }
        std::vector<Seen> input;
        for (const Seen& s : seen) {
            // Keeps two ranges of message numbers, key down through system character and mouse
            // move through mouse wheel, plus WM_SETCURSOR.
            if ((s.message >= WM_KEYDOWN && s.message <= WM_SYSCHAR) ||
                (s.message >= WM_MOUSEMOVE && s.message <= WM_MOUSEWHEEL) ||
                s.message == WM_SETCURSOR) {
                input.push_back(s);
            }
        }
        return input;
    }

    std::vector<Seen> Injected(const char* script) {
        // Every script here uses frame 1, so a single Deliver at frame 1 must use up the whole
        // script.
        ScriptInjector injector(InputScript::Parse(script));
        injector.Deliver(1, window.get());
        EXPECT_TRUE(injector.Finished());
        return Drain();
    }

    std::vector<Seen> seen;
    std::unique_ptr<Window> window;
};

// Builds a key event by hand and pushes it into SDL's queue, always reporting Num Lock on; repeat
// marks an auto-repeat.
void Key(bool down, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&e);
}

void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // e{} zeroes the buffer and the copy stops one byte short of it, so the text stays terminated
    // even when cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

struct SameInput {
    const char* name;
    std::function<void()> player;
    const char* script;
};

// A script need not echo each SDL event: one key line stands for a press and a release, an
// auto-repeat is just another keydown, and an up with no coordinates must match the player's
// release at the position left by the last move or button. The queue is cleared before each half
// so that each sees only its own messages.
TEST_F(ScriptInjectorTest, ScriptedInputGivesTheMessagesOfThePlayersInput) {
    const SameInput cases[] = {
        {"letter with shift",
         [] {
             Key(true, SDL_SCANCODE_LSHIFT);
             Key(true, SDL_SCANCODE_P);
             Text("P");
             Key(false, SDL_SCANCODE_P);
             Key(false, SDL_SCANCODE_LSHIFT);
         },
         "1 keydown Left Shift\n1 keydown P\n1 text P\n1 keyup P\n1 keyup Left Shift"},
        {"right shift and auto-repeat of an arrow",
         [] {
             Key(true, SDL_SCANCODE_RSHIFT);
             Key(false, SDL_SCANCODE_RSHIFT);
             Key(true, SDL_SCANCODE_UP);
             Key(true, SDL_SCANCODE_UP, true);
             Key(false, SDL_SCANCODE_UP);
         },
         "1 key Right Shift\n1 keydown Up\n1 keydown Up\n1 keyup Up"},
        {"alt+enter and F10 are system keys",
         [] {
             Key(true, SDL_SCANCODE_LALT);
             Key(true, SDL_SCANCODE_RETURN);
             Key(false, SDL_SCANCODE_RETURN);
             Text("x");
             Key(false, SDL_SCANCODE_LALT);
             Key(true, SDL_SCANCODE_F10);
             Key(false, SDL_SCANCODE_F10);
         },
         "1 keydown Left Alt\n1 key Return\n1 text x\n1 keyup Left Alt\n1 key F10"},
        {"control with a letter and with right alt",
         [] {
             Key(true, SDL_SCANCODE_LCTRL);
             Key(true, SDL_SCANCODE_C);
             Key(false, SDL_SCANCODE_C);
             Key(true, SDL_SCANCODE_RALT);
             Key(false, SDL_SCANCODE_RALT);
             // Control stays held: the queue takes in all waiting events
             // before Translate looks at the first.
         },
         "1 keydown Left Ctrl\n1 key C\n1 key Right Alt"},
        {"escape, backspace and typed text",
         [] {
             Key(true, SDL_SCANCODE_ESCAPE);
             Key(false, SDL_SCANCODE_ESCAPE);
             Text("Gr\xC3\xBC\xC3\x9F"
                  "e");
             Key(true, SDL_SCANCODE_BACKSPACE);
         },
         "1 key Escape\n1 text Gr\xC3\xBC\xC3\x9F"
         "e\n1 keydown Backspace"},
        {"mouse buttons, moves and the wheel",
         [] {
             Motion(320, 240);
             Button(true, SDL_BUTTON_LEFT, 320, 240);
             Motion(330, 250);
             Key(true, SDL_SCANCODE_LCTRL);
             Wheel(-2);
             Button(true, SDL_BUTTON_RIGHT, 331, 251);
             Button(false, SDL_BUTTON_LEFT, 331, 251);
             Key(false, SDL_SCANCODE_LCTRL);
             Button(false, SDL_BUTTON_RIGHT, 331, 251);
             Button(true, SDL_BUTTON_MIDDLE, 1, 2);
             Button(false, SDL_BUTTON_MIDDLE, 1, 2);
         },
         "1 move 320 240\n1 down left\n1 move 330 250\n1 keydown Left Ctrl\n1 wheel -2\n"
         "1 down right 331 251\n1 up left\n1 keyup Left Ctrl\n1 up right\n"
         "1 down middle 1 2\n1 up middle"},
        {"moving outside the client area with a button held",
         [] {
             Button(true, SDL_BUTTON_LEFT, 10, 10);
             Motion(-5, 700);
             Button(false, SDL_BUTTON_LEFT, -5, 700);
         },
         "1 down left 10 10\n1 move -5 700\n1 up left"},
    };
    for (const SameInput& c : cases) {
        MessageQueue::Clear();
        c.player();
        std::vector<Seen> expected = Drain();
        MessageQueue::Clear();
        EXPECT_EQ(Injected(c.script), expected) << c.name;
    }
}

// Deliver returns how many events it sent: those whose frame is not past the given one and that
// were not sent before. Frame 2 a second time sends nothing, frame 4 sends nothing, frame 6 picks
// up frame 5's event, and Finished turns true only once frame 9's event is sent.
TEST_F(ScriptInjectorTest, EventsArriveInTheirFrameOrAtTheFirstPassAfterIt) {
    ScriptInjector injector(InputScript::Parse("2 key A\n2 key B\n5 key C\n9 key D"));
    auto keysDown = [&] {
        std::vector<WParam> keys;
        for (const Seen& s : Drain()) {
            if (s.message == WM_KEYDOWN) {
                keys.push_back(s.wParam);
            }
        }
        return keys;
    };
    EXPECT_EQ(injector.Deliver(1, window.get()), 0u);
    EXPECT_TRUE(keysDown().empty());
    EXPECT_EQ(injector.Deliver(2, window.get()), 2u);
    EXPECT_EQ(keysDown(), (std::vector<WParam>{'A', 'B'}));
    EXPECT_EQ(injector.Deliver(2, window.get()), 0u);
    EXPECT_EQ(injector.Deliver(4, window.get()), 0u);
    // A pass that comes late (frame 5 was never begun) still delivers it.
    EXPECT_EQ(injector.Deliver(6, window.get()), 1u);
    EXPECT_EQ(keysDown(), (std::vector<WParam>{'C'}));
    EXPECT_FALSE(injector.Finished());
    EXPECT_EQ(injector.Deliver(9, window.get()), 1u);
    EXPECT_TRUE(injector.Finished());
}

// With no window, Deliver still counts and uses up the events, but nothing reaches the queue.
TEST_F(ScriptInjectorTest, EventsForNoWindowAreUsedUpQuietly) {
    ScriptInjector injector(InputScript::Parse("1 move 3 4\n1 key A\n1 text hi"));
    EXPECT_EQ(injector.Deliver(1, nullptr), 3u);
    EXPECT_TRUE(injector.Finished());
    EXPECT_TRUE(Drain().empty());
}

} // namespace
