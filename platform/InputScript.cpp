/*
 * Reads and writes input scripts, with one event per line: a frame number, an action and its
 * arguments. Parse splits the text into lines and skips blank lines and those starting with "#".
 * It parses each remaining line with ParseLine, logs and drops bad lines, then stable-sorts the
 * events by frame. Format writes one event back in the words ParseLine reads, using KeyName for
 * keys and the pad tables by index.
 */
#include "platform/InputScript.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Platform {

namespace {

// Only space and tab count as blanks.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimFront(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimBack(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the next blank-separated word off the front of s.
std::string_view NextWord(std::string_view& s) {
    // Leading blanks are dropped from s as well, so at the end of a line the word comes back empty
    // and s is empty.
    s = TrimFront(s);
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) {
        ++end;
    }
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// The whole word must be used: "12x" fails, and values out of T's range fail through from_chars.
// For an unsigned T a leading minus fails.
template <typename T>
bool ParseNumber(std::string_view word, T& out, int base = 10) {
    if (word.empty()) {
        return false;
    }
    // from_chars takes no "+"; a leading "+" is still a plain number here.
    if (word.front() == '+' && word.size() > 1 && word[1] != '-') {
        // "+5" becomes "5"; "+-5" keeps its plus and fails, as does a lone "+".
        word.remove_prefix(1);
    }
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return error == std::errc() && end == word.data() + word.size();
}

bool ParseCoordinate(std::string_view word, int& out) {
    // For example, "40000" parses but fails the range check.
    return ParseNumber(word, out) && out >= -32768 && out <= 32767;
}

bool ParseButton(std::string_view word, ScriptButton& out) {
    if (word == "left") {
        out = ScriptButton::Left;
    } else if (word == "right") {
        out = ScriptButton::Right;
    } else if (word == "middle") {
        out = ScriptButton::Middle;
    } else {
        return false;
    }
    return true;
}

// Any value other than Right or Middle is written as "left".
const char* ButtonName(ScriptButton button) {
    switch (button) {
    case ScriptButton::Right:
        return "right";
    case ScriptButton::Middle:
        return "middle";
    default:
        return "left";
    }
}

// Code page 1252 text from the script's UTF-8; false for malformed UTF-8,
// characters outside the code page and control characters.
bool DecodeText(std::string_view utf8, std::string& out) {
    out.clear();
    while (!utf8.empty()) {
        std::size_t used = 0;
        char32_t c = DecodeUtf8(utf8, used);
        int byte = CodePointToCp1252(c);
        // A code below 32 or equal to 127 ends decoding with false. A U+FFFD written in the text
        // itself is refused too, since it looks the same as a decoding failure.
        if (c == U'\uFFFD' || byte < 32 || byte == 127) {
            return false;
        }
        out += char(byte);
        utf8.remove_prefix(used);
    }
    // Only empty input gets here with nothing decoded.
    return !out.empty();
}

// An optional "X Y" at the end of a line.
bool ParseOptionalPosition(std::string_view rest, ScriptEvent& event, const char*& problem) {
    // No words means no position and success. An X without a Y fails on the empty Y word. On
    // failure event.x may already hold the parsed X.
    std::string_view xWord = NextWord(rest);
    if (xWord.empty()) {
        return true;
    }
    std::string_view yWord = NextWord(rest);
    if (!ParseCoordinate(xWord, event.x) || !ParseCoordinate(yWord, event.y)) {
        problem = "coordinates must be two numbers from -32768 to 32767";
        return false;
    }
    if (!TrimFront(rest).empty()) {
        problem = "text after the coordinates";
        return false;
    }
    event.hasPosition = true;
    return true;
}

// A PadButton event's padControl is its index here; ParsePad and Format both use this table, so
// its order ties recorded numbers to names.
constexpr std::string_view PAD_BUTTONS[] = {"a",
                                            "b",
                                            "x",
                                            "y",
                                            "back",
                                            "guide",
                                            "start",
                                            "leftstick",
                                            "rightstick",
                                            "leftshoulder",
                                            "rightshoulder",
                                            "dpup",
                                            "dpdown",
                                            "dpleft",
                                            "dpright"};
// The same holds for PadAxis events.
constexpr std::string_view PAD_AXES[] = {"leftx",  "lefty",       "rightx",
                                         "righty", "lefttrigger", "righttrigger"};

template <std::size_t N>
int IndexOf(const std::string_view (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return int(i);
        }
    }
    return -1;
}

// Takes at most two words. "detach" stands alone, a button needs "down" (1) or "up" (0), and an
// axis needs a value from -32768 to 32767. For example, "lefttrigger 200" gives PadAxis, control
// 4, value 200.
const char* ParsePad(std::string_view rest, ScriptEvent& event) {
    const std::string_view control = NextWord(rest);
    const std::string_view value = NextWord(rest);
    // A third word, as in "a down now", rejects the line.
    if (!TrimFront(rest).empty()) {
        return "text after the pad event";
    }
    if (control == "detach") {
        event.action = ScriptAction::PadDetach;
        return value.empty() ? nullptr : "text after pad detach";
    }
    if (const int button = IndexOf(PAD_BUTTONS, control); button >= 0) {
        event.action = ScriptAction::PadButton;
        event.padControl = button;
        if (value == "down" || value == "up") {
            event.padValue = value == "down" ? 1 : 0;
            return nullptr;
        }
        return "a pad button must be followed by down or up";
    }
    if (const int axis = IndexOf(PAD_AXES, control); axis >= 0) {
        event.action = ScriptAction::PadAxis;
        event.padControl = axis;
        return ParseCoordinate(value, event.padValue)
                   ? nullptr
                   : "a pad axis must be followed by a number from -32768 to 32767";
    }
    return "unknown pad button or axis";
}

// Fills event from one line that is not a comment; null when it is good,
// else what is wrong with it.
const char* ParseLine(std::string_view line, ScriptEvent& event) {
    std::string_view rest = line;
    std::string_view frameWord = NextWord(rest);
    // For example, "12 move 10 20" gives frame 12; 0 or a non-number rejects the line.
    if (!ParseNumber(frameWord, event.frame) || event.frame == 0) {
        return "the line must start with a frame number from 1 to 4294967295";
    }
    std::string_view action = NextWord(rest);
    const char* problem = nullptr;
    if (action == "move") {
        event.action = ScriptAction::Move;
        if (!ParseOptionalPosition(rest, event, problem)) {
            return problem;
        }
        // Unlike the button and wheel lines, a move must carry its position.
        return event.hasPosition ? nullptr : "move needs X and Y";
    }
    if (action == "down" || action == "up") {
        event.action = action == "down" ? ScriptAction::ButtonDown : ScriptAction::ButtonUp;
        if (!ParseButton(NextWord(rest), event.button)) {
            return "the button must be left, right or middle";
        }
        return ParseOptionalPosition(rest, event, problem) ? nullptr : problem;
    }
    if (action == "wheel") {
        event.action = ScriptAction::Wheel;
        if (!ParseNumber(NextWord(rest), event.notches) || event.notches == 0 ||
            event.notches < -InputScript::MAX_NOTCHES || event.notches > InputScript::MAX_NOTCHES) {
            return "the notches must be a number from -273 to 273 other than 0";
        }
        return ParseOptionalPosition(rest, event, problem) ? nullptr : problem;
    }
    if (action == "key" || action == "keydown" || action == "keyup") {
        event.action = action == "key"       ? ScriptAction::Key
                       : action == "keydown" ? ScriptAction::KeyDown
                                             : ScriptAction::KeyUp;
        // The key name is the whole rest of the line without outer blanks, so a name made of
        // several words keeps its inner blanks.
        std::string_view name = TrimBack(TrimFront(rest));
        if (name.empty()) {
            return "the key name is missing";
        }
        return InputScript::KeyFromName(name, event.key) ? nullptr : "unknown key name";
    }
    if (action == "text") {
        event.action = ScriptAction::Text;
        // Exactly one blank separates the word from the text, which may
        // itself begin with blanks.
        if (rest.empty() || !IsBlank(rest.front()) || rest.size() < 2) {
            return "the text is missing";
        }
        // substr(1) drops only the separating blank: "5 text  hi" gives the text " hi".
        return DecodeText(rest.substr(1), event.text)
                   ? nullptr
                   : "the text must be UTF-8 of printable code page 1252 characters";
    }
    if (action == "focus") {
        std::string_view which = NextWord(rest);
        if (!TrimFront(rest).empty()) {
            return "text after focus in or out";
        }
        if (which == "out" || which == "in") {
            event.action = which == "out" ? ScriptAction::FocusOut : ScriptAction::FocusIn;
            return nullptr;
        }
        return "focus must be followed by in or out";
    }
    if (action == "pad") {
        return ParsePad(rest, event);
    }
    // An empty action and an unknown one get different messages.
    return action.empty() ? "the action is missing" : "unknown action";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One or two hexadecimal digits.
bool ParseHexByte(std::string_view s, int& out) {
    // For example, "7" gives 7 and "1d" gives 29; "100" or an empty part fails.
    if (s.empty() || s.size() > 2) {
        return false;
    }
    out = 0;
    for (char c : s) {
        int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        out = out * 16 + digit;
    }
    return true;
}

// Reads "vk:VK:SCAN" in hex, with an optional ":e" or ":E" for extended; the caller has checked
// the three-character prefix. For example, "vk:26:48:e" gives virtual key 38, scan code 72,
// extended. A virtual key of 0 is refused, but a scan code of 0 is accepted.
bool ParseRawKey(std::string_view s, KeyCodes& out) {
    s.remove_prefix(3); // "vk:"
    std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    int vk = 0;
    int scan = 0;
    if (!ParseHexByte(s.substr(0, colon), vk) || vk == 0) {
        return false;
    }
    s.remove_prefix(colon + 1);
    bool extended = false;
    colon = s.find(':');
    if (colon != std::string_view::npos) {
        std::string_view flag = s.substr(colon + 1);
        // Anything after the flag, such as "e:x", fails.
        if (flag != "e" && flag != "E") {
            return false;
        }
        extended = true;
        s = s.substr(0, colon);
    }
    if (!ParseHexByte(s, scan)) {
        return false;
    }
    out = KeyCodes{std::uint32_t(vk), scan, extended};
    return true;
}

} // namespace

// Raw "vk:" forms are read directly. Other names go through SDL's scancode lookup and
// TranslateScancode, and a key without a virtual-key code is refused, so such keys can be written
// only in raw form.
bool InputScript::KeyFromName(std::string_view name, KeyCodes& out) {
    if (name.size() >= 3 && (name.substr(0, 3) == "vk:" || name.substr(0, 3) == "VK:")) {
        return ParseRawKey(name, out);
    }
    // SDL's lookup needs a terminated text; a zero or control byte inside
    // would cut the name short and match another key.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; })) {
        return false;
    }
    // The string copy supplies the terminator SDL needs.
    SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(name).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    KeyCodes codes = TranslateScancode(scancode, true);
    if (codes.virtualKey == 0) {
        return false;
    }
    out = codes;
    return true;
}

// Takes the first scancode, in ascending order, whose translation equals key and that SDL names.
// With no match it writes the raw form, each code masked to two hex digits; for example, virtual
// key 0x26 with scan 0x48, extended, gives "vk:26:48:e".
std::string InputScript::KeyName(const KeyCodes& key) {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (TranslateScancode(scancode, true) != key) {
            continue;
        }
        const char* name = SDL_GetScancodeName(SDL_Scancode(scancode));
        if (name != nullptr && name[0] != '\0') {
            return name;
        }
    }
    // The longest raw text, "vk:XX:XX:e", is 10 characters plus the terminator.
    char raw[16];
    std::snprintf(raw, sizeof raw, "vk:%02X:%02X%s", unsigned(key.virtualKey & 0xFF),
                  unsigned(key.scanCode & 0xFF), key.extended ? ":e" : "");
    return raw;
}

std::vector<ScriptEvent> InputScript::Parse(std::string_view script) {
    std::vector<ScriptEvent> events;
    // Every line counts, blank and comment lines included, so a logged number matches the line in
    // the file.
    int lineNumber = 0;
    while (!script.empty()) {
        std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        // A last line without a line feed is taken whole, and a trailing line feed adds no empty
        // line.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++lineNumber;
        // Lines ending in CR LF are accepted.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string_view content = TrimFront(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        ScriptEvent event;
        if (const char* problem = ParseLine(content, event)) {
            NRV::DebugPrint("InputScript::Parse Line %d skipped: %s", lineNumber, problem);
            continue;
        }
        events.push_back(std::move(event));
    }
    // Stable, so events of one frame keep file order; "2 keyup A" placed before "1 keydown A"
    // comes out with frame 1 first.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

// The position is added only when hasPosition is set, while a move always writes its coordinates
// because ParseLine requires them.
std::string InputScript::Format(const ScriptEvent& event) {
    char buffer[64];
    std::string line = std::to_string(event.frame);
    auto position = [&] {
        if (event.hasPosition) {
            std::snprintf(buffer, sizeof buffer, " %d %d", event.x, event.y);
            line += buffer;
        }
    };
    switch (event.action) {
    case ScriptAction::Move:
        std::snprintf(buffer, sizeof buffer, " move %d %d", event.x, event.y);
        line += buffer;
        break;
    case ScriptAction::ButtonDown:
    case ScriptAction::ButtonUp:
        line += event.action == ScriptAction::ButtonDown ? " down " : " up ";
        line += ButtonName(event.button);
        position();
        break;
    case ScriptAction::Wheel:
        line += " wheel " + std::to_string(event.notches);
        position();
        break;
    case ScriptAction::KeyDown:
        line += " keydown " + KeyName(event.key);
        break;
    case ScriptAction::KeyUp:
        line += " keyup " + KeyName(event.key);
        break;
    case ScriptAction::Key:
        line += " key " + KeyName(event.key);
        break;
    case ScriptAction::Text:
        // Text is held in code page 1252 and turned back into UTF-8 for the script.
        line += " text " + Cp1252ToUtf8(event.text);
        break;
    case ScriptAction::FocusOut:
        line += " focus out";
        break;
    case ScriptAction::FocusIn:
        line += " focus in";
        break;
    case ScriptAction::PadButton:
        // The index is checked against the table before it is used.
        if (event.padControl >= 0 && std::size_t(event.padControl) < std::size(PAD_BUTTONS)) {
            line += " pad " + std::string(PAD_BUTTONS[event.padControl]) +
                    (event.padValue != 0 ? " down" : " up");
        }
        break;
    case ScriptAction::PadAxis:
        if (event.padControl >= 0 && std::size_t(event.padControl) < std::size(PAD_AXES)) {
            line += " pad " + std::string(PAD_AXES[event.padControl]) + " " +
                    std::to_string(event.padValue);
        }
        break;
    case ScriptAction::PadDetach:
        line += " pad detach";
        break;
    }
    return line;
}

} // namespace Platform
