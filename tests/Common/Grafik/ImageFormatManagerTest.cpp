/*
 * Checks the shared image format manager: how it names a file's format, which writer it picks when
 * saving, and how it walks the registered formats to load an image or read its size. Each fixture
 * test works on the process-wide instance and a fresh scratch folder. Picture builds a small image
 * with a marker byte so that a save and load round trip can be checked. Saving chooses the file
 * layout by pixel format, and the file name does not change it. Loading decides by content before
 * name, and a format that claims a file but fails to read it lets the walk go on. The last test
 * gives its own manager stub formats and shows that registering under a name already in use
 * replaces the earlier format.
 */
#include "Common/Grafik/ImageFormatManager.h"

#include "Common/Grafik/CAbstractFormat.h"
#include "PngWriter.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;

class ImageFormatManagerTest : public ::testing::Test {
protected:
    // Bound to the shared instance, so every fixture test sees the same registered formats; the
    // registry test further down builds its own manager instead.
    ImageFormatManager& manager = ImageFormatManager::Instance();
    GrafikTest::TempDir dir;

    // Builds a 3×2 image and puts 0x5A in the first byte of row 1, so a loader that swaps or drops
    // rows fails the check on LineData(1). A failed CreateData is only an EXPECT, so the image is
    // still returned and the test keeps running.
    ImageData Picture(std::int32_t format) {
        ImageData image;
        EXPECT_TRUE(image.CreateData(3, 2, format));
        image.LineData(1)[0] = 0x5A;
        return image;
    }
};

TEST_F(ImageFormatManagerTest, NamesTheFormatByContentBeforeName) {
    GrafikTest::WriteBytes(dir.File("noise.dat"), {9, 9, 9});
    // Content no format recognises and a file that does not exist both give "Unknown", whatever
    // the extension says.
    EXPECT_EQ(manager.FileFormatName(dir.File("noise.dat")), "Unknown");
    EXPECT_EQ(manager.FileFormatName(dir.File("missing.bmp")), "Unknown");
    ImageData image = Picture(IDF_R8G8B8);
    ASSERT_TRUE(manager.SaveImage(dir.File("picture.dat"), &image));
    // The .dat extension names no format, so "BMP Image" can only come from the bytes that
    // SaveImage wrote.
    EXPECT_EQ(manager.FileFormatName(dir.File("picture.dat")), "BMP Image");
}

TEST_F(ImageFormatManagerTest, SavingPicksTheFormatByPixelFormatNotName) {
    ImageData x8 = Picture(IDF_X8R8G8B8);
    // X8R8G8B8 is written as BMP even under a .tga name: the file starts with the 'B' 'M'
    // signature.
    ASSERT_TRUE(manager.SaveImage(dir.File("shot.tga"), &x8));
    Bytes written = GrafikTest::ReadBytes(dir.File("shot.tga"));
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], 'B');
    EXPECT_EQ(written[1], 'M');

    ImageData argb = Picture(IDF_A8R8G8B8);
    // A8R8G8B8 goes to the IGF writer instead, again despite the .tga name; only its first two
    // header bytes are checked.
    ASSERT_TRUE(manager.SaveImage(dir.File("shot2.tga"), &argb));
    written = GrafikTest::ReadBytes(dir.File("shot2.tga"));
    EXPECT_EQ(written[0], 1) << "IGF kind 1";
    EXPECT_EQ(written[1], 32);

    // None of these pixel formats has a writer that accepts it, so SaveImage refuses each of them;
    // the format value is streamed to show which one failed.
    for (std::int32_t format : {IDF_A1R5G5B5, IDF_A8, IDF_A4R4G4B4, IDF_PALETTED2}) {
        ImageData image = Picture(format);
        EXPECT_FALSE(manager.SaveImage(dir.File("never.bmp"), &image)) << format;
    }
    EXPECT_FALSE(manager.SaveImage(dir.File("null.bmp"), nullptr));
}

TEST_F(ImageFormatManagerTest, LoadReportsTheFormatThatLoaded) {
    ImageData image = Picture(IDF_R5G6B5);
    ASSERT_TRUE(manager.SaveImage(dir.File("picture.igf"), &image));
    CAbstractFormatInterface* format = nullptr;
    // The out-parameter receives the format object that read the file, and its name proves that
    // the IGF reader loaded it.
    std::unique_ptr<ImageData> loaded = manager.LoadImage(dir.File("picture.igf"), &format);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->FormatName(), "IGF Image");
    // The marker from Picture has to survive the R5G6B5 round trip in row 1.
    EXPECT_EQ(loaded->LineData(1)[0], 0x5A);
    EXPECT_EQ(manager.LoadSet(dir.File("missing.igf")), nullptr);
}

TEST_F(ImageFormatManagerTest, FormatThatRecognisesButFailsDoesNotStopTheWalk) {
    // A TGA file with its footer, named like a PNG: the PNG reader claims it
    // by name and fails, the TGA reader loads it.
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 7, 8, 9};
    // A 26-byte footer with its 16-character signature at offset 8, appended after the pixel data.
    Bytes footer(26, 0);
    std::memcpy(&footer[8], "TRUEVISION-XFILE", 16);
    file.insert(file.end(), footer.begin(), footer.end());
    GrafikTest::WriteBytes(dir.File("odd.png"), file);
    CAbstractFormatInterface* format = nullptr;
    auto set = manager.LoadSet(dir.File("odd.png"), &format);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(format->FormatName(), "TGA Image");
    // The pixel bytes 7, 8, 9 read back as 0x090807, so the first byte ends up lowest in the
    // value.
    EXPECT_EQ(set->Frames[0]->Layers[0]->Image->RawPixel(0, 0), 0x090807u);
    // The size is asked the same way, of the format that can read it.
    int width = 0, height = 0;
    // ImageSize goes through the same walk, so the PNG reader's failure doesn't stop the TGA
    // reader from reporting 1×1.
    EXPECT_TRUE(manager.ImageSize(dir.File("odd.png"), width, height));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_FALSE(manager.ImageSize(dir.File("missing.png"), width, height));
}

// Loads and sizes read the file once and let each format look at those
// bytes: the content still decides before the name, and files too short for
// any signature are refused.
TEST_F(ImageFormatManagerTest, LoadAndSizeGoByTheFilesFirstBytes) {
    ImageData bmp = Picture(IDF_R8G8B8);
    // BMP content under a .png name: the case table below expects "BMP Image" and the 3×2 size of
    // Picture.
    ASSERT_TRUE(manager.SaveImage(dir.File("bmp.png"), &bmp));
    GrafikTest::PngSpec png;
    png.width = 5;
    png.height = 4;
    // With PngSpec's default 8-bit grey, each pixel is one byte, so 5 × 4 = 20 row bytes describe
    // the whole image.
    png.rows.assign(5 * 4, 7);
    GrafikTest::WriteBytes(dir.File("real.png"), GrafikTest::EncodePng(png));
    GrafikTest::WriteBytes(dir.File("empty.png"), {});
    GrafikTest::WriteBytes(dir.File("one.bmp"), {'B'});
    struct Case {
        const char* file;
        const char* format; // null: refused
        int width;
        int height;
    };
    const Case cases[] = {
        {"bmp.png", "BMP Image", 3, 2},
        {"real.png", "PNG Image", 5, 4},
        {"empty.png", nullptr, 0, 0},
        {"one.bmp", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        CAbstractFormatInterface* format = nullptr;
        std::unique_ptr<ImageData> image = manager.LoadImage(dir.File(c.file), &format);
        // Starting at -1 means a size call that succeeds without writing the outputs still fails
        // the comparison.
        int width = -1, height = -1;
        const bool sized = manager.ImageSize(dir.File(c.file), width, height);
        // Refused files have to fail both the load and the size query; their width and height are
        // not inspected.
        if (c.format == nullptr) {
            EXPECT_EQ(image, nullptr) << c.file;
            EXPECT_FALSE(sized) << c.file;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(format->FormatName(), c.format) << c.file;
        // Only the width of the loaded image is compared; the height is checked through ImageSize.
        EXPECT_EQ(image->Width(), c.width) << c.file;
        EXPECT_TRUE(sized) << c.file;
        EXPECT_EQ(width, c.width) << c.file;
        EXPECT_EQ(height, c.height) << c.file;
    }
}

TEST(ImageFormatManagerRegistry, LaterFormatReplacesEarlierUnderOneName) {
    // A stub whose recognition answer is fixed at construction, and which refuses to load and to
    // save.
    struct Named : CAbstractFormat {
        bool answer;
        explicit Named(bool a) : answer(a) {}
        bool IsFileOfType(const std::string&) override { return answer; }
        bool CanSave(const ImageData*) override { return false; }
        std::string FilePattern() override { return "*"; }
        std::unique_ptr<ImageSet> LoadSet(const std::string&) override { return nullptr; }
        bool Save(const std::string&, const ImageData*, const ImageData*) override { return false; }
    };
    Named no(false);
    Named yes(true);
    // Declared after the stubs, so it goes out of scope before the objects that were registered
    // with it.
    ImageFormatManager manager;
    manager.RegisterFormat("Same", &no);
    // With only the refusing stub under "Same", nothing claims the file "x".
    EXPECT_EQ(manager.FileFormatName("x"), "Unknown");
    manager.RegisterFormat("Same", &yes);
    // The accepting stub now sits under the same key; the reported name comes from the format
    // object, and the registration key plays no part in it.
    EXPECT_EQ(manager.FileFormatName("x"), "Abstract Plugin Base");
    // Recognising a file is not enough: the stub's LoadSet returns null, so LoadImage returns null
    // too.
    EXPECT_EQ(manager.LoadImage("x"), nullptr);
}

} // namespace
