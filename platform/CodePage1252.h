#pragma once

// Conversion between the program's 8-bit texts, which are Windows code page
// 1252 (key names, table texts, file names shown to the player), and the
// UTF-8 that SDL speaks. Typed text arrives from SDL as UTF-8 and becomes
// WM_CHAR codes in 1252; the renderer turns 1252 texts into UTF-8 to draw.
//
// The five byte values code page 1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) pass through as the control characters U+0081... of the same
// number, so a round trip keeps every byte. Characters outside the code page
// are dropped on the way in; malformed UTF-8 sequences are dropped too.

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The Unicode code point of a 1252 byte.
char32_t Cp1252ToCodePoint(unsigned char c);

// The 1252 byte of a code point; -1 when the code page has none.
int CodePointToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8);

// Decodes one UTF-8 sequence at the front of text; gives the code point and
// the bytes it used (at least 1, so a caller always advances). Malformed
// sequences give U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& used);

} // namespace Platform
