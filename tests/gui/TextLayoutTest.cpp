/*
 * Checks GUI::SplitTextLines against a table of texts and widths. The recorded font draws 8 pixels
 * a character, so width 32 fits 4 characters and "abcdefghij" breaks mid-word. Width -1 only
 * splits at real or escaped newlines, dropping a trailing break and tabs.
 */
#include "gui/TextLayout.h"

#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(TextLayoutTest, SplitsAtLineBreaksAndWrapsAtBlanks) {
    Testkit::RecordedFont font; // 8 pixels a character
    struct Case {
        const char* text;
        int width;
        Lines expected;
    };
    const Case cases[] = {
        {"", -1, {""}},
        {"a\nb\n", -1, {"a", "b"}},
        {"a\\nb", -1, {"a", "b"}},
        {"a\tb", -1, {"ab"}},
        {"hello big world", 64, {"hello", "big", "world"}},
        {"abcdefghij", 32, {"abcd", "efgh", "ij"}},
        {" abcdef", 24, {" ab", "cde", "f"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUI::SplitTextLines(&font, c.text, c.width), c.expected) << c.text;
    }
}

} // namespace
