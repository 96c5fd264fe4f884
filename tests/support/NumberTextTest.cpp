/*
 * Checks that ParseInt and ParseFloat read the same numbers from 8-bit text and from 16-bit text
 * widened from it. ParseInt takes a minus only as the very first character, then skips blanks,
 * reads a 0x or # hexadecimal prefix or decimal digits, stops at the first character that is not a
 * digit and wraps at 32 bits. ParseFloat takes the longest decimal number prefix, giving zero
 * where nothing is read or the value underflows, and signed infinity on overflow.
 */
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using NRV::Strings::ParseFloat;
using NRV::Strings::ParseInt;

std::u16string Wide(std::string_view text) {
    // Widens each byte to one 16-bit unit, so an ASCII case reads the same either way.
    return std::u16string(text.begin(), text.end());
}

struct IntCase {
    const char* text;
    std::int32_t expected;
};

TEST(NumberTextTest, ParseIntReadsDecimalAndHexadecimalPrefixes) {
    // Worked examples: 0x1G stops at G and gives 1; 0x123456789 keeps its low 32 bits, 0x23456789;
    // and 4294967297 is 2 to the 32 plus 1, which wraps to 1.
    const IntCase cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"#10", 16},
        {"#ff", 255},
        {"12abc", 12},
        {"3.9", 3},
        {"0x1G", 1},
        {"  42", 42},
        {"\t7", 7},
        {"-5", -5},
        {"- 5", -5},
        {"-0x10", -16},
        {"-#10", -16},
        // A minus sign counts only as the very first character.
        {" -5", 0},
        {"--5", 0},
        {"5-3", 5},
        {"+5", 0},
        {"", 0},
        {"-", 0},
        {"#", 0},
        {"0x", 0},
        {"abc", 0},
        {"# 5", 0},
        // Values wrap at 32 bits, so colours written in hexadecimal keep
        // their bits.
        {"0xFFFFFFFF", -1},
        {"#FF00FF00", std::int32_t(0xFF00FF00u)},
        {"0x123456789", 0x23456789},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"4294967297", 1},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(ParseInt(Wide(c.text)), c.expected) << "16-bit \"" << c.text << '"';
    }
}

TEST(NumberTextTest, ParseIntStopsAtWideCharactersBeyondAscii) {
    // U+0661 is a digit elsewhere, and U+0135 has '5' as its low byte.
    EXPECT_EQ(ParseInt(u"7\u0661"), 7);
    // A character past ASCII ends the number instead of being read by its low byte, so 1 followed
    // by U+0135 is 1, not 15.
    EXPECT_EQ(ParseInt(u"1\u0135"), 1);
    EXPECT_EQ(ParseInt(u"#a\u0141"), 10);
}

struct FloatCase {
    const char* text;
    double expected;
};

TEST(NumberTextTest, ParseFloatReadsTheLongestNumberPrefix) {
    const FloatCase cases[] = {
        {"3.5", 3.5},         {"  -2.5e2x", -250.0},
        {"+1.5", 1.5},        {".5", 0.5},
        {"5.", 5.0},          {"1e", 1.0},
        {"1e+", 1.0},         {"2E-2", 0.02},
        {"1.2.3", 1.2},       {"1,5", 1.0},
        {"007", 7.0},         {"", 0.0},
        {"-", 0.0},           {".", 0.0},
        {".e5", 0.0},         {"abc", 0.0},
        {"inf", 0.0},         {"nan", 0.0},
        {"0x10", 0.0},        {"1e-400", 0.0},
        {"0.0001e-320", 0.0}, {"0.000e999", 0.0},
    };
    for (const FloatCase& c : cases) {
        EXPECT_DOUBLE_EQ(ParseFloat(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(ParseFloat(Wide(c.text)), c.expected) << "16-bit \"" << c.text << '"';
    }
}

TEST(NumberTextTest, ParseFloatOverflowGivesSignedInfinity) {
    EXPECT_EQ(ParseFloat("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseFloat("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseFloat("0.1e310"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseFloat(std::string(400, '9')), std::numeric_limits<double>::infinity());
    // Four hundred zeros after the point put the 1 at 1e-401, and the exponent 405 brings it back
    // to 1e4 rather than to zero or infinity.
    EXPECT_DOUBLE_EQ(ParseFloat("0." + std::string(400, '0') + "1e405"), 1e4);
}

} // namespace
