/*
 * Checks TranslateScancode, which maps an SDL scancode and the Num Lock state to KeyCodes: a
 * virtual key, a scan code and the extended flag. The table pins the codes that let the input
 * layer tell physically different keys apart when they share a virtual key.
 */
#include "platform/KeyTranslation.h"

#include "platform/WindowMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform;

// Left and right Shift differ only in scan code, while left and right Control and Alt, main and
// keypad Enter, and the cursor block against the keypad without Num Lock differ only in the
// extended flag. With Num Lock the keypad gives numeric-pad virtual keys on the same scan codes;
// keypad divide stays extended and multiply does not. The punctuation rows expect the virtual keys
// of a German layout, and a key with no Windows code gives all three fields zero.
TEST(KeyTranslationTest, GivesTheCodesTheInputLayerTellsKeysApartBy) {
    // One row per key: the scancode, whether Num Lock is on, and the codes expected.
    struct Case {
        SDL_Scancode scancode;
        bool numLock;
        KeyCodes expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, false, {'A', 0x1E, false}},
        {SDL_SCANCODE_P, false, {'P', 0x19, false}},
        {SDL_SCANCODE_Z, false, {'Z', 0x2C, false}},
        {SDL_SCANCODE_1, false, {'1', 0x02, false}},
        {SDL_SCANCODE_0, false, {'0', 0x0B, false}},
        {SDL_SCANCODE_ESCAPE, false, {VK_ESCAPE, 0x01, false}},
        {SDL_SCANCODE_F1, false, {VK_F1, 0x3B, false}},
        {SDL_SCANCODE_F3, false, {VK_F1 + 2, 0x3D, false}},
        {SDL_SCANCODE_F11, false, {VK_F11, 0x57, false}},
        {SDL_SCANCODE_F12, false, {VK_F12, 0x58, false}},
        // Left and right modifiers.
        {SDL_SCANCODE_LSHIFT, false, {VK_SHIFT, 0x2A, false}},
        {SDL_SCANCODE_RSHIFT, false, {VK_SHIFT, 54, false}},
        {SDL_SCANCODE_LCTRL, false, {VK_CONTROL, 0x1D, false}},
        {SDL_SCANCODE_RCTRL, false, {VK_CONTROL, 0x1D, true}},
        {SDL_SCANCODE_LALT, false, {VK_MENU, 0x38, false}},
        {SDL_SCANCODE_RALT, false, {VK_MENU, 0x38, true}},
        // Enter on the main block and on the numeric pad.
        {SDL_SCANCODE_RETURN, false, {VK_RETURN, 0x1C, false}},
        {SDL_SCANCODE_KP_ENTER, false, {VK_RETURN, 0x1C, true}},
        // Cursor block: extended; numeric pad without Num Lock: same virtual
        // keys, not extended.
        {SDL_SCANCODE_UP, false, {VK_UP, 0x48, true}},
        {SDL_SCANCODE_KP_8, false, {VK_UP, 0x48, false}},
        {SDL_SCANCODE_LEFT, false, {VK_LEFT, 0x4B, true}},
        {SDL_SCANCODE_KP_4, false, {VK_LEFT, 0x4B, false}},
        {SDL_SCANCODE_HOME, false, {VK_HOME, 0x47, true}},
        {SDL_SCANCODE_KP_7, false, {VK_HOME, 0x47, false}},
        {SDL_SCANCODE_DELETE, false, {VK_DELETE, 0x53, true}},
        {SDL_SCANCODE_KP_PERIOD, false, {VK_DELETE, 0x53, false}},
        {SDL_SCANCODE_KP_5, false, {VK_CLEAR, 0x4C, false}},
        // Numeric pad with Num Lock.
        {SDL_SCANCODE_KP_8, true, {VK_NUMPAD0 + 8, 0x48, false}},
        {SDL_SCANCODE_KP_0, true, {VK_NUMPAD0, 0x52, false}},
        {SDL_SCANCODE_KP_PERIOD, true, {VK_DECIMAL, 0x53, false}},
        {SDL_SCANCODE_KP_DIVIDE, true, {VK_DIVIDE, 0x35, true}},
        {SDL_SCANCODE_KP_MULTIPLY, false, {VK_MULTIPLY, 0x37, false}},
        // Num Lock does not change the cursor block.
        {SDL_SCANCODE_UP, true, {VK_UP, 0x48, true}},
        // German layout on the punctuation keys.
        {SDL_SCANCODE_LEFTBRACKET, false, {VK_OEM_1, 0x1A, false}},
        {SDL_SCANCODE_RIGHTBRACKET, false, {VK_OEM_PLUS, 0x1B, false}},
        {SDL_SCANCODE_SEMICOLON, false, {VK_OEM_3, 0x27, false}},
        {SDL_SCANCODE_APOSTROPHE, false, {VK_OEM_7, 0x28, false}},
        {SDL_SCANCODE_GRAVE, false, {VK_OEM_5, 0x29, false}},
        {SDL_SCANCODE_EQUALS, false, {VK_OEM_6, 0x0D, false}},
        {SDL_SCANCODE_BACKSLASH, false, {VK_OEM_2, 0x2B, false}},
        {SDL_SCANCODE_NONUSBACKSLASH, false, {VK_OEM_102, 0x56, false}},
        {SDL_SCANCODE_COMMA, false, {VK_OEM_COMMA, 0x33, false}},
        {SDL_SCANCODE_SLASH, false, {VK_OEM_MINUS, 0x35, false}},
        // Keys Windows has no code for.
        {SDL_SCANCODE_AC_BACK, false, {0, 0, false}},
    };
    // The scancode name and Num Lock state are streamed so that a failing row can be found in the
    // table.
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateScancode(c.scancode, c.numLock), c.expected)
            << SDL_GetScancodeName(c.scancode) << " num lock " << c.numLock;
    }
}

} // namespace
