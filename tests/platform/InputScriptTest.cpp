/*
 * Checks InputScript::Parse, which turns script text into ScriptEvent values from lines of the
 * form frame, action word and arguments, and InputScript::Format, which writes an event back as
 * such a line. Small builders assemble the expected events, each returning a changed copy so that
 * calls nest. Each bad line must be skipped with exactly one debug message that names its line
 * number, while the lines around it still parse. Parsed events come out sorted by frame, keeping
 * file order within a frame, and formatting the events of a canonical script must reproduce its
 * text byte for byte.
 */
#include "platform/InputScript.h"

#include "platform/DebugOutput.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Platform;

// Only frame and action are set; every other field keeps ScriptEvent's defaults, and the equality
// checks below compare those too.
ScriptEvent Event(std::uint32_t frame, ScriptAction action) {
    ScriptEvent e;
    e.frame = frame;
    e.action = action;
    return e;
}

// Sets hasPosition as well as x and y, because move lines and button or wheel lines that carry
// coordinates are expected to mark the position as present.
ScriptEvent At(ScriptEvent e, int x, int y) {
    e.hasPosition = true;
    e.x = x;
    e.y = y;
    return e;
}

ScriptEvent WithButton(ScriptEvent e, ScriptButton button) {
    e.button = button;
    return e;
}

// extended defaults to false; keypad Enter, the arrow keys and the trailing :e of the vk form are
// the cases here that set it.
ScriptEvent WithKey(ScriptEvent e, std::uint32_t vk, int scan, bool extended = false) {
    e.key = KeyCodes{vk, scan, extended};
    return e;
}

ScriptEvent Pad(ScriptEvent e, int control, int value) {
    e.padControl = control;
    e.padValue = value;
    return e;
}

struct GoodLine {
    const char* line;
    ScriptEvent expected;
};

TEST(InputScriptTest, GoodLinesBecomeEvents) {
    ScriptEvent wheelUp = Event(130, ScriptAction::Wheel);
    // Wheel notches may be negative; 273 is accepted below, while 274 and 0 are rejected in the
    // bad-line test.
    wheelUp.notches = -1;
    ScriptEvent wheelAt = At(Event(131, ScriptAction::Wheel), 5, 6);
    wheelAt.notches = 273;
    ScriptEvent text = Event(150, ScriptAction::Text);
    text.text = "castle";
    ScriptEvent spaced = Event(151, ScriptAction::Text);
    spaced.text = "  two words # not a comment ";
    ScriptEvent umlaut = Event(152, ScriptAction::Text);
    umlaut.text = "\xFC\x80"; // ü and the euro sign in code page 1252
    const GoodLine cases[] = {
        {"120 move 320 240", At(Event(120, ScriptAction::Move), 320, 240)},
        {"  7\tmove\t-5  +700  ", At(Event(7, ScriptAction::Move), -5, 700)},
        {"121 down left", WithButton(Event(121, ScriptAction::ButtonDown), ScriptButton::Left)},
        {"122 up right 10 20",
         At(WithButton(Event(122, ScriptAction::ButtonUp), ScriptButton::Right), 10, 20)},
        {"123 down middle", WithButton(Event(123, ScriptAction::ButtonDown), ScriptButton::Middle)},
        {"130 wheel -1", wheelUp},
        {"131 wheel 273 5 6", wheelAt},
        {"140 key Escape", WithKey(Event(140, ScriptAction::Key), VK_ESCAPE, 0x01)},
        {"141 keydown P", WithKey(Event(141, ScriptAction::KeyDown), 'P', 0x19)},
        {"142 keyup f3", WithKey(Event(142, ScriptAction::KeyUp), VK_F1 + 2, 0x3D)},
        {"143 key Return", WithKey(Event(143, ScriptAction::Key), VK_RETURN, 0x1C)},
        {"144 key Keypad Enter", WithKey(Event(144, ScriptAction::Key), VK_RETURN, 0x1C, true)},
        {"145 key Left", WithKey(Event(145, ScriptAction::Key), VK_LEFT, 0x4B, true)},
        {"146 keydown Right Shift ", WithKey(Event(146, ScriptAction::KeyDown), VK_SHIFT, 0x36)},
        {"147 key Keypad 7", WithKey(Event(147, ScriptAction::Key), VK_NUMPAD0 + 7, 0x47)},
        {"148 key vk:24:47", WithKey(Event(148, ScriptAction::Key), VK_HOME, 0x47)},
        {"149 key VK:0d:1C:e", WithKey(Event(149, ScriptAction::Key), VK_RETURN, 0x1C, true)},
        {"150 text castle", text},
        {"151 text   two words # not a comment \r", spaced},
        {"152 text \xC3\xBC\xE2\x82\xAC", umlaut},
        {"4294967295 key A", WithKey(Event(4294967295u, ScriptAction::Key), 'A', 0x1E)},
        {"160 focus out", Event(160, ScriptAction::FocusOut)},
        {"161 focus in ", Event(161, ScriptAction::FocusIn)},
        {"170 pad a down", Pad(Event(170, ScriptAction::PadButton), 0, 1)},
        {"171 pad dpright up", Pad(Event(171, ScriptAction::PadButton), 14, 0)},
        {"172 pad lefty -32768", Pad(Event(172, ScriptAction::PadAxis), 1, -32768)},
        {"173 pad righttrigger 32767", Pad(Event(173, ScriptAction::PadAxis), 5, 32767)},
        {"174 pad detach", Event(174, ScriptAction::PadDetach)},
    };
    for (const GoodLine& c : cases) {
        // A fresh capture for each case, so a message caused by one line cannot be charged to
        // another.
        NRV::DebugCapture capture;
        auto events = InputScript::Parse(c.line);
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0], c.expected) << c.line;
        EXPECT_TRUE(capture.Messages().empty()) << c.line;
    }
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumberAndSkipped) {
    const char* cases[] = {
        "move 1 2",             // no frame
        "0 move 1 2",           // frames count from 1
        "-3 move 1 2",          //
        "4294967296 move 1 2",  // beyond 32 bits
        "12x move 1 2",         //
        "5",                    // no action
        "5 jump",               // unknown action
        "5 Move 1 2",           // action words are lower case
        "5 move 1",             // one coordinate
        "5 move",               //
        "5 move 1 40000",       // beyond the message's 16 bits
        "5 move 1 2 3",         // trailing text
        "5 down",               // no button
        "5 down thumb",         //
        "5 up left 1",          //
        "5 up left a b",        //
        "5 wheel 0",            // no turn
        "5 wheel 274",          //
        "5 wheel",              //
        "5 wheel 1.5",          //
        "5 key",                // no key
        "5 key NoSuchKey",      //
        "5 key F13",            // no Windows code
        "5 keydown vk:00:01",   // no virtual key
        "5 keydown vk:123:01",  // more than a byte
        "5 keydown vk:1B",      // no scan code
        "5 keydown vk:1B:01:x", //
        "5 text",               // no text
        "5 text ",              //
        "5 text a\tb",          // control character
        "5 text \xE2\x98\x83",  // outside code page 1252
        "5 text \xC3",          // broken UTF-8
        "5 focus",              // in or out missing
        "5 focus away",         //
        "5 focus out now",      // trailing text
        "5 pad",                // no button or axis
        "5 pad z down",         //
        "5 pad A down",         // names are lower case
        "5 pad a",              // down or up missing
        "5 pad a pressed",      //
        "5 pad a down now",     // trailing text
        "5 pad leftx",          // no value
        "5 pad leftx 40000",    //
        "5 pad detach now",     //
    };
    for (const char* line : cases) {
        NRV::DebugCapture capture;
        std::string script = std::string("# header\n\n3 key A\n") + line + "\n9 key B";
        auto events = InputScript::Parse(script);
        ASSERT_EQ(events.size(), 2u) << line;
        EXPECT_EQ(events[0].frame, 3u);
        EXPECT_EQ(events[1].frame, 9u);
        ASSERT_EQ(capture.Messages().size(), 1u) << line;
        EXPECT_TRUE(capture.Contains("InputScript::Parse Line 4 skipped")) << line;
    }
}

// Frames 5, 2, 5, 2 must come out as B, D, A, C: sorted by frame, with file order kept inside each
// frame.
TEST(InputScriptTest, EventsAreOrderedByFrameKeepingTheOrderOfEachFrame) {
    auto events = InputScript::Parse("5 key A\n2 key B\n5 key C\n2 key D\n");
    ASSERT_EQ(events.size(), 4u);
    const char* order[] = {"B", "D", "A", "C"};
    for (int i = 0; i < 4; ++i) {
        // KeyName gives the script's own name for a key's codes, here just the letter.
        EXPECT_EQ(InputScript::KeyName(events[std::size_t(i)].key), order[i]);
    }
}

// The script is already in the form Format writes, so the text must come back unchanged: no
// coordinates after a bare button word, upper-case hex in the vk form, and the text after "5 text
// " keeping its leading and trailing space. Parsing the formatted text must then give equal
// events.
TEST(InputScriptTest, FormattedEventsParseBackUnchanged) {
    const char* script = "1 move 0 479\n"
                         "2 down left\n"
                         "2 up middle -20 30000\n"
                         "3 wheel 2 100 100\n"
                         "4 keydown Left Ctrl\n"
                         "4 keyup Right Alt\n"
                         "4 key Keypad 0\n"
                         "4 key vk:24:47\n"
                         "4 key vk:E2:56\n"
                         "5 text  Gr\xC3\xBC\xC3\x9F"
                         "e \n"
                         "6 focus out\n"
                         "7 focus in\n"
                         "8 pad start down\n"
                         "8 pad leftx -200\n"
                         "9 pad start up\n"
                         "9 pad detach\n";
    auto events = InputScript::Parse(script);
    ASSERT_EQ(events.size(), 16u);
    std::string formatted;
    for (const ScriptEvent& e : events) {
        formatted += InputScript::Format(e) + "\n";
    }
    EXPECT_EQ(formatted, script);
    EXPECT_EQ(InputScript::Parse(formatted), events);
}

} // namespace
