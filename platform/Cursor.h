#pragma once

// The mouse pointer as the input layer reads it once per frame: its position
// in a window's client coordinates (through the window's letterbox mapping,
// so it may lie outside the client area, as GetCursorPos + ScreenToClient
// would give) and the physical button state (MK_LBUTTON, MK_RBUTTON,
// MK_MBUTTON; left is always the physical left button, whatever the system's
// swapping says).
//
// Both come from one PointerSource: SDL's mouse state by default; a test or
// an automation run installs its own to act as the player's mouse.

#include "platform/WindowMessages.h"

#include <cstdint>
#include <memory>

namespace Platform {

class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual Point ClientPosition(WindowHandle window) = 0;
    virtual std::uint32_t Buttons() = 0;
};

class Cursor {
public:
    // (0, 0) for a window that does not exist.
    static Point ClientPosition(WindowHandle window);
    static std::uint32_t PhysicalButtons();

    // Installs a source; null restores SDL's. Gives back the one installed
    // before (null for SDL's).
    static std::unique_ptr<PointerSource> SetSource(std::unique_ptr<PointerSource> source);

    // The arrow pointer (what the shell sets on WM_SETCURSOR).
    static void SetArrow();
    static void Show(bool visible);
};

} // namespace Platform
