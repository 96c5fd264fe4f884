/*
 * Checks Level::Save and Level::Load on a chunked file in which each chunk is a 16-bit id, a
 * 32-bit payload length and the payload, as ChunkOf writes it. Header, TileChunk and U32s build
 * files by hand, so tests can feed short, oversized, unknown or out-of-range chunks. BuildLevel
 * makes levels from LevelText for the exact-layout and round-trip checks. Further tests run a
 * loaded level to its end and copy a level with its units.
 */
#include "FakeGameAssets.h"
#include "LevelText.h"
#include "game/Level.h"
#include "util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using NRV::IO::ByteBuffer;
using TM::Level;
using TM::Point;
using TM::Testing::BuildLevel;
using TM::Testing::FakeGameAssets;
using TM::Testing::LevelText;
using TM::Testing::UnitText;

std::string Hex(const ByteBuffer& bytes) {
    return bytes.ToHexString();
}

// A chunk with its id and length in front of the payload.
ByteBuffer ChunkOf(std::uint16_t id, const ByteBuffer& payload) {
    // The length counts only the payload, not the six bytes of id and length in front of it.
    ByteBuffer out;
    out.AppendU16(id);
    out.AppendU32(payload.Size());
    out.Append(payload);
    return out;
}

ByteBuffer U32s(std::initializer_list<std::uint32_t> values) {
    ByteBuffer out;
    for (std::uint32_t v : values) {
        out.AppendU32(v);
    }
    return out;
}

// The payload is width, height, zoom, x offset -10 and y offset 20, then the texts "one" and
// "two", then target 4. Zoom is a ZoomFixed value: 1024 reads back as Zoom 1.0 and 512 as 0.5.
ByteBuffer Header(std::uint32_t width, std::uint32_t height, std::int32_t zoom = 1024) {
    ByteBuffer p = U32s({width, height, std::uint32_t(zoom), std::uint32_t(-10), 20});
    p.AppendString("one");
    p.AppendString("two");
    p.AppendU32(4);
    return ChunkOf(Level::ChunkHeader, p);
}

// Eight words: x, y, tile type, colour 0xFF123456, block kind, variant, then x and y again;
// negative coordinates wrap into unsigned values.
ByteBuffer TileChunk(std::int32_t x, std::int32_t y, std::uint32_t type, std::uint32_t kind,
                     std::uint32_t variant) {
    return ChunkOf(Level::ChunkTile, U32s({std::uint32_t(x), std::uint32_t(y), type, 0xFF123456,
                                           kind, variant, std::uint32_t(x), std::uint32_t(y)}));
}

TEST(LevelFileTest, SavesTheFileLayoutByteForByte) {
    Level level;
    // A 2 x 1 grid with a single block at (0, 0) and a spawner in cell (1, 0), target 3,
    // allowances 0 and 5 for kinds 0 and 1, and texts "ab" and "".
    BuildLevel(
        level,
        LevelText{
            {"#."}, {UnitText{TM::UnitStartSoldierRed, 1, 0, false, 4, 60}}, 3, {0, 5}, "ab", ""});
    level.ZoomFixed = 2048;
    // Offsets are stored truncated, so -320.7 and 240.9 are saved as -320 and 240.
    level.Offset = {-320.7f, 240.9f};
    std::string expected =
        // header: 2 x 1, zoom, offsets truncated, "ab", "", target 3
        "0010"
        "22000000"
        "02000000"
        "01000000"
        "00080000"
        "C0FEFFFF"
        "F0000000"
        "02000000"
        "6162"
        "00000000"
        "03000000"
        // tiles, x outer, y inner
        "0110"
        "20000000"
        "00000000"
        "00000000"
        "02000000"
        "FF00FFFF"
        "01000000"
        "00000000"
        "00000000"
        "00000000"
        "0110"
        "20000000"
        "01000000"
        "00000000"
        "01000000"
        "FF00FFFF"
        "00000000"
        "00000000"
        "00000000"
        "00000000"
        // the spawner at (48, 32) facing right, 4 soldiers every 60 steps
        "0210"
        "18000000"
        "02000000"
        "30000000"
        "20000000"
        "01000000"
        "04000000"
        "3C000000"
        // allowances
        "0011"
        "48000000"
        "00000000"
        "00000000"
        "01000000"
        "05000000"
        "02000000"
        "00000000"
        "03000000"
        "00000000"
        "04000000"
        "00000000"
        "05000000"
        "00000000"
        "06000000"
        "00000000"
        "07000000"
        "00000000"
        "08000000"
        "00000000";
    // The hex must match exactly, chunk order included: header, tiles by column, units, then
    // allowances.
    EXPECT_EQ(Hex(level.Save()), expected);
}

TEST(LevelFileTest, LoadingWhatWasSavedGivesTheSameLevelBack) {
    FakeGameAssets assets;
    Level original(&assets);
    BuildLevel(original,
               LevelText{{"R..p-.", "H-\\.o~", "V.S=-E", "|s####"},
                         {UnitText{TM::UnitTinSoldierBlue, 3, 0, true},
                          UnitText{TM::UnitStartSoldierBlue, 2, 0, true, 7, 33}},
                         9,
                         {1, 2, 3, 4, 5, 6, 7, 8, 9},
                         "First",
                         "Second text"},
               &assets);
    std::map<Point, std::uint32_t> removed;
    // A player-placed block at (1, 0); after the round trip PlayerPlaced reads 0, so the mark does
    // not survive saving and loading.
    original.PlaceBlock(1, 0, *TM::BlockCatalogue::Standard().Find(1, 0), 0, true, removed);
    original.ZoomFixed = 1536;
    original.Offset = {12.9f, -7.9f};
    original.Units()[1]->Flags = 0x80; // other bits survive the trip
    ByteBuffer saved = original.Save();

    Level loaded(&assets);
    ASSERT_TRUE(loaded.Load(saved));
    EXPECT_EQ(Hex(loaded.Save()), Hex(saved));
    EXPECT_EQ(loaded.Width, 6);
    EXPECT_EQ(loaded.Height, 4);
    EXPECT_EQ(loaded.GetTile(1, 0).TileType, 2u);
    EXPECT_EQ(loaded.GetTile(1, 0).PlayerPlaced, 0);
    EXPECT_EQ(loaded.Text1, "First");
    EXPECT_EQ(loaded.Text2, "Second text");
    EXPECT_EQ(loaded.Target, 9u);
    // ZoomFixed 1536 reads back as Zoom 1.5 (1536 / 1024), and offsets 12.9 and -7.9 lose their
    // fractions, becoming 12 and -7.
    EXPECT_FLOAT_EQ(loaded.Zoom, 1.5f);
    EXPECT_FLOAT_EQ(loaded.Offset.X, 12.0f);
    EXPECT_FLOAT_EQ(loaded.Offset.Y, -7.0f);
    EXPECT_EQ(loaded.BlockAllowance[8], 9u);
    ASSERT_EQ(loaded.Units().size(), original.Units().size());
    for (std::size_t i = 0; i < loaded.Units().size(); ++i) {
        EXPECT_EQ(loaded.Units()[i]->UnitType, original.Units()[i]->UnitType);
        EXPECT_EQ(loaded.Units()[i]->Position, original.Units()[i]->Position);
        EXPECT_EQ(loaded.Units()[i]->FacingLeft, original.Units()[i]->FacingLeft);
    }
    // The exit's 0x80 bit is kept, and after loading the 0x01 bit is set as well.
    EXPECT_EQ(loaded.Units()[1]->Flags, 0x81u);
    // The last unit is the blue spawner listed with count 7, interval 33, facing left.
    auto& spawner = dynamic_cast<TM::StartSoldier&>(*loaded.Units().back());
    EXPECT_EQ(spawner.ReleaseCount, 7);
    EXPECT_EQ(spawner.ReleaseInterval, 33);
    EXPECT_EQ(spawner.FacingLeft, 1);
}

TEST(LevelFileTest, RepairsRollsWithoutTheirVariantAndKeepsOtherUnknownBlocks) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t variant;
        std::uint32_t kindAfter;
        std::uint32_t variantAfter;
        bool reported;
    };
    // Kind 5 with a non-zero variant becomes kind 8 variant 0, and kind 8 loses its variant, both
    // silently; kind 5 variant 0 is left untouched. Kinds 3/9, 40 and 0xFFFFFFFF are kept as they
    // are but reported in the debug output. The colour is kept in every case.
    const Case cases[] = {
        {5, 3, 8, 0, false}, {8, 2, 8, 0, false},  {5, 0, 5, 0, false},
        {3, 9, 3, 9, true},  {40, 0, 40, 0, true}, {0xFFFFFFFF, 0, 0xFFFFFFFF, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.variant);
        ByteBuffer file = Header(2, 2);
        file.Append(TileChunk(1, 1, 19, c.kind, c.variant));
        // Each case makes its own capture, so a report from one case cannot satisfy the next.
        NRV::DebugCapture capture;
        Level level;
        level.Load(file);
        const TM::Tile& tile = level.GetTile(1, 1);
        EXPECT_EQ(tile.BlockKind, c.kindAfter);
        EXPECT_EQ(tile.BlockVariant, c.variantAfter);
        EXPECT_EQ(tile.Color, 0xFF123456u);
        EXPECT_EQ(capture.Contains("aah"), c.reported);
    }
}

TEST(LevelFileTest, ShortChunksReadZerosAndNeverDisturbTheNext) {
    ByteBuffer file = Header(3, 3);
    // A unit chunk that ends after the x coordinate, then a spawner cut off
    // before its interval.
    file.Append(ChunkOf(Level::ChunkUnit, U32s({TM::UnitTinSoldierRed, 50})));
    // The spawner's fourth field of 1 gives FacingLeft 0 and count 6 is read; the missing interval
    // reads as 0.
    file.Append(ChunkOf(Level::ChunkUnit, U32s({TM::UnitStartSoldierBlue, 1, 2, 1, 6})));
    // Unknown unit types and chunk ids are skipped.
    file.Append(ChunkOf(Level::ChunkUnit, U32s({7, 1, 2, 3})));
    file.Append(ChunkOf(Level::ChunkUnit, U32s({0xFFFFFFFF})));
    file.Append(ChunkOf(0x2000, U32s({1, 2, 3})));
    // Allowances for kinds outside 0..8 are ignored.
    file.Append(ChunkOf(Level::ChunkAllowance, U32s({9, 5, 0xFFFFFFFF, 6, 2, 7})));
    file.Append(TileChunk(2, 2, 2, 1, 0));
    file.Append(TileChunk(3, 0, 2, 1, 0)); // outside: dropped
    // A last chunk claiming more than the data holds.
    ByteBuffer tail;
    tail.AppendU16(Level::ChunkTile);
    // The claimed length far exceeds the 12 bytes that follow. The loader reads x 0, y 0 and type
    // 2, then zeros beyond, so cell (0, 0) gets type 2 and colour 0.
    tail.AppendU32(0xFFFFFFF0);
    tail.Append(U32s({0, 0, 2}));
    file.Append(tail);

    Level level;
    // Load still reports success and keeps only the two known units.
    ASSERT_TRUE(level.Load(file));
    ASSERT_EQ(level.Units().size(), 2u);
    EXPECT_EQ(level.Units()[0]->Position, (Point{50, 0}));
    EXPECT_EQ(level.Units()[0]->FacingLeft, 1);
    auto& spawner = dynamic_cast<TM::StartSoldier&>(*level.Units()[1]);
    EXPECT_EQ(spawner.FacingLeft, 0);
    EXPECT_EQ(spawner.ReleaseCount, 6);
    EXPECT_EQ(spawner.ReleaseInterval, 0);
    EXPECT_EQ(level.BlockAllowance[2], 7u);
    EXPECT_EQ(level.BlockAllowance[0], 0u);
    EXPECT_EQ(level.GetTile(2, 2).TileType, 2u);
    // The cut-off tile reads zeros past its type: kind 0 at (0, 0).
    EXPECT_EQ(level.GetTile(0, 0).TileType, 2u);
    EXPECT_EQ(level.GetTile(0, 0).Color, 0u);
}

TEST(LevelFileTest, HeaderFieldsAreCheckedBeforeUse) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::int32_t zoom;
        std::int32_t widthAfter;
        float zoomAfter;
    };
    // Zoom 0 and -5 fall back to 1.0, while 512 is taken as 0.5. Grids of 65536 x 1, 0xFFFFFFFF x
    // 0xFFFFFFFF and 3000 x 3000 are refused, leaving width 0 and a debug message, while 3 x 2 is
    // accepted. Either way Load returns true and the header's target 4 is kept.
    const Case cases[] = {
        {3, 2, 0, 3, 1.0f},
        {3, 2, -5, 3, 1.0f},
        {3, 2, 512, 3, 0.5f},
        {0x10000, 1, 1024, 0, 1.0f},
        {0xFFFFFFFF, 0xFFFFFFFF, 1024, 0, 1.0f},
        {3000, 3000, 1024, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        NRV::DebugCapture capture;
        Level level;
        ByteBuffer file = Header(c.width, c.height, c.zoom);
        // A tile chunk at (0, 0) follows, so a refused grid must also cope with a tile written
        // into it.
        file.Append(TileChunk(0, 0, 2, 1, 0));
        EXPECT_TRUE(level.Load(file));
        EXPECT_EQ(level.Width, c.widthAfter);
        EXPECT_FLOAT_EQ(level.Zoom, c.zoomAfter);
        EXPECT_EQ(level.Target, 4u);
        // The refusal message appears exactly when the grid is refused.
        EXPECT_EQ(capture.Contains("Refusing a grid"), c.widthAfter == 0);
    }
}

TEST(LevelFileTest, InputWithoutAHeaderKeepsTheGridButDropsUnitsAndCounts) {
    Level level;
    // A 2 x 1 level with a block and an exit, target 2 and allowance 3 for kind 0; Arrived and Out
    // are then set so that their reset can be seen.
    BuildLevel(level, LevelText{{"#E"}, {}, 2, {3}});
    level.Arrived = 1;
    level.Out = 1;
    // An empty buffer and one too short for a header. Both loads run on the same level, the second
    // starting from what the first left.
    for (const ByteBuffer& file : {ByteBuffer(), ByteBuffer("001020")}) {
        EXPECT_TRUE(level.Load(file));
        EXPECT_EQ(level.Width, 2);
        EXPECT_EQ(level.GetTile(0, 0).TileType, 2u);
        EXPECT_TRUE(level.Units().empty());
        EXPECT_EQ(level.BlockAllowance[0], 0u);
        EXPECT_EQ(level.Arrived, 0u);
        EXPECT_EQ(level.Out, 0);
        // The grid and target stay as they were, while the units, allowances and the Arrived and
        // Out counters are cleared.
        EXPECT_EQ(level.Target, 2u);
    }
}

TEST(LevelFileTest, ALoadedLevelRunsItsSoldiersFromSpawnerToExit) {
    FakeGameAssets assets;
    Level built(&assets);
    // A spawner at (0, 0) above a three-cell ledge, a ramp at (5, 2) and an exit at (9, 2), all
    // over a solid floor row; target 3.
    BuildLevel(built, LevelText{{"R.........", "###.......", "...../...E", "##########"}, {}, 3},
               &assets);
    // The spawner is turned to face right and set to release three soldiers.
    built.Units().front()->FacingLeft = 0;
    dynamic_cast<TM::StartSoldier&>(*built.Units().front()).ReleaseCount = 3;

    Level level(&assets);
    level.Load(built.Save());
    // Starts are stored again after loading, as BuildLevel does for the levels it builds.
    level.StoreUnitStarts();
    int frames = 0;
    // Steps of 1/60 s, capped at 10000 frames so that a level that never finishes fails instead of
    // hanging.
    while (!level.IsDone() && frames < 10000) {
        level.Update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(level.IsDone());
    EXPECT_EQ(level.Arrived, 3u);
    EXPECT_EQ(level.Out, 3);
    // Three arrivals give two Goal sounds and then LevelDone, which takes the place of the last
    // arrival's Goal.
    EXPECT_EQ(assets.sounds, (std::vector<std::string>{"Goal", "Goal", "LevelDone"}));
}

TEST(LevelFileTest, CopyingALevelCopiesItsUnits) {
    Level level;
    BuildLevel(level, LevelText{{"R.", "##"}});
    // Clearing the original's units must leave the copy's unit in place, so the copy holds units
    // of its own. Cell (1, 1), a block from "##", shows the grid is copied too.
    Level copy = level;
    level.ClearUnits();
    ASSERT_EQ(copy.Units().size(), 1u);
    EXPECT_EQ(copy.Units()[0]->UnitType, TM::UnitStartSoldierRed);
    EXPECT_EQ(copy.GetTile(1, 1).TileType, 2u);
}

} // namespace
