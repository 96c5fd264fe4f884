/*
 * Checks palette files: a saved 256-entry palette reloads equal with its header, its header-less
 * body reloads through LoadPAL, and missing, wrong-format and truncated files fail with their
 * debug messages.
 */
#include "Common/Grafik/Palette.h"
#include "TestFiles.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

namespace {

using NRV::Graphic::Palette;

TEST(PaletteFile, SavedPaletteLoadsBackWithItsHeader) {
    GrafikTest::TempDir dir;
    Palette palette(256);
    // Setting the last entry means the comparisons also cover the final colour bytes of the file.
    palette.SetColor(255, 1, 2, 3);
    ASSERT_TRUE(palette.Save(dir.File("colours.pal")));
    auto bytes = GrafikTest::ReadBytes(dir.File("colours.pal"));
    // 6 header bytes plus 256 entries × 3 bytes = 768 colour bytes.
    ASSERT_EQ(bytes.size(), 6u + 768);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 8);
    // 768 is 3 × 256, which puts 3 in byte 3.
    EXPECT_EQ(bytes[3], 3) << "count 768";

    Palette loaded;
    ASSERT_TRUE(loaded.Load(dir.File("colours.pal")));
    EXPECT_EQ(loaded, palette);
    // Dropping the 6 header bytes leaves bare colour data, which LoadPAL reads on its own.
    bytes.erase(bytes.begin(), bytes.begin() + 6);
    GrafikTest::WriteBytes(dir.File("raw.pal"), bytes);
    Palette raw;
    ASSERT_TRUE(raw.LoadPAL(dir.File("raw.pal")));
    EXPECT_EQ(raw, palette);
}

TEST(PaletteFile, WrongOrMissingFilesAreReported) {
    GrafikTest::TempDir dir;
    NRV::DebugCapture capture;
    Palette palette(2);
    EXPECT_FALSE(palette.Load(dir.File("missing.pal")));
    EXPECT_TRUE(capture.Contains("Fehler: Palette.Load Could'nt load"));
    // Only the second header byte differs from a saved file (16 instead of 8), and Load rejects
    // the format.
    GrafikTest::WriteBytes(dir.File("wrong.pal"), {4, 16, 0, 3, 0, 0});
    EXPECT_FALSE(palette.Load(dir.File("wrong.pal")));
    EXPECT_TRUE(capture.Contains("Fehler: Palette.Load Wrong Paletteformat."));
    // The header is valid, but only 2 colour bytes follow it.
    GrafikTest::WriteBytes(dir.File("short.pal"), {4, 8, 0, 3, 0, 0, 1, 2});
    EXPECT_FALSE(palette.Load(dir.File("short.pal")));
    EXPECT_TRUE(capture.Contains("Fehler: Palette.LoadPALAt Could'nt load Palette."));
    EXPECT_EQ(palette.EntryCount(), 2) << "a failed load keeps the palette";
}

} // namespace
