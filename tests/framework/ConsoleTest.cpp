/*
 * Checks that the Console keeps only its 49 newest lines and cuts any line longer than 2999
 * characters.
 */
#include "framework/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConsoleTest, KeepsTheLast49Lines) {
    NRV::Gamebase::Console console;
    for (int i = 1; i <= 60; ++i) {
        console.Print("line %d", i);
    }
    ASSERT_EQ(console.Lines().size(), 49u);
    EXPECT_EQ(console.Lines().front(), "line 12");
    EXPECT_EQ(console.Lines().back(), "line 60");
}

TEST(ConsoleTest, OverlongLineIsCut) {
    NRV::Gamebase::Console console;
    console.Print("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(console.Lines().back().size(), 2999u);
}

} // namespace
