#pragma once

// A modal message box (MessageBox): the only thing besides the game that the
// player ever sees, used for the start-up failure. Texts are code page 1252.
// Types and answers are the MB_ and ID values of WindowMessages.h (OK,
// OK/Cancel, Yes/No; the icon flags choose error, warning or information).
//
// Without a display (no video, or SDL's dummy driver, as in the tests) the
// box is written to standard error as "caption: text" and answered with the
// first button (IDOK, or IDYES).

#include "platform/WindowMessages.h"

#include <cstdint>
#include <string_view>

namespace Platform {

int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t type = MB_OK);

} // namespace Platform
