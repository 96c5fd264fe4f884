/*
 * Parses the number and yes/no texts of GUI documents, in decimal or hexadecimal, with unsigned
 * wraparound.
 */
#include "gui/NumberSyntax.h"

#include <cctype>
#include <string>

namespace GUI {

namespace {

// Skips only spaces and tabs; other white space ends the number at once.
std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Removes one "0x", "0X" or "#" and reports whether a prefix was there.
bool StripHexPrefix(std::string_view& text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return true;
    }
    if (!text.empty() && text[0] == '#') {
        text.remove_prefix(1);
        return true;
    }
    return false;
}

// Stops at the first non-hex character and keeps the bits modulo 2^32, so "1FFFFFFFF" gives
// 0xFFFFFFFF.
std::uint32_t ReadHex(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = value * 16u + std::uint32_t(digit);
    }
    return value;
}

} // namespace

std::int32_t ParseNumber(std::string_view text) {
    text = SkipBlanks(text);
    if (StripHexPrefix(text)) {
        // The hex bits are reinterpreted as signed, so "0xFFFFFFFF" gives -1.
        return std::int32_t(ReadHex(text));
    }
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10u + std::uint32_t(c - '0');
    }
    // Negates in unsigned arithmetic, so "-5" is 0xFFFFFFFB, i.e. -5. A '-' not directly followed
    // by a digit gives 0, as in "- 5".
    return std::int32_t(negative ? 0u - value : value);
}

std::uint32_t ParseHexNumber(std::string_view text) {
    text = SkipBlanks(text);
    // The prefix is optional, so "FF" and "#FF" both give 255.
    StripHexPrefix(text);
    return ReadHex(text);
}

bool IsNegativeWord(std::string_view text) {
    std::string upper;
    for (char c : text) {
        // Converts through unsigned char, so bytes above 127 stay valid input for toupper. The
        // whole text must match, so "no " with a trailing blank is false.
        upper.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return upper == "FALSE" || upper == "NO" || upper == "N";
}

} // namespace GUI
