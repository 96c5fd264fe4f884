#pragma once

// The program's diagnostic output. Every subsystem reports through the three
// print functions; their messages go to the debug viewer (a separate program,
// see tools/viewer) and are dropped when no viewer runs. Nothing here is ever
// shown to the player.
//
// Messages are formatted into fixed buffers (25000 characters for
// DebugPrint, 4999 for Warning and Error, terminating zero included); a text
// that does not fit is cut at the buffer's end. Formats are checked by the
// compiler: pass outside text as an argument ("%s"), never as the format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NRV {

// Process-wide switches, created on first use. Bit 0x1 enables warnings, 0x2
// errors and 0x8 debug prints; the prefix goes in front of every message sent
// to the viewer.
struct DebugSettings {
    static constexpr std::uint32_t WARNINGS = 0x1;
    static constexpr std::uint32_t ERRORS = 0x2;
    static constexpr std::uint32_t PRINTS = 0x8;

    std::uint32_t Flags = WARNINGS | ERRORS | PRINTS;
    std::string Prefix;

    static DebugSettings& Instance();
};

// The window title the viewer is known by.
inline constexpr std::string_view VIEWER_TITLE = "VezidAvaz V2";

void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Delivers Prefix + text as one message to the viewer known by that title.
// False when there is no such viewer (and no capture is listening).
bool SendToViewer(std::string_view text, std::string_view viewerTitle = VIEWER_TITLE);

// While alive, receives every message SendToViewer delivers, exactly as sent
// (prefix and line feed included), whether or not a viewer runs. Tests use
// it to check what was reported; captures nest, the innermost one records.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    // True when some message contains the text.
    bool Contains(std::string_view text) const;
    void Clear() { messages_.clear(); }

private:
    friend bool SendToViewer(std::string_view, std::string_view);
    std::vector<std::string> messages_;
    DebugCapture* outer_ = nullptr;
};

} // namespace NRV
