/*
 * Turns an SDL scancode into the Windows virtual key, set-1 scan code and extended flag of the key
 * at that position. Letters, digits and F1 to F10 are computed from contiguous SDL scancode
 * ranges. The numeric pad is looked up in NUMPAD, which picks its column by Num Lock. Every other
 * key is looked up in FIXED. An unmatched scancode yields all-zero KeyCodes. NumLockOn supplies
 * the second argument from SDL's modifier state.
 */
#include "platform/KeyTranslation.h"

#include "platform/WindowMessages.h"

#include <SDL.h>

namespace Platform {

namespace {

// The scan code is the same in both Num Lock states; only the virtual key changes. There is never
// an extended flag, and that flag is what separates these keys from the cursor-block entries in
// FIXED with the same codes. For example, KP_7 with Num Lock off gives VK_HOME, 0x47, false, while
// HOME gives VK_HOME, 0x47, true.
struct NumPadKey {
    SDL_Scancode scancode;
    std::uint32_t numLockOff;
    std::uint32_t numLockOn;
    int scanCode;
};

constexpr NumPadKey NUMPAD[] = {
    {SDL_SCANCODE_KP_7, VK_HOME, VK_NUMPAD0 + 7, 0x47},
    {SDL_SCANCODE_KP_8, VK_UP, VK_NUMPAD0 + 8, 0x48},
    {SDL_SCANCODE_KP_9, VK_PRIOR, VK_NUMPAD0 + 9, 0x49},
    {SDL_SCANCODE_KP_4, VK_LEFT, VK_NUMPAD0 + 4, 0x4B},
    {SDL_SCANCODE_KP_5, VK_CLEAR, VK_NUMPAD0 + 5, 0x4C},
    {SDL_SCANCODE_KP_6, VK_RIGHT, VK_NUMPAD0 + 6, 0x4D},
    {SDL_SCANCODE_KP_1, VK_END, VK_NUMPAD0 + 1, 0x4F},
    {SDL_SCANCODE_KP_2, VK_DOWN, VK_NUMPAD0 + 2, 0x50},
    {SDL_SCANCODE_KP_3, VK_NEXT, VK_NUMPAD0 + 3, 0x51},
    {SDL_SCANCODE_KP_0, VK_INSERT, VK_NUMPAD0 + 0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, VK_DELETE, VK_DECIMAL, 0x53},
};

struct FixedKey {
    SDL_Scancode scancode;
    std::uint32_t virtualKey;
    int scanCode;
    bool extended;
};

// Searched linearly, and the first match wins. Left and right Control, Shift and Alt share a
// virtual key and differ only by scan code or extended flag. BACKSLASH and NONUSHASH give
// identical codes, so either physical key acts as the same key. KP_ENTER is Return with the
// extended flag.
constexpr FixedKey FIXED[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    // German layout on the punctuation positions.
    {SDL_SCANCODE_MINUS, VK_OEM_4, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_6, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_1, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_PLUS, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_2, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_2, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_3, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_5, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_MINUS, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Set-1 scan codes of the letters A to Z, in alphabetical order.
constexpr int LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

} // namespace

// The range checks depend on SDL numbering A..Z, 1..0 and F1..F10 consecutively. F11 and F12 sit
// in FIXED because their scan codes 0x57 and 0x58 do not continue the 0x3B + i run.
KeyCodes TranslateScancode(int sdlScancode, bool numLockOn) {
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        int i = sdlScancode - SDL_SCANCODE_A;
        // The virtual key is the upper-case ASCII letter. For example, SDL_SCANCODE_C gives i = 2,
        // virtual key 'C' and LETTER_SCAN[2].
        return {std::uint32_t('A' + i), LETTER_SCAN[i], false};
    }
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0) {
        // SDL orders the digit row 1..9, 0 like the keyboard; so do the scan codes.
        int i = sdlScancode - SDL_SCANCODE_1;
        // The 1 key gives i = 0, virtual key '1' and scan code 0x02. The 0 key is last in the row,
        // so i = 9, virtual key '0' and scan code 0x0B.
        return {std::uint32_t(i == 9 ? '0' : '1' + i), 0x02 + i, false};
    }
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F10) {
        int i = sdlScancode - SDL_SCANCODE_F1;
        // For example, F5 gives i = 4, VK_F1 + 4 and scan code 0x3F.
        return {VK_F1 + std::uint32_t(i), 0x3B + i, false};
    }
    // Only these keys depend on numLockOn, and they are checked before FIXED.
    for (const NumPadKey& key : NUMPAD) {
        if (key.scancode == sdlScancode) {
            return {numLockOn ? key.numLockOn : key.numLockOff, key.scanCode, false};
        }
    }
    for (const FixedKey& key : FIXED) {
        if (key.scancode == sdlScancode) {
            return {key.virtualKey, key.scanCode, key.extended};
        }
    }
    // virtualKey 0 tells callers the key has no Windows equivalent.
    return {};
}

// Reads the KMOD_NUM bit of SDL's modifier state; this is the value to pass as numLockOn.
bool NumLockOn() {
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

} // namespace Platform
