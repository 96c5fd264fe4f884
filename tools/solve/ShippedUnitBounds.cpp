/*
 * Serves fixed unit bounds in the shape of the game's value lists. The constructor copies each
 * SHIPPED row into four string keys under its list name. ParameterList looks up a list and key and
 * answers an empty string when either is missing.
 */
#include "tools/solve/ShippedUnitBounds.h"

namespace TM::Solve {

namespace {

struct Bounds {
    const char* List;
    int Left;
    int Top;
    int Width;
    int Height;
};

// Kept equal to the "values" lines of data/gfx/sections.tsv; the solver's
// tests check that they are.
constexpr Bounds SHIPPED[] = {
    {"Unit.TinSoldier.Red", -14, -56, 28, 56},
    {"Unit.TinSoldier.Blue", -14, -56, 28, 56},
    {"Unit.Exit.Red", -8, -36, 16, 36},
    {"Unit.Exit.Blue", -8, -36, 16, 36},
    {"Unit.StartSoldier.Red", -32, -112, 64, 112},
    {"Unit.StartSoldier.Blue", -32, -112, 64, 112},
    {"Unit.Splash", -32, -64, 64, 64},
};

} // namespace

ShippedUnitBounds::ShippedUnitBounds() {
    for (const Bounds& b : SHIPPED) {
        // operator[] creates the list on first use; a list name given twice would have its four
        // keys overwritten by the later row.
        auto& list = values_[b.List];
        list["Bounds.L"] = std::to_string(b.Left);
        list["Bounds.T"] = std::to_string(b.Top);
        list["Bounds.W"] = std::to_string(b.Width);
        list["Bounds.H"] = std::to_string(b.Height);
    }
}

std::string ShippedUnitBounds::ParameterList(const std::string& list, const std::string& key) {
    auto l = values_.find(list);
    if (l == values_.end()) {
        return {};
    }
    auto v = l->second.find(key);
    return v == l->second.end() ? std::string() : v->second;
}

} // namespace TM::Solve
