/*
 * Tests FileStream, which serves reads through a cache and keeps a logical position that need not
 * match how far the cache has read ahead. Cases cover reads of mixed sizes, the EndOfData flag,
 * writes after reads, the append, write and read modes, failed opens, and seeking. Copies of a
 * stream share one open file: destroying a copy leaves it open, closing any copy closes it for
 * all, and the last copy to go closes the handle. A wide-character Open is checked against a file
 * created under a UTF-8 name.
 */
#include "util/FileStream.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace NRV::IO;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "filestream-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void WriteFile(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string FileBytes(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // 1000 bytes that differ from their neighbours, so a misplaced read shows.
    static std::string Pattern() {
        std::string bytes(1000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The i / 256 term makes bytes 256 apart differ, because i * 7 alone repeats every 256
            // bytes: byte 1 is 7, while byte 257 is 8, so a read off by one block shows.
            bytes[i] = char(i * 7 + i / 256);
        }
        return bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(FileStreamTest, ReadsOfEverySizeDeliverTheFileInOrder) {
    // Sizes below, at and above the cache block, mixed so each path starts
    // with a partly used cache.
    const std::vector<std::vector<std::uint32_t>> sequences = {
        {1, 1, 255, 256, 3, 300, 10, 500},
        {256, 256, 256, 256},
        {300, 1, 256, 257, 255},
        {1000},
        {0, 999, 1},
    };
    const std::string expected = Pattern();
    WriteFile("data", expected);
    // Each sequence opens its own stream, so every run starts with an empty cache.
    for (const auto& sizes : sequences) {
        FileStream f;
        ASSERT_TRUE(f.Open(Path("data"), STREAM_READ));
        std::string got;
        for (std::uint32_t size : sizes) {
            std::string piece(size, '\0');
            std::uint32_t n = f.ReadBlock(piece.data(), size);
            // Only the n bytes delivered are kept, so a read that runs past the end of the file
            // still contributes its partial piece.
            got.append(piece, 0, n);
            // The position must count bytes handed out, not bytes the cache has read ahead.
            EXPECT_EQ(f.GetPosition(), std::int64_t(got.size()));
            // In the first sequence the reads before the last total 826 bytes, so the final
            // request for 500 returns only 174 and is the only one that sets EndOfData.
            EXPECT_EQ(f.EndOfData(), n < size);
        }
        EXPECT_EQ(got, expected.substr(0, got.size()));
    }
}

TEST_F(FileStreamTest, EndOfDataIsSetByAShortReadAndClearedByTheNext) {
    WriteFile("data", "abcdef");
    FileStream f(Path("data"), STREAM_READ);
    char buffer[8];
    EXPECT_EQ(f.ReadBlock(buffer, 4), 4u);
    EXPECT_FALSE(f.EndOfData());
    // Only 2 bytes remain after position 4, so ReadU32 returns 0, sets EndOfData and still
    // consumes them, moving the position to 6.
    EXPECT_EQ(f.ReadU32(), 0u);
    EXPECT_TRUE(f.EndOfData());
    EXPECT_EQ(f.GetPosition(), 6);
    f.SetPosition(0, SEEK_FROM_BEGIN);
    // A full read after a seek clears the flag again.
    EXPECT_EQ(f.ReadBlock(buffer, 1), 1u);
    EXPECT_FALSE(f.EndOfData());
    // Large reads past the end take the direct path.
    EXPECT_EQ(f.ReadBlock(buffer, 0), 0u);
    std::string big(600, '\0');
    // From position 1 only 5 of the 6 bytes remain, so the 600-byte request returns 5.
    EXPECT_EQ(f.ReadBlock(big.data(), 600), 5u);
    EXPECT_TRUE(f.EndOfData());
}

TEST_F(FileStreamTest, WriteAfterReadLandsAtTheReadPosition) {
    WriteFile("data", Pattern());
    FileStream f(Path("data"), STREAM_READ_WRITE);
    char buffer[10];
    ASSERT_EQ(f.ReadBlock(buffer, 10), 10u);
    // The cache has read past byte 10, yet the write must land at the logical position 10, not
    // where the file was read to.
    EXPECT_EQ(f.WriteBlock("XY", 2), 2u);
    EXPECT_EQ(f.GetPosition(), 12);
    EXPECT_EQ(f.ReadU8(), std::uint8_t(Pattern()[12]));
    f.Close();
    std::string bytes = FileBytes("data");
    // Bytes 8 and 9 are untouched, XY sits at 10 and 11, and byte 12 is the original; the size
    // stays 1000 because the write overwrote bytes instead of inserting them.
    EXPECT_EQ(bytes.substr(8, 5), Pattern().substr(8, 2) + "XY" + Pattern()[12]);
    EXPECT_EQ(bytes.size(), 1000u);
}

TEST_F(FileStreamTest, AppendModeStartsAtTheEnd) {
    WriteFile("data", "abc");
    FileStream f(Path("data"), STREAM_APPEND);
    EXPECT_EQ(f.GetPosition(), 3);
    EXPECT_EQ(f.WriteBlock("de", 2), 2u);
    // The position is already at the end of the file, so the read returns 0 and sets EndOfData.
    EXPECT_EQ(f.ReadU8(), 0);
    EXPECT_TRUE(f.EndOfData());
    f.Close();
    EXPECT_EQ(FileBytes("data"), "abcde");

    // Append mode creates a file that does not exist yet and starts it at position 0.
    FileStream created(Path("new"), STREAM_APPEND);
    EXPECT_TRUE(created.IsGood());
    EXPECT_EQ(created.GetPosition(), 0);
}

TEST_F(FileStreamTest, WriteModeTruncatesAndReadModeRefusesWrites) {
    WriteFile("data", "abcdef");
    {
        FileStream f(Path("data"), STREAM_WRITE);
        EXPECT_EQ(f.GetSize(), 0);
        // WriteLine adds CR LF, so two characters count as 4 bytes.
        EXPECT_EQ(f.WriteLine("hi"), 4u);
        EXPECT_EQ(f.ReadU8(), 0);
        EXPECT_TRUE(f.EndOfData());
    }
    // The inner scope has destroyed the stream, so its bytes are in the file before FileBytes
    // reads it.
    EXPECT_EQ(FileBytes("data"), "hi\r\n");
    FileStream r(Path("data"), STREAM_SHARED_READ);
    // A stream opened for reading writes nothing and reports 0 bytes written.
    EXPECT_EQ(r.WriteU8(1), 0u);
    EXPECT_EQ(r.GetSize(), 4);
    std::string line;
    EXPECT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "hi");
}

TEST_F(FileStreamTest, FailedOpenKeepsTheSystemError) {
    FileStream f;
    EXPECT_FALSE(f.Open(Path("missing"), STREAM_READ));
    // LastError keeps the system error number from the failed open.
    EXPECT_EQ(f.LastError(), std::uint32_t(ENOENT));
    EXPECT_FALSE(f.IsGood());
    // A stream that never opened reports -1 for both the position and a seek, and false for Flush.
    EXPECT_EQ(f.GetPosition(), -1);
    EXPECT_EQ(f.SetPosition(0, SEEK_FROM_BEGIN), -1);
    EXPECT_FALSE(f.Flush());
    // Unlike append mode, read-write mode does not create a missing file.
    EXPECT_FALSE(f.Open(Path("missing"), STREAM_READ_WRITE));
    EXPECT_FALSE(f.Open(dir_.string(), STREAM_READ));
    EXPECT_EQ(f.LastError(), std::uint32_t(EISDIR));
    EXPECT_FALSE(f.Open(Path("x"), 6));
}

TEST_F(FileStreamTest, SecondOpenIsRefusedUntilClosed) {
    WriteFile("a", "a");
    WriteFile("b", "b");
    FileStream f(Path("a"), STREAM_READ);
    // Open on a stream that is already open fails and leaves the first file in use.
    EXPECT_FALSE(f.Open(Path("b"), STREAM_READ));
    EXPECT_EQ(f.ReadU8(), 'a');
    f.Close();
    // Close resets the mode to 0, and later reads return 0.
    EXPECT_EQ(f.Mode(), 0u);
    EXPECT_EQ(f.ReadU8(), 0);
    EXPECT_TRUE(f.Open(Path("b"), STREAM_READ));
    EXPECT_EQ(f.ReadU8(), 'b');
}

TEST_F(FileStreamTest, SeekingDiscardsTheCache) {
    WriteFile("data", Pattern());
    FileStream f(Path("data"), STREAM_READ);
    f.ReadU8();
    EXPECT_EQ(f.SetPosition(0, SEEK_FROM_CURRENT), 1);
    EXPECT_EQ(f.ReadU8(), std::uint8_t(Pattern()[1]));
    // Worked example: the position is 2 after two single-byte reads, so moving 500 forward gives
    // 502.
    EXPECT_EQ(f.SetPosition(500, SEEK_FROM_CURRENT), 502);
    EXPECT_EQ(f.ReadU8(), std::uint8_t(Pattern()[502]));
    // Moving 1000 back from 503 would pass the start, so the seek returns -1 and the position
    // stays at 503.
    EXPECT_EQ(f.SetPosition(-1000, SEEK_FROM_CURRENT), -1);
    EXPECT_EQ(f.GetPosition(), 503);
    EXPECT_EQ(f.ReadU8(), std::uint8_t(Pattern()[503]));
    // A zero offset from the end gives the file size.
    EXPECT_EQ(f.SetPosition(0, SEEK_FROM_END), 1000);
    // A non-zero offset from the end moves the logical position too.
    EXPECT_EQ(f.SetPosition(-2, SEEK_FROM_END), 998);
    EXPECT_EQ(f.GetPosition(), 998);
    EXPECT_EQ(f.ReadU8(), std::uint8_t(Pattern()[998]));
}

TEST_F(FileStreamTest, CopiesShareTheOpenFile) {
    WriteFile("data", "abcd");
    int handle;
    {
        FileStream a(Path("data"), STREAM_READ);
        handle = a.Handle();
        {
            // The copy shares the handle and the position: b reads a, and afterwards a reads b.
            FileStream b = a;
            EXPECT_EQ(b.ReadU8(), 'a');
        }
        EXPECT_EQ(a.ReadU8(), 'b');
        // Destroying the copy b left the shared descriptor open.
        EXPECT_NE(::fcntl(handle, F_GETFD), -1);
        FileStream c = a;
        // Closing the copy c closes the file for a as well, so a stops being good and its reads
        // return 0.
        c.Close();
        EXPECT_FALSE(a.IsGood());
        EXPECT_EQ(a.ReadU8(), 0);
        EXPECT_TRUE(a.EndOfData());
    }
}

TEST_F(FileStreamTest, LastCopyClosesTheFile) {
    WriteFile("data", "abcd");
    int handle;
    {
        FileStream a(Path("data"), STREAM_READ);
        handle = a.Handle();
    }
    // With the only stream gone, fcntl fails on the old descriptor, so the file was closed.
    EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
}

TEST_F(FileStreamTest, WideNameOpensModesOneToFour) {
    // This narrow name is the UTF-8 form of the wide name built below, so both refer to one file.
    WriteFile("\xC3\xA9t\xC3\xA9", "x");
    FileStream f;
    std::u16string name = std::u16string(dir_.u16string()) + u"/\u00E9t\u00E9";
    // The wide-name Open refuses STREAM_SHARED_READ but opens the same file with STREAM_READ.
    EXPECT_FALSE(f.Open(name, STREAM_SHARED_READ));
    ASSERT_TRUE(f.Open(name, STREAM_READ));
    EXPECT_EQ(f.ReadU8(), 'x');
}

} // namespace
