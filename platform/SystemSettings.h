#pragma once

// The system settings the program reads, fixed to the values of a standard
// Windows installation so the game feels the same everywhere:
// - keyboard repeat delay setting 1 (the input layer waits (1 + 1) x 250 ms
//   before the first repeat) and speed setting 31 (fastest);
// - double-click time 500 ms; mouse buttons not swapped;
// - the classic Windows system colours (GetSysColor indices 0-30, values in
//   Windows' 0x00BBGGRR order, which the GUI turns into ARGB);
// - the default GUI font ("MS Sans Serif", 8 points: 13 pixels high), which
//   a renderer may match with a font of its own.

#include <cstdint>
#include <string_view>

namespace Platform {

struct FontDescription {
    std::string_view faceName;
    int heightPixels = 0;
    int weight = 400;
};

class SystemSettings {
public:
    static constexpr int COLOR_COUNT = 31;

    static int KeyboardDelay() { return 1; }
    static int KeyboardSpeed() { return 31; }
    static std::uint32_t DoubleClickTime() { return 500; }
    static bool MouseButtonsSwapped() { return false; }

    // 0 for indices outside 0..30, as GetSysColor answers.
    static std::uint32_t SystemColor(int index);

    static FontDescription DefaultGuiFont();
};

} // namespace Platform
