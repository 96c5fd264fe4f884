/*
 * Checks how TextTemplate and its wide twin TextTemplateW fill placeholders, using one shared
 * table of patterns, arguments and expected texts. Fill and FillWide build a template from a
 * pattern, add each given argument in order and read Result. The wide test runs the same table
 * after widening the pattern and the expectation, so the two versions must agree case by case.
 * Further tests check how TemplateArgument records its input, that SetTemplate drops earlier
 * arguments, that field sizes stop at MAX_FIELD and that huge or non-finite numbers still print.
 */
#include "support/TextTemplate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using NRV::Strings::TemplateArgument;
using NRV::Strings::TemplateArgumentW;
using NRV::Strings::TextTemplate;
using NRV::Strings::TextTemplateW;

// An argument as the caller gives it: a text, a floating-point number or an
// integer.
using Given = std::variant<std::string, double, long long>;

// One row of the table. %1% takes the first argument added and %2% the second, as the row "%2%
// %1%" with a and b giving "b a" shows.
struct Case {
    const char* pattern;
    std::vector<Given> arguments;
    const char* expected;
};

// Each char becomes one char16_t unchanged, which matches the real text only for ASCII input.
// Every pattern and expectation in CASES is ASCII.
std::u16string Wide(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::string Fill(const char* pattern, const std::vector<Given>& arguments) {
    TextTemplate t(pattern);
    for (const Given& g : arguments) {
        // std::visit calls AddArgument with the type stored in the variant, so a double, a long
        // long and a text each reach their own overload, as the numeric rows need.
        std::visit([&](const auto& v) { t.AddArgument(v); }, g);
    }
    return t.Result();
}

std::u16string FillWide(const char* pattern, const std::vector<Given>& arguments) {
    TextTemplateW t(Wide(pattern));
    for (const Given& g : arguments) {
        std::visit(
            [&](const auto& v) {
                // Only texts are widened. Doubles and integers are passed as they are, so the wide
                // template must format numbers itself.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    t.AddArgument(Wide(v));
                } else {
                    t.AddArgument(v);
                }
            },
            g);
    }
    return t.Result();
}

using namespace std::string_literals;

// Worked example for "%1:5:2%" with 3.14159: width 5 pads the integer part "3" with four blanks,
// and the two truncated decimals ".14" follow, giving "3    .14". For "%01:4%" with -5.0, the text
// "-5" is two places wide, so two zeros would be needed, yet only one appears in front of it.
const Case CASES[] = {
    // Plain substitution, escapes and missing arguments.
    {"%1%", {"abc"s}, "abc"},
    {"%2% %1%", {"a"s, "b"s}, "b a"},
    {"[%2%]", {"abc"s}, "[]"},
    {"[%0%]", {"abc"s}, "[]"},
    {"[%-1%]", {"abc"s}, "[]"},
    {"[%99999999999999999999%]", {"abc"s}, "[]"},
    {"100%%", {}, "100%"},
    {"a%1", {"abc"s}, "a"},
    {"%1%%", {"abc"s}, "abc"},
    {"Invalid Index (%1%)", {12LL}, "Invalid Index (12)"},
    // Floating-point numbers: integer part, truncated decimals, sign.
    {"%1%", {3.7}, "3"},
    {"%1%", {-3.7}, "-3"},
    {"%1::2%", {3.14159}, "3.14"},
    {"%1::2%", {2.5}, "2.50"},
    {"%1::2%", {-0.25}, "-0.25"},
    {"%1::3%", {0.9999}, "0.999"},
    {"%1::1%", {-0.0}, "0.0"},
    {"%1%", {1e20}, "100000000000000000000"},
    {"%01:4%", {3.7}, "0003"},
    {"%1:4%", {3.7}, "3   "},
    {"%1:-2%", {123.0}, "23"},
    // Padding comes before the decimals.
    {"%1:5:2%", {3.14159}, "3    .14"},
    // A sign of -1 or below takes a place of the width; the fill goes in
    // front of the whole text.
    {"%01:4%", {-5.0}, "0-5"},
    {"%01:3%", {-0.5}, "0-0"},
    // Texts: fill, blanks, cut.
    {"%01:3%", {"7"s}, "007"},
    {"%01:3%", {"-7"s}, "-07"},
    {"%*1:3%", {"-7"s}, "*-7"},
    {"%1:4%", {"ab"s}, "ab  "},
    {"% 1:4%", {"ab"s}, "  ab"},
    {"%1:-2%", {"12345"s}, "45"},
    {"%01:-4%", {"7"s}, "0007"},
    {"%1:2%", {"abcd"s}, "abcd"},
    {"%1::2%", {"3.14159"s}, "3.14159"},
    // Integers are texts.
    {"%01:3%", {-7LL}, "-07"},
    {"%1::2%", {5LL}, "5"},
    // Hexadecimal.
    {"%01x%", {"255"s}, "FF"},
    {"%01:4x%", {"255"s}, "00FF"},
    {"%1x%", {"0x1f"s}, "1F"},
    {"%1x%", {"#10"s}, "10"},
    {"%1x%", {"0"s}, "0"},
    {"%1x%", {"abc"s}, "0"},
    {"%1x%", {"-1"s}, "FFFFFFFF"},
    {"%x1%", {4095LL}, "FFF"},
    {"%1:-2x%", {4095LL}, "FF"},
    {"%*1:6x%", {255LL}, "0000FF"},
};

// The pattern is streamed on failure so that the failing row can be told apart inside the loop.
TEST(TextTemplateTest, PlaceholdersAreReplacedAsSpecified) {
    for (const Case& c : CASES) {
        EXPECT_EQ(Fill(c.pattern, c.arguments), c.expected) << c.pattern;
    }
}

TEST(TextTemplateTest, WideTemplatesBehaveLikeNarrowOnes) {
    for (const Case& c : CASES) {
        EXPECT_EQ(FillWide(c.pattern, c.arguments), Wide(c.expected)) << c.pattern;
    }
    // Non-ASCII characters must pass through unchanged, both in the literal part and in the
    // argument.
    TextTemplateW t(u"\u00c9t\u00e9 %1%");
    EXPECT_EQ(t.AddArgument(u"\u263a").Result(), u"\u00c9t\u00e9 \u263a");
}

TEST(TextTemplateTest, ArgumentsRecordHowTheyWereGiven) {
    TemplateArgument text("abc");
    EXPECT_EQ(text.Text, "abc");
    EXPECT_FALSE(text.IsNumber);
    EXPECT_EQ(text.Value, 0.0);

    TemplateArgument integer(-42);
    EXPECT_EQ(integer.Text, "-42");
    // An integer keeps its decimal text but is not flagged as a number, so the integer rows of
    // CASES behave like text rows. For example, %1::2% on 5 gives "5".
    EXPECT_FALSE(integer.IsNumber);
    EXPECT_EQ(TemplateArgument(std::numeric_limits<unsigned long long>::max()).Text,
              "18446744073709551615");

    TemplateArgument number(0.1);
    EXPECT_TRUE(number.IsNumber);
    EXPECT_EQ(number.Value, 0.1);
    // Thirty significant digits.
    EXPECT_EQ(number.Text, "0.100000000000000005551115123126");
    EXPECT_EQ(TemplateArgumentW(2.5).Text, u"2.5");

    // A null C string is accepted and gives an empty text.
    EXPECT_EQ(TemplateArgument(static_cast<const char*>(nullptr)).Text, "");
}

TEST(TextTemplateTest, SetTemplateForgetsTheArguments) {
    TextTemplate t("%1%");
    t.AddArgument("old");
    t.SetTemplate("[%1%]");
    // With the old argument gone, %1% is filled like any missing argument.
    EXPECT_EQ(t.Result(), "[]");
    t.AddArgument("new");
    EXPECT_EQ(t.Result(), "[new]");
}

TEST(TextTemplateTest, OversizedFieldsAreBounded) {
    const long max = TextTemplate::MAX_FIELD;
    // Widths that overflow long, negative cuts and decimal counts are all clamped to MAX_FIELD
    // rather than rejected.
    EXPECT_EQ(Fill("%*1:99999999999999999999%", {"a"s}).size(), std::size_t(max));
    EXPECT_EQ(Fill("%1:-99999999999%", {"a"s}).size(), std::size_t(max));
    // 0.5 prints as "0." followed by MAX_FIELD decimals, hence 2 + max.
    EXPECT_EQ(Fill("%1::99999999999%", {0.5}).size(), std::size_t(2 + max));
    EXPECT_EQ(Fill("%01:99999x%", {"1"s}).size(), std::size_t(max));
}

TEST(TextTemplateTest, NonFiniteNumbersKeepTheirDigitsFinite) {
    // Decimals of huge values run past the double range; they must stay digits.
    std::string huge = Fill("%1::400%", {1e300});
    // 1e300 gives 301 integer digits, one point and the 400 requested decimals.
    ASSERT_EQ(huge.size(), 301u + 1u + 400u);
    EXPECT_EQ(huge.find_first_not_of("0123456789."), std::string::npos);
    // Infinity keeps its name as the integer part and still gets the requested decimals.
    EXPECT_EQ(Fill("%1::2%", {std::numeric_limits<double>::infinity()}), "inf.00");
    EXPECT_EQ(Fill("%1::2%", {-std::numeric_limits<double>::infinity()}), "-inf.00");
    EXPECT_EQ(Fill("%1%", {std::numeric_limits<double>::quiet_NaN()}), "nan");
}

} // namespace
