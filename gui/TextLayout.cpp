/*
 * Turns a caption into drawable lines. SplitTextLines first splits at line breaks, then, with a
 * font and a non-negative width, passes each line to Wrap, which cuts it into pieces whose drawn
 * width reaches the limit.
 */
#include "gui/TextLayout.h"

#include "plugins/RenderTypes.h"

namespace GUI {

namespace {

// Each round finds the shortest prefix (at least one character) whose width reaches the limit. For
// "ab cd", if "ab c" reaches it, the line breaks at the blank into "ab" and "cd". For "abcdef", if
// "abc" reaches it, the piece is "abc". Every round removes at least one character, so the loop
// ends. A width of 0 puts each character on its own line.
void Wrap(const Zandrel::XFont* font, const std::string& line, int width,
          std::vector<std::string>& out) {
    std::string rest = line;
    while (true) {
        std::size_t breakAt = std::string::npos;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (font->TextWidth(rest.substr(0, i)) >= width) {
                breakAt = i;
                break;
            }
        }
        if (breakAt == std::string::npos) {
            out.push_back(rest);
            return;
        }
        // Searches backwards from the last character of that prefix. A blank at position 0 is
        // ignored, so a piece is never empty.
        std::size_t blank = rest.rfind(' ', breakAt - 1);
        if (blank != std::string::npos && blank > 0) {
            out.push_back(rest.substr(0, blank));
            rest = rest.substr(blank + 1);
        } else {
            out.push_back(rest.substr(0, breakAt));
            rest = rest.substr(breakAt);
        }
        if (rest.empty()) {
            return;
        }
    }
}

} // namespace

std::vector<std::string> SplitTextLines(const Zandrel::XFont* font, const std::string& text,
                                        int wrapWidth) {
    std::vector<std::string> raw;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A real newline or the two characters backslash and 'n' end a line. A lone backslash at
        // the end of the text is kept as an ordinary character.
        if (c == '\n' || (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
            raw.push_back(current);
            current.clear();
            // open marks whether the current line got a character after the last break. Control
            // characters do not set it, so "a\n\t" gives only "a".
            open = false;
            if (c == '\\') {
                ++i;
            }
            continue;
        }
        if (static_cast<unsigned char>(c) < 32) {
            continue;
        }
        current.push_back(c);
        open = true;
    }
    // Pushes the unfinished line, or one empty line for an empty text. "a\n" gives just "a", while
    // "a\n\nb" gives "a", "", "b".
    if (open || raw.empty()) {
        raw.push_back(current);
    }
    if (wrapWidth < 0 || font == nullptr) {
        return raw;
    }
    std::vector<std::string> wrapped;
    for (const std::string& line : raw) {
        Wrap(font, line, wrapWidth, wrapped);
    }
    return wrapped;
}

} // namespace GUI
