/*
 * Tests Chunk records, which are written as a two-byte little-endian type, a four-byte
 * little-endian payload length and then the payload bytes, so each header is 6 bytes. The records
 * go to a ByteBuffer or a MemoryStream and are read back in order. Other cases cover headers cut
 * short, payloads shorter than their claimed length, and a huge length claim in a small file. The
 * last case reads a payload in place through a MemoryStream.
 */
#include "util/Chunk.h"

#include "util/FileStream.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace NRV::IO;

namespace {

TEST(ChunkTest, WritesTypeLengthAndPayload) {
    Chunk chunk(0x1001, ByteBuffer(std::string_view("AABBCC")));
    // Worked example: type 0x1001 is written low byte first as 0110, then the length 3 as
    // 03000000, then the three payload bytes.
    EXPECT_EQ(chunk.ToBuffer().ToHexString(), "0110"
                                              "03000000"
                                              "AABBCC");
    ByteBuffer appended(std::string_view("FF"));
    // AppendTo adds the same encoding after what the buffer already holds, so the leading FF stays
    // first.
    chunk.AppendTo(appended);
    EXPECT_EQ(appended.ToHexString(), "FF"
                                      "0110"
                                      "03000000"
                                      "AABBCC");

    ByteBuffer written;
    MemoryStream out(written, STREAM_WRITE);
    EXPECT_TRUE(chunk.Write(out));
    // A chunk built from a type alone has an empty payload, so only its 6-byte header with length
    // zero is written.
    EXPECT_TRUE(Chunk(7).Write(out));
    EXPECT_EQ(written.ToHexString(), "0110"
                                     "03000000"
                                     "AABBCC"
                                     "0700"
                                     "00000000");
}

TEST(ChunkTest, ReadsBackWhatWasWritten) {
    ByteBuffer written;
    MemoryStream out(written, STREAM_WRITE);
    Chunk(0xF100, ByteBuffer(std::string_view("0102"))).Write(out);
    Chunk(0x1100).Write(out);

    MemoryStream in(written);
    Chunk chunk;
    ASSERT_TRUE(chunk.Read(in));
    EXPECT_EQ(chunk.Type(), 0xF100);
    EXPECT_EQ(chunk.Payload().ToHexString(), "0102");
    ASSERT_TRUE(chunk.Read(in));
    EXPECT_EQ(chunk.Type(), 0x1100);
    EXPECT_TRUE(chunk.Payload().Empty());
    // The stream now sits exactly at its end, yet EndOfData is still false because no read has
    // fallen short; the third Read then fails on the missing header.
    EXPECT_FALSE(in.EndOfData());
    EXPECT_FALSE(chunk.Read(in));
}

TEST(ChunkTest, IncompleteHeaderFails) {
    ByteBuffer bytes(std::string_view("011002000000"));
    // Sizes 0, 1, 2 and 5 cut the 6-byte header at different points; each must fail and also clear
    // the payload the constructor gave the chunk.
    for (std::uint32_t size : {0u, 1u, 2u, 5u}) {
        MemoryStream in(bytes.Data(), size);
        Chunk chunk(9, ByteBuffer(std::string_view("AA")));
        EXPECT_FALSE(chunk.Read(in)) << size;
        EXPECT_TRUE(chunk.Payload().Empty()) << size;
    }
}

TEST(ChunkTest, ShortPayloadKeepsWhatArrivedAndReportsEndOfData) {
    ByteBuffer bytes(std::string_view("0110"
                                      "05000000"
                                      "AABB"));
    MemoryStream in(bytes);
    Chunk chunk;
    // Read still succeeds with the 2 of 5 claimed bytes that arrived; the shortfall shows only
    // through EndOfData on the stream.
    EXPECT_TRUE(chunk.Read(in));
    EXPECT_EQ(chunk.Payload().ToHexString(), "AABB");
    EXPECT_TRUE(in.EndOfData());
}

TEST(ChunkTest, HugeClaimInASmallFileReadsOnlyWhatIsThere) {
    std::string pattern = (std::filesystem::temp_directory_path() / "chunk-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;
    // 6 header bytes claiming 4 GiB - 1, then 14 payload bytes: 20 in all.
    std::ofstream(dir / "chunk", std::ios::binary)
        << std::string("\x01\x10\xFF\xFF\xFF\xFF", 6) << std::string(14, 'p');

    FileStream file((dir / "chunk").string(), STREAM_READ);
    Chunk chunk;
    EXPECT_TRUE(chunk.Read(file));
    EXPECT_EQ(chunk.Payload().Size(), 14u);
    // The capacity bound checks that the payload grew with the bytes actually read, not with the
    // claimed length of nearly 4 GiB.
    EXPECT_LT(chunk.Payload().Capacity(), 1u << 20);
    EXPECT_TRUE(file.EndOfData());
    std::filesystem::remove_all(dir);
}

TEST(ChunkTest, ReaderReadsThePayloadInPlace) {
    Chunk chunk(1, ByteBuffer(std::string_view("2A000000")));
    MemoryStream reader;
    ASSERT_TRUE(chunk.OpenReader(reader));
    // The reader views the payload's own memory, so both pointers are equal.
    EXPECT_EQ(reader.Data(), chunk.Payload().Data());
    EXPECT_EQ(reader.ReadU32(), 42u);
    // The payload holds only 4 bytes, so the second read falls short, returns 0 and sets
    // EndOfData.
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_TRUE(reader.EndOfData());
}

} // namespace
