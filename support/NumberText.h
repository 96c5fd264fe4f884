#pragma once

// Reading numbers out of text the way settings and text templates do. Both
// readers take the longest prefix that forms a number and ignore the rest, so
// "12abc" is 12 and text without a number is 0; neither ever fails or reports.
//
// ParseInt:
//   - an optional "-" counts only as the very first character;
//   - blanks (space, tab) before the digits are skipped;
//   - "0x", "0X" or "#" selects hexadecimal (digits, a-f, A-F), anything else
//     decimal;
//   - digits are read up to the first character that does not fit.
//   The value is kept modulo 2^32 and returned as a signed 32-bit number, so
//   "#FF00FF00" yields the colour's bits and "0xFFFFFFFF" is -1; decimal texts
//   past the 32-bit range wrap the same way.
//
// ParseFloat:
//   - blanks are skipped, then an optional "+" or "-";
//   - digits, an optional decimal point with digits, and an optional exponent
//     ("e" or "E", optional sign, digits) are read up to the first character
//     that does not fit; an exponent without digits is not part of the number;
//   - the decimal point is always "." whatever the locale;
//   - values beyond the double range give infinity, values too small for it 0.
//
// Both come as narrow and 16-bit overloads; a 16-bit character beyond ASCII
// never fits.

#include <cstdint>
#include <string_view>

namespace NRV::Strings {

std::int32_t ParseInt(std::string_view text);
std::int32_t ParseInt(std::u16string_view text);

double ParseFloat(std::string_view text);
double ParseFloat(std::u16string_view text);

} // namespace NRV::Strings
