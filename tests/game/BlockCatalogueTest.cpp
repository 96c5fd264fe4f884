/*
 * Checks the standard block catalogue. It has nine block kinds, each with a fixed number of
 * variants, and each variant is a 2×2 grid of tiles in which a nonzero tile type marks a used
 * cell. SHAPES maps every tile type from 1 to 25 to the one kind, variant and cell that uses it
 * and, where given, to the name TileSectionName returns. Lookups of unknown kinds, variants, tile
 * types and names must fail, and kind names must convert both ways.
 */
#include "game/BlockCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

namespace {

using TM::BlockCatalogue;

// One row of SHAPES: the tile type expected at cell (dx, dy) of a kind and variant, and its
// section name, or null where it is not checked.
struct ShapeCell {
    std::uint32_t tileType;
    std::int32_t kind;
    std::size_t variant;
    int dx;
    int dy;
    const char* section;
};

// Every tile type with the one catalogue cell that uses it.
const ShapeCell SHAPES[] = {
    {1, 0, 0, 0, 0, nullptr},
    {2, 1, 0, 0, 0, "Tile.Block"},
    {3, 2, 0, 0, 0, "Tile.BlockL"},
    {4, 2, 0, 1, 0, "Tile.BlockR"},
    {5, 2, 1, 0, 0, "Tile.BlockT"},
    {6, 2, 1, 0, 1, "Tile.BlockB"},
    {7, 3, 0, 0, 0, "Tile.Block.Diagonal.TRBLU"},
    {8, 3, 3, 0, 0, "Tile.Block.Diagonal.TLBRU"},
    {9, 3, 2, 0, 0, "Tile.Block.Diagonal.TLBRD"},
    {10, 3, 1, 0, 0, "Tile.Block.Diagonal.TRBLD"},
    {11, 4, 0, 0, 0, "Tile.Block.DiagonalSlow.TRBLU.1"},
    {12, 4, 0, 1, 0, "Tile.Block.DiagonalSlow.TRBLU.2"},
    {13, 4, 2, 0, 0, "Tile.Block.DiagonalSlow.TRBLD.1"},
    {14, 4, 2, 1, 0, "Tile.Block.DiagonalSlow.TRBLD.2"},
    {15, 4, 1, 0, 0, "Tile.Block.DiagonalSlow.TLBRU.1"},
    {16, 4, 1, 1, 0, "Tile.Block.DiagonalSlow.TLBRU.2"},
    {17, 4, 3, 0, 0, "Tile.Block.DiagonalSlow.TLBRD.1"},
    {18, 4, 3, 1, 0, "Tile.Block.DiagonalSlow.TLBRD.2"},
    {19, 5, 0, 0, 0, "Tile.Block.Roll.T"},
    {20, 5, 0, 0, 1, "Tile.Block.Roll.B"},
    {21, 6, 0, 0, 0, "Tile.Bridge.L"},
    {22, 6, 0, 1, 0, "Tile.Bridge.R"},
    {23, 7, 0, 0, 0, "Tile.Stairs.R"},
    {24, 7, 1, 0, 0, "Tile.Stairs.L"},
    {25, 8, 0, 0, 0, "Tile.Block.Roll"},
};

TEST(BlockCatalogueTest, HoldsExactlyTheTabledShapes) {
    const BlockCatalogue& catalogue = BlockCatalogue::Standard();
    // Variants for kinds 0 to 8; for example kind 3 has four, matching the SHAPES rows for its
    // variants 0 to 3.
    const std::size_t variants[] = {1, 1, 2, 4, 4, 1, 1, 2, 1};
    ASSERT_EQ(catalogue.Kinds().size(), 9u);
    for (std::int32_t kind = 0; kind < 9; ++kind) {
        EXPECT_EQ(catalogue.VariantCount(kind), variants[kind]) << "kind " << kind;
    }

    // Every (kind, variant, dx, dy) named in SHAPES, kept for the reverse check below.
    std::set<std::tuple<std::int32_t, std::size_t, int, int>> expected;
    for (const ShapeCell& s : SHAPES) {
        expected.emplace(s.kind, s.variant, s.dx, s.dy);
        const TM::BlockDef* def = catalogue.Find(s.kind, std::int64_t(s.variant));
        ASSERT_NE(def, nullptr);
        const TM::Tile& cell = def->Cell(s.dx, s.dy);
        EXPECT_EQ(cell.TileType, s.tileType) << "kind " << s.kind << " variant " << s.variant;
        EXPECT_EQ(def->Kind, s.kind);
        EXPECT_EQ(def->Color, TM::UNTINTED_COLOR);
        EXPECT_EQ(cell.Color, TM::UNTINTED_COLOR);
        EXPECT_EQ(cell.BlockKind, 0u);
        if (s.section) {
            EXPECT_STREQ(TM::TileSectionName(s.tileType), s.section);
        }
    }
    // No cell beyond those above belongs to any shape.
    for (const auto& [kind, defs] : catalogue.Kinds()) {
        for (std::size_t v = 0; v < defs.size(); ++v) {
            for (int dx = 0; dx < 2; ++dx) {
                for (int dy = 0; dy < 2; ++dy) {
                    bool used = defs[v].Cell(dx, dy).TileType != 0;
                    EXPECT_EQ(used, expected.count({kind, v, dx, dy}) == 1)
                        << kind << "/" << v << " (" << dx << "," << dy << ")";
                }
            }
        }
    }
}

TEST(BlockCatalogueTest, UnknownKindsAndVariantsFindNothing) {
    const BlockCatalogue& catalogue = BlockCatalogue::Standard();
    // Kind 9 is one past the last kind, and ramp (kind 3) has only variants 0 to 3. 0x100000001
    // would read as kind 1 if cut to 32 bits, so it must find nothing.
    EXPECT_EQ(catalogue.Find(9, 0), nullptr);
    EXPECT_EQ(catalogue.Find(-1, 0), nullptr);
    EXPECT_EQ(catalogue.Find(3, 4), nullptr);
    EXPECT_EQ(catalogue.Find(1, -1), nullptr);
    EXPECT_EQ(catalogue.Find(0x100000001LL, 0), nullptr);
    EXPECT_EQ(catalogue.VariantCount(0xFFFFFFFFu), 0u);
    // Tile types 0 and 26 lie outside the tabled 1 to 25.
    EXPECT_EQ(TM::TileSectionName(0), nullptr);
    EXPECT_EQ(TM::TileSectionName(26), nullptr);
}

// The names level sources, solutions and replays are written with.
TEST(BlockCatalogueTest, KindNamesReadBackAsTheirKinds) {
    const char* const names[] = {"empty", "single", "long",   "ramp",      "longramp",
                                 "roll",  "bridge", "stairs", "rollsingle"};
    ASSERT_EQ(std::size(names), std::size_t(TM::BLOCK_KIND_COUNT));
    for (std::int32_t kind = 0; kind < TM::BLOCK_KIND_COUNT; ++kind) {
        EXPECT_STREQ(TM::BlockKindName(kind), names[kind]);
        EXPECT_EQ(TM::BlockKindFromName(names[kind]), kind);
    }
    for (std::int64_t kind :
         {std::int64_t(-1), std::int64_t(TM::BLOCK_KIND_COUNT), std::int64_t(0x100000001)}) {
        EXPECT_EQ(TM::BlockKindName(kind), nullptr) << kind;
    }
    // Matching is exact: it is case-sensitive, keeps spaces, and accepts neither a prefix nor a
    // longer word; anything else gives -1.
    for (const char* name : {"", "Single", "single ", "singl", "rollsingles"}) {
        EXPECT_EQ(TM::BlockKindFromName(name), -1) << name;
    }
}

} // namespace
