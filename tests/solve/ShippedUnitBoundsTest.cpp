// The solver's unit bounds are the ones the game reads from its value lists.

#include "tools/solve/ShippedUnitBounds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(ShippedUnitBounds, MatchTheGamesValueLists) {
    std::ifstream in(std::string(TINMARCH_DATA_DIR) + "/gfx/sections.tsv");
    ASSERT_TRUE(in);
    TM::Solve::ShippedUnitBounds bounds;
    std::string line;
    int lists = 0;
    // Only lines whose first field is values and whose list name starts with Unit. are checked,
    // and each of their Bounds. key=value pairs must match ParameterList for that list and key.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, list, pair;
        fields >> kind >> list;
        if (kind != "values" || list.rfind("Unit.", 0) != 0) {
            continue;
        }
        ++lists;
        while (fields >> pair) {
            auto eq = pair.find('=');
            std::string key = pair.substr(0, eq);
            if (key.rfind("Bounds.", 0) == 0) {
                EXPECT_EQ(bounds.ParameterList(list, key), pair.substr(eq + 1)) << list << key;
            }
        }
    }
    // Seven such lists are expected, and a list not in the table gives an empty string.
    EXPECT_EQ(lists, 7);
    EXPECT_EQ(bounds.ParameterList("Unit.Nothing", "Bounds.L"), "");
}

} // namespace
