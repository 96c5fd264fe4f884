/*
 * Tests MemoryStream over three kinds of storage: a caller's fixed bytes, its own growing buffer,
 * or an outside ByteBuffer that it appends to or reads in place. Cases cover seek limits, reads
 * past the end, writes refused in read mode, and the modes each Open overload accepts. A stream
 * must be closed before it is opened again.
 */
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace NRV::IO;

namespace {

class MemoryStreamTest : public ::testing::Test {
protected:
    // Each of the ten bytes equals its own offset, so a value read shows where it came from.
    const std::uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

TEST_F(MemoryStreamTest, SetPositionStaysInsideTheData) {
    struct Case {
        std::int64_t offset;
        int origin;
        std::int64_t result;
    };
    // Every case starts from position 4. A positive offset from the end moves back, so 2 gives 8.
    // A position equal to the size, 10, is allowed. Targets before 0 or past 10 are refused: 4 + 7
    // = 11 fails, and so do the int64 extremes and an unknown origin.
    const Case cases[] = {
        {2, SEEK_FROM_END, 8},
        {0, SEEK_FROM_END, 10},
        {11, SEEK_FROM_BEGIN, -1},
        {10, SEEK_FROM_BEGIN, 10},
        {-1, SEEK_FROM_BEGIN, -1},
        {11, SEEK_FROM_END, -1},
        {-1, SEEK_FROM_END, -1},
        {-3, SEEK_FROM_CURRENT, 1},
        {7, SEEK_FROM_CURRENT, -1},
        {-5, SEEK_FROM_CURRENT, -1},
        {std::numeric_limits<std::int64_t>::max(), SEEK_FROM_CURRENT, -1},
        {std::numeric_limits<std::int64_t>::min(), SEEK_FROM_END, -1},
        {0, 7, -1},
    };
    for (const Case& c : cases) {
        MemoryStream s(data, 10);
        s.SetPosition(4, SEEK_FROM_BEGIN);
        EXPECT_EQ(s.SetPosition(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
        // A refused seek leaves the position at 4.
        EXPECT_EQ(s.GetPosition(), c.result < 0 ? 4 : c.result);
    }
}

TEST_F(MemoryStreamTest, ReadPastTheEndCopiesTheRestAndSetsEndOfData) {
    MemoryStream s(data, 10);
    std::uint8_t out[8] = {};
    s.SetPosition(7, SEEK_FROM_BEGIN);
    // From position 7 only 3 bytes remain, so byte 9 lands in out[2].
    EXPECT_EQ(s.ReadBlock(out, 8), 3u);
    EXPECT_EQ(out[2], 9);
    EXPECT_TRUE(s.EndOfData());
    EXPECT_EQ(s.GetPosition(), 10);
    s.SetPosition(0, SEEK_FROM_BEGIN);
    EXPECT_EQ(s.ReadU8(), 0);
    EXPECT_FALSE(s.EndOfData());
    // CurrentData points into the caller's array at the next unread byte, here data + 1.
    EXPECT_EQ(s.CurrentData(), data + 1);
}

TEST_F(MemoryStreamTest, WritingWhileReadingStoresNothingAndReportsIt) {
    MemoryStream s(data, 10);
    // A stream opened for reading stores nothing and reports 0 bytes, leaving the size and content
    // as they were.
    EXPECT_EQ(s.WriteU32(5), 0u);
    EXPECT_EQ(s.GetSize(), 10);
    EXPECT_EQ(s.ToBuffer().ToHexString(), "00010203040506070809");
}

TEST_F(MemoryStreamTest, WritesGrowTheOwnBuffer) {
    MemoryStream s;
    // A null pointer with size 0 in write mode gives the stream its own buffer, which grows as it
    // is written.
    ASSERT_TRUE(s.Open(nullptr, 0, STREAM_WRITE));
    EXPECT_EQ(s.WriteU16(0x0102), 2u);
    // WriteString writes a 4-byte length plus the 2 bytes, which is 6.
    EXPECT_EQ(s.WriteString("ab"), 6u);
    EXPECT_EQ(s.GetPosition(), 8);
    EXPECT_EQ(s.GetSize(), 8);
    EXPECT_EQ(s.ToBuffer().ToHexString(), "020102000000"
                                          "6162");
    EXPECT_EQ(s.CurrentData(), nullptr);
    s.Close();
    EXPECT_FALSE(s.IsGood());
}

TEST_F(MemoryStreamTest, WritesAppendToAnOutsideBuffer) {
    ByteBuffer target(std::string_view("AA"));
    // Writing starts after the existing AA, so one byte brings the position to 2.
    MemoryStream s(target, STREAM_WRITE);
    s.WriteU8(0xBB);
    EXPECT_EQ(target.ToHexString(), "AABB");
    EXPECT_EQ(s.GetPosition(), 2);
    // Data is the target's own memory, so the stream writes into it directly.
    EXPECT_EQ(s.Data(), target.Data());
}

TEST_F(MemoryStreamTest, ReadsABufferInPlaceUntilClosed) {
    ByteBuffer source(std::string_view("0102"));
    MemoryStream s;
    ASSERT_TRUE(s.OpenRead(source, STREAM_READ));
    EXPECT_EQ(s.Data(), source.Data());
    // Either Open fails while the stream is already open.
    EXPECT_FALSE(s.OpenRead(source, STREAM_READ));
    EXPECT_FALSE(s.Open(data, 10, STREAM_READ));
    EXPECT_EQ(s.ReadU16(), 0x0201);
    s.Close();
    EXPECT_EQ(s.GetPosition(), -1);
    EXPECT_EQ(s.ReadU8(), 0);
    EXPECT_TRUE(s.EndOfData());
    // After Close, the stream can be opened again on other data.
    ASSERT_TRUE(s.Open(data, 10, STREAM_READ));
    EXPECT_EQ(s.ReadU8(), 0);
}

TEST_F(MemoryStreamTest, SharedReadModeReadsLikeReadMode) {
    ByteBuffer source(std::string_view("0102"));
    MemoryStream s;
    ASSERT_TRUE(s.OpenRead(source, STREAM_SHARED_READ));
    EXPECT_EQ(s.ReadU16(), 0x0201);
    EXPECT_EQ(s.ReadU8(), 0);
    EXPECT_TRUE(s.EndOfData());
}

TEST_F(MemoryStreamTest, RefusesModesItCannotServe) {
    ByteBuffer buffer(std::string_view("01"));
    MemoryStream s;
    EXPECT_FALSE(s.Open(nullptr, 5, STREAM_READ));
    for (std::uint32_t mode : {0u, 3u, 4u, 5u, 9u}) {
        EXPECT_FALSE(s.Open(data, 10, mode)) << mode;
        EXPECT_FALSE(s.Open(buffer, mode)) << mode;
    }
    EXPECT_FALSE(s.OpenRead(buffer, STREAM_WRITE));
    // Opening by file name fails on a memory stream.
    EXPECT_FALSE(s.Open(std::string("file"), STREAM_READ));
    EXPECT_FALSE(s.IsGood());
}

} // namespace
