#include "tools/levelc/LevelSource.h"

#include "game/StartSoldier.h"

#include <gtest/gtest.h>

namespace {

using TM::Level;

const std::string GOOD = "title: A Title\n"
                         "hint: A hint\n"
                         "target: 3\n"
                         "allow: single=2 stairs=1\n"
                         "zoom: 1280\n"
                         "offset: -256 288\n"
                         "color: FF808080\n"
                         "unit: B 3 1 left count 3 interval 60\n"
                         "grid:\n"
                         "R...E\n"
                         "#~H-.\n";

TEST(LevelSource, CompiledFileCarriesEveryHeaderFieldUnitAndBlock) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(TM::Content::CompileLevelText(GOOD, bytes, error)) << error;
    Level level;
    level.Load(bytes.data(), bytes.size());
    EXPECT_EQ(level.Text1, "A Title");
    EXPECT_EQ(level.Text2, "A hint");
    EXPECT_EQ(level.Target, 3u);
    EXPECT_EQ(level.BlockAllowance[TM::BlockSingle], 2u);
    EXPECT_EQ(level.BlockAllowance[TM::BlockStairs], 1u);
    EXPECT_EQ(level.ZoomFixed, 1280);
    EXPECT_EQ(level.Offset.X, -256.0f);
    EXPECT_EQ(level.Offset.Y, 288.0f);
    EXPECT_EQ(level.Width, 5);
    EXPECT_EQ(level.Height, 2);
    // Level blocks take the source's tint; water keeps the colour that makes it water.
    EXPECT_EQ(level.GetTile(0, 1).Color, 0xFF808080u);
    EXPECT_EQ(level.GetTile(1, 1).Color, TM::WATER_COLOR);
    EXPECT_EQ(level.GetTile(3, 1).BlockOrigin, (TM::Point{2, 1}));
    ASSERT_EQ(level.Units().size(), 3u);
    auto* listed = dynamic_cast<TM::StartSoldier*>(level.Units()[2].get());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->UnitType, TM::UnitStartSoldierBlue);
    EXPECT_EQ(listed->FacingLeft, 1);
    EXPECT_EQ(listed->ReleaseCount, 3);
    EXPECT_EQ(listed->ReleaseInterval, 60);
}

TEST(LevelSource, FaultySourcesAreRefusedWithAMessage) {
    const char* const cases[] = {
        "grid:\n..Z\n",                      // unknown character
        "grid:\n...\n..\n",                  // ragged rows
        "grid:\n..H\n",                      // two-cell block cut off by the edge
        "grid:\nH.\n",                       // two-cell block without its second cell
        ".-\ngrid:\n.-\n",                   // stray continuation
        "grid:\nV\n",                        // tall block in the last row
        "title: a\ngrid:\n",                 // no rows
        "colour: FF\ngrid:\n..\n",           // unknown key
        "target: -1\ngrid:\n..\n",           // negative target
        "target: 1\ntarget: 2\ngrid:\n..\n", // key given twice
        "allow: tower=1\ngrid:\n..\n",       // unknown kind
        "unit: R 5 0\ngrid:\n..\n",          // unit outside the grid
        "unit: R 0 0 sideways\ngrid:\n..\n", // unknown unit setting
        "offset: 1\ngrid:\n..\n",            // half an offset
        "title: no grid\n",                  // no grid line
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(TM::Content::CompileLevelText(text, bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
