/*
 * Checks the two conversions between code page 1252 and UTF-8. They are tested on known pairs in
 * both directions and on a round trip over every non-zero byte. Utf8ToCp1252 must also drop
 * characters the code page lacks, as well as malformed or cut sequences, while keeping the bytes
 * around them.
 */
#include "platform/CodePage1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Cp1252ToUtf8;
using Platform::Utf8ToCp1252;

TEST(CodePage1252Test, ConvertsTheCharactersThatDifferFromLatin1) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    // Bytes 0x80 to 0x9F are where 1252 differs from Latin-1. An undefined byte such as 0x81
    // becomes U+0081 and comes back unchanged.
    const Case cases[] = {
        {"A", "A"},
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x9F", "\xC5\xB8"},     // Y with diaeresis
        {"\xFC", "\xC3\xBC"},     // u with diaeresis
        {"\xA0", "\xC2\xA0"},     // no-break space
        {"\x81", "\xC2\x81"},     // undefined byte: passes through
        {"\xC4rger \x84", "\xC3\x84rger \xE2\x80\x9E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(CodePage1252Test, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // All 255 non-zero byte values, including those the code page leaves undefined, must come back
    // unchanged.
    for (int i = 1; i < 256; ++i) {
        all.push_back(char(i));
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage1252Test, DropsWhatTheCodePageLacksAndMalformedSequences) {
    EXPECT_EQ(Utf8ToCp1252("a\xCE\xA9"
                           "b"),
              "ab"); // Greek Omega
    EXPECT_EQ(Utf8ToCp1252("a\xF0\x9F\x98\x80"
                           "b"),
              "ab"); // emoji
    EXPECT_EQ(Utf8ToCp1252("a\xC3"
                           "b"),
              "ab"); // cut sequence
    EXPECT_EQ(Utf8ToCp1252("a\xC0\xAF"
                           "b"),
              "ab"); // overlong "/"
    EXPECT_EQ(Utf8ToCp1252("a\xED\xA0\x80"
                           "b"),
              "ab");                         // surrogate
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), ""); // cut at the end
}

} // namespace
