#include "game/EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TM {
namespace {

// A 4 x 1 level whose cells hold a letter each in their TileType, and whose
// units are told apart by their type: the whole state reads as a short
// text, "abcd|2" for cells a..d and one unit of type 2.
struct Fixture {
    Level level;
    EditHistory history{3};

    Fixture() {
        level.Init(4, 1);
        for (int x = 0; x < 4; ++x) {
            Paint(x, char('a' + x));
        }
    }
    void Paint(int x, char c) {
        Tile tile;
        tile.TileType = std::uint32_t(c);
        level.SetTile(x, 0, tile);
    }
    std::string State() const {
        std::string text;
        for (int x = 0; x < level.Width; ++x) {
            text += char(level.GetTile(x, 0).TileType);
        }
        text += '|';
        for (const auto& unit : level.Units()) {
            text += char('0' + unit->UnitType);
        }
        return text;
    }
};

// One step of a sequence: 'p' paints cell x with c as a step of its own,
// 's' paints in stroke group 1, 'e' ends the group, 'u' adds a unit of type
// x (a step), 'd' deletes the last unit (a step), 'z' undoes, 'y' redoes.
struct Action {
    char op;
    int x = 0;
    char c = 0;
};

void Apply(Fixture& f, const Action& a) {
    switch (a.op) {
    case 'p':
    case 's':
        f.history.Record(f.level, a.op == 's' ? 1u : 0u);
        f.Paint(a.x, a.c);
        break;
    case 'e':
        f.history.EndGroup();
        break;
    case 'u': {
        f.history.Record(f.level);
        auto unit = CreateUnit(a.x, nullptr);
        ASSERT_NE(unit, nullptr);
        f.level.AddUnit(std::move(unit));
        break;
    }
    case 'd':
        f.history.Record(f.level);
        f.level.RemoveUnit(f.level.Units().back().get());
        break;
    case 'z':
        f.history.Undo(f.level);
        break;
    case 'y':
        f.history.Redo(f.level);
        break;
    default:
        FAIL() << a.op;
    }
}

TEST(EditHistoryTest, SequencesOfEditsUndoAndRedoToTheExpectedLevel) {
    const struct {
        const char* name;
        std::vector<Action> actions;
        const char* state;
        bool canUndo;
        bool canRedo;
    } cases[] = {
        {"nothing to undo", {{'z'}, {'y'}}, "abcd|", false, false},
        {"one paint undone", {{'p', 0, 'X'}, {'z'}}, "abcd|", false, true},
        {"undone and redone",
         {{'p', 0, 'X'}, {'p', 1, 'Y'}, {'z'}, {'z'}, {'y'}},
         "Xbcd|",
         true,
         true},
        {"a stroke is one step",
         {{'s', 0, 'X'}, {'s', 1, 'X'}, {'s', 2, 'X'}, {'e'}, {'s', 3, 'Y'}, {'z'}},
         "XXXd|",
         true,
         true},
        {"a whole stroke undone", {{'s', 0, 'X'}, {'s', 1, 'X'}, {'z'}}, "abcd|", false, true},
        {"a new edit drops the redo",
         {{'p', 0, 'X'}, {'z'}, {'p', 1, 'Y'}, {'y'}},
         "aYcd|",
         true,
         false},
        {"units placed and deleted",
         {{'u', 2}, {'u', 3}, {'d'}, {'z'}, {'z'}},
         "abcd|2",
         true,
         true},
        {"a deleted unit comes back", {{'u', 2}, {'d'}, {'z'}}, "abcd|2", true, true},
        {"the oldest step past the limit is forgotten",
         {{'p', 0, 'W'}, {'p', 1, 'X'}, {'p', 2, 'Y'}, {'p', 3, 'Z'}, {'z'}, {'z'}, {'z'}, {'z'}},
         "Wbcd|",
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const Action& a : c.actions) {
            Apply(f, a);
        }
        EXPECT_EQ(f.State(), c.state);
        EXPECT_EQ(f.history.CanUndo(), c.canUndo);
        EXPECT_EQ(f.history.CanRedo(), c.canRedo);
    }
}

TEST(EditHistoryTest, RevisionReturnsToTheOneOfTheStateUndoneOrRedoneTo) {
    Fixture f;
    const std::uint64_t start = f.history.Revision();
    Apply(f, {'s', 0, 'X'});
    const std::uint64_t painted = f.history.Revision();
    EXPECT_NE(painted, start);
    Apply(f, {'s', 1, 'X'});
    EXPECT_EQ(f.history.Revision(), painted) << "a stroke keeps its revision";
    Apply(f, {'z'});
    EXPECT_EQ(f.history.Revision(), start);
    Apply(f, {'y'});
    EXPECT_EQ(f.history.Revision(), painted);
    f.history.Clear();
    EXPECT_NE(f.history.Revision(), painted);
    EXPECT_NE(f.history.Revision(), start);
    EXPECT_FALSE(f.history.CanUndo());
}

} // namespace
} // namespace TM
