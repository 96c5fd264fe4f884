/*
 * Checks how framework asset objects fill themselves from an XML element, and their Get and
 * Unload. This covers ParseDecimal, animation frames, spline points, tiles, value lists and
 * tables, and layered maps. Element parses a text and hands out its document element.
 */
#include "assets/FrameworkAssetObjects.h"

#include "util/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace Zandrel::Asset;
using NRV::Strings::XML;

// The document element of the text.
class Element {
public:
    explicit Element(const char* text) {
        // An unparsable text, or one without an element, records a failure and gets an empty
        // element instead, so operator* always has a node to return.
        if (!xml_.Parse(text, std::strlen(text)) || xml_.FirstNode() == nullptr) {
            ADD_FAILURE() << text;
            xml_.Root().AddChild(std::make_unique<NRV::Strings::XMLElement>());
        }
    }
    const NRV::Strings::XMLElement& operator*() const { return *xml_.FirstNode(); }

private:
    XML xml_;
};

TEST(FrameworkAssetObjectsTest, DecimalIntegersReadAsFarAsTheDigitsGo) {
    // Parsing accepts leading spaces and a sign and stops at the first non-digit: "+3x" gives 3,
    // "12 34" gives 12, and "0x10" stops at x with 0. Text without digits gives 0. 4294967295 is
    // 2^32 − 1 and wraps to -1 in 32 bits.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42}, {" -7", -7}, {"+3x", 3},         {"0x10", 0},
        {"", 0},    {"abc", 0},  {"4294967295", -1}, {"12 34", 12},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseDecimal(text), value) << text;
    }
}

TEST(FrameworkAssetObjectsTest, AnimationReadsOnlyItsFrameChildren) {
    XAssetAnimation animation;
    // Only direct Frame children count: Other is skipped, and the Frame nested in s2 is not read.
    // A bare Frame yields an empty section and length 0, and the negative length -1 is kept.
    animation.Read(*Element("<A Name=\"a\"><Frame Section=\"s1\" Length=\"100\"/><Other/>"
                            "<Frame Section=\"s2\" Length=\"-1\"><Frame Section=\"deep\"/>"
                            "</Frame><Frame/></A>"));
    EXPECT_EQ(animation.Animation, (tAnimation{0, {{"s1", 100.0f}, {"s2", -1.0f}, {"", 0.0f}}}));
    animation.AnimationId = 7;
    // Get matches member names regardless of case; "Frames" is not one of the names it knows, so
    // it gives null.
    EXPECT_EQ(animation.Get("animation"), &animation.Animation);
    EXPECT_EQ(animation.Get("ANIMATIONID"), &animation.AnimationId);
    EXPECT_EQ(animation.Get("Frames"), nullptr);
    // Unload reports false here and leaves all three frames in place.
    EXPECT_FALSE(animation.Unload());
    EXPECT_EQ(animation.Animation.Frames.size(), 3u);
}

TEST(FrameworkAssetObjectsTest, SplineMirrorsTheFirstControlPointThroughThePosition) {
    XAssetSpline spline;
    // Each Point's Control2 is computed as 2·Position − Control1, and ControlX2/ControlY2 are
    // ignored: 2·(2,0) − (1,0) = (3,0), and 2·(1.5,−2) − (0.5,−1) = (2.5,−3). The Dot child is
    // skipped.
    spline.Read(
        *Element("<Spline><Point X=\"2\" Y=\"0\" ControlX1=\"1\" ControlY1=\"0\" "
                 "ControlX2=\"9\" ControlY2=\"9\"/><Dot X=\"5\"/>"
                 "<Point X=\"1.5\" Y=\"-2\" ControlX1=\"0.5\" ControlY1=\"-1\"/></Spline>"));
    ASSERT_EQ(spline.Spline.Points.size(), 2u);
    EXPECT_EQ(spline.Spline.Points[0].Control2, (Zandrel::Vector3{3, 0, 0}));
    EXPECT_EQ(spline.Spline.Points[1].Position, (Zandrel::Vector3{1.5f, -2, 0}));
    EXPECT_EQ(spline.Spline.Points[1].Control2, (Zandrel::Vector3{2.5f, -3, 0}));
    EXPECT_TRUE(spline.Spline.Points[1].Flag1 && spline.Spline.Points[1].Flag2);
    EXPECT_EQ(spline.Get("SPLINE"), &spline.Spline);

    XAssetSpline other;
    // The root is not named Spline, so its Point is not read.
    other.Read(*Element("<Curve><Point X=\"1\"/></Curve>"));
    EXPECT_TRUE(other.Spline.Points.empty());
}

TEST(FrameworkAssetObjectsTest, TilesAreAnimatedWhenTheyNameAnAnimation) {
    XAssetTileset tileset;
    // A tile that names an Animation keeps its Section empty even if one is given. Type is stored
    // in Flags with its sign, and non-Tile children are skipped.
    tileset.Read(*Element("<T><Tile Animation=\"Water\" Section=\"ignored\" Type=\"5\"/>"
                          "<Tile Section=\"Block\" Type=\"-2\"/><Other Section=\"x\"/></T>"));
    ASSERT_EQ(tileset.Tiles.size(), 2u);
    EXPECT_EQ(tileset.Tiles[0].Animation, "Water");
    EXPECT_EQ(tileset.Tiles[0].Section, "");
    EXPECT_EQ(tileset.Tiles[0].Flags, 5);
    EXPECT_EQ(tileset.Tiles[1].Animation, "");
    EXPECT_EQ(tileset.Tiles[1].Section, "Block");
    EXPECT_EQ(tileset.Tiles[1].Flags, -2);
    // Unload returns false but still clears the tiles.
    EXPECT_FALSE(tileset.Unload());
    EXPECT_TRUE(tileset.Tiles.empty());
}

TEST(FrameworkAssetObjectsTest, TablesReadEveryChildAndUnloadEmptiesThem) {
    XAssetValueList list;
    // Every child is read whatever its tag (the W element too), and a repeated Name keeps the
    // later value, so k ends up as "3".
    list.Read(*Element("<P><V Name=\"k\" Value=\"1\"/><W Name=\"j\" Value=\"2\"/>"
                       "<V Name=\"k\" Value=\"3\"/></P>"));
    EXPECT_EQ(list.Values, (std::map<std::string, std::string>{{"j", "2"}, {"k", "3"}}));
    EXPECT_FALSE(list.Unload());
    EXPECT_TRUE(list.Values.empty());

    XAssetValueTable table;
    // Every child's text is kept in order, and an empty element gives "".
    table.Read(*Element("<T><V>a</V><V></V><X>c</X></T>"));
    EXPECT_EQ(table.Values, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_FALSE(table.Unload());
    EXPECT_TRUE(table.Values.empty());

    XAssetLayeredMap map;
    map.Read(*Element("<M Name=\"m\" DataFile=\"maps/m.dat\"></M>"));
    EXPECT_EQ(map.DataFile, "maps/m.dat");
    // The map's Unload returns true and keeps its Name.
    EXPECT_TRUE(map.Unload());
    EXPECT_EQ(map.Name, "m");
}

} // namespace
