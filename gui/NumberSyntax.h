#pragma once

// Numbers in GUI documents. Leading blanks are skipped; "0x" or "#" switches
// to hexadecimal, otherwise the text is decimal with an optional '-' at the
// very start. Reading stops at the first character that does not fit; a
// text without a leading digit gives 0. Values wrap modulo 2^32, so eight
// hexadecimal digits give a colour's bits.

#include <cstdint>
#include <string_view>

namespace GUI {

std::int32_t ParseNumber(std::string_view text);
// Always hexadecimal; a "0x" or "#" in front is allowed.
std::uint32_t ParseHexNumber(std::string_view text);
// "FALSE", "NO" or "N" in any letter case.
bool IsNegativeWord(std::string_view text);

} // namespace GUI
