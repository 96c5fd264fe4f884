#pragma once

// Physical keys to the Windows key-message vocabulary: an SDL scancode (the
// key's position on a PC keyboard, as an int so callers need no SDL header)
// becomes the Windows virtual-key code, the PC set-1 scan code and the
// extended-key flag that a key message carries.
//
// Keys are identified by position, never by the host's layout, so the same
// physical key always yields the same codes: letters and digits give the
// virtual-key code of the letter printed there on a US keyboard (whose scan
// code the input layer's table expects), the punctuation keys give the codes
// of a German layout (VK_OEM_1 for the key right of P, VK_OEM_102 for the key
// left of Y, ...), which is the layout the input layer's key names describe.
//
// The cursor block, Insert/Delete/Home/End/Page keys, right Control, right
// Alt, numeric-pad Enter and numeric-pad Divide carry the extended flag. The
// numeric pad with Num Lock off sends its own scan codes without the flag and
// the virtual keys of the cursor functions (VK_HOME for 7, VK_CLEAR for 5);
// with Num Lock on it sends VK_NUMPAD0..9 and VK_DECIMAL. Right Shift differs
// from left Shift only by its scan code (54).

#include <cstdint>

namespace Platform {

struct KeyCodes {
    std::uint32_t virtualKey = 0; // 0: the key has no Windows equivalent
    int scanCode = 0;
    bool extended = false;

    bool operator==(const KeyCodes&) const = default;
};

KeyCodes TranslateScancode(int sdlScancode, bool numLockOn);

// Whether Num Lock is on now, as the keyboard events have set it.
bool NumLockOn();

} // namespace Platform
