#pragma once

// The system's text clipboard, in code page 1252 (characters the code page
// lacks are dropped when reading). Needs SDL video, which the window starts;
// under the dummy driver SDL keeps a clipboard of its own inside the
// process.

#include <string>
#include <string_view>

namespace Platform {

class Clipboard {
public:
    // Empty when the clipboard holds no text.
    static std::string Text();
    // False when the system refused.
    static bool SetText(std::string_view text);
};

} // namespace Platform
