#pragma once

// Splitting a text into the lines the GUI draws: at newline characters and
// at the two characters backslash and "n" (other control characters are
// dropped). A text ending in a line break gives no empty last line; an empty
// text gives one empty line. With a wrap width of 0 or more, long lines are
// broken too: at the last blank before the character at which the font
// width of the line so far reaches the width (a blank in the line's first
// position does not count; the blank itself is dropped), else just before
// that character; every line keeps at least one character.

#include <string>
#include <vector>

namespace Zandrel {
class XFont;
}

namespace GUI {

std::vector<std::string> SplitTextLines(const Zandrel::XFont* font, const std::string& text,
                                        int wrapWidth);

} // namespace GUI
