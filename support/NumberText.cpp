/*
 * Implements the lenient number readers, one template per reader, instantiated for narrow and
 * 16-bit text by the four public overloads. ParseIntOf scans sign, blanks, base prefix and digits
 * into an unsigned accumulator. ParseFloatOf copies the accepted characters into an ASCII string
 * and hands it to std::from_chars. It maps range errors to infinity or zero by the tracked decimal
 * position of the first significant digit.
 */
#include "support/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace NRV::Strings {

namespace {

template <typename CharT>
bool IsBlank(CharT c) {
    return c == CharT(' ') || c == CharT('\t');
}

template <typename CharT>
bool IsDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

// The value of a hexadecimal digit, or -1.
template <typename CharT>
int HexDigit(CharT c) {
    // Code units are compared by value, so a 16-bit character beyond ASCII falls outside every
    // range and gives -1.
    if (IsDigit(c)) {
        return int(c - CharT('0'));
    }
    if (c >= CharT('a') && c <= CharT('f')) {
        return int(c - CharT('a')) + 10;
    }
    if (c >= CharT('A') && c <= CharT('F')) {
        return int(c - CharT('A')) + 10;
    }
    return -1;
}

template <typename CharT>
std::int32_t ParseIntOf(std::basic_string_view<CharT> text) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken before the blanks, so "- 5" is -5 but " -5" stops at the minus and gives
    // 0.
    if (i < text.size() && text[i] == CharT('-')) {
        negative = true;
        ++i;
    }
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    unsigned base = 10;
    // After "#" or "0x" an empty digit run gives 0; a lone "0" is too short for the prefix test
    // and reads as decimal.
    if (i < text.size() && text[i] == CharT('#')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == CharT('0') &&
               (text[i + 1] == CharT('x') || text[i + 1] == CharT('X'))) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = HexDigit(text[i]);
        // In base 10 the letters a-f have values 10 to 15 and fail this test, so they end a
        // decimal number.
        if (digit < 0 || unsigned(digit) >= base) {
            break;
        }
        // For example, "#FF" gives 15 * 16 + 15 = 255.
        value = value * base + std::uint32_t(digit);
    }
    if (negative) {
        // Negating in unsigned arithmetic gives the two's complement: "-1" becomes 0xFFFFFFFF,
        // which the conversion below reads as -1.
        value = 0u - value;
    }
    return std::int32_t(value);
}

template <typename CharT>
double ParseFloatOf(std::basic_string_view<CharT> text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    // Unlike ParseInt, blanks come before the sign, and none may follow it.
    if (i < text.size() && (text[i] == CharT('+') || text[i] == CharT('-'))) {
        negative = text[i] == CharT('-');
        ++i;
    }
    // The number is copied as ASCII so that from_chars, which never looks at
    // the locale, can read it.
    std::string number;
    // Decimal position of the first significant digit relative to the point,
    // to tell overflow from underflow when the value is out of range.
    long leadingPosition = 0;
    bool significant = false;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        // Leading zeros of the integer part are copied but not counted: "00123" ends with
        // leadingPosition 3.
        significant = significant || text[i] != CharT('0');
        if (significant) {
            ++leadingPosition;
        }
        number.push_back(char(text[i]));
    }
    if (i < text.size() && text[i] == CharT('.')) {
        std::size_t point = i++;
        std::string fraction = ".";
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (!significant) {
                if (text[i] == CharT('0')) {
                    // Each zero right after the point moves the first significant digit one place
                    // further right: "0.001" ends with leadingPosition -2.
                    --leadingPosition;
                } else {
                    significant = true;
                }
            }
            fraction.push_back(char(text[i]));
        }
        // A lone point with no digits on either side is not part of the number; i goes back to it,
        // so no exponent is read after it.
        if (fraction.size() > 1 || !number.empty()) {
            number += fraction;
        } else {
            i = point;
        }
    }
    // Text with no digit at all, such as "+" or ".e5", reads as 0.
    if (!anyDigit) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == CharT('e') || text[i] == CharT('E'))) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == CharT('+') || text[j] == CharT('-'))) {
            negativeExponent = text[j] == CharT('-');
            ++j;
        }
        // An "e" without digits after it, as in "2e" or "2e+", ends the number before the "e".
        if (j < text.size() && IsDigit(text[j])) {
            number.push_back('e');
            if (negativeExponent) {
                number.push_back('-');
            }
            long exponent = 0;
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                number.push_back(char(text[j]));
                // The capped exponent only feeds the range test; from_chars still reads every
                // digit.
                if (exponent < 1000000) {
                    exponent = exponent * 10 + long(text[j] - CharT('0'));
                }
            }
            leadingPosition += negativeExponent ? -exponent : exponent;
        }
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // For example, "1e400" has leadingPosition 401 and becomes infinity, while "1e-400" has
        // -399 and becomes 0.
        value = significant && leadingPosition > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        // Any other error yields 0; the sign is still applied afterwards, so "-" followed by such
        // text gives -0.0.
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace

std::int32_t ParseInt(std::string_view text) {
    return ParseIntOf(text);
}

std::int32_t ParseInt(std::u16string_view text) {
    return ParseIntOf(text);
}

double ParseFloat(std::string_view text) {
    return ParseFloatOf(text);
}

double ParseFloat(std::u16string_view text) {
    return ParseFloatOf(text);
}

} // namespace NRV::Strings
