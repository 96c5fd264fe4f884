/*
 * Checks ByteBuffer, a growable byte array with typed reads and writes, hex conversion, search and
 * ordering. Tests build small buffers through Bytes and compare contents with ToHexString, which
 * prints two uppercase digits per byte, so layouts can be read straight off the expected strings.
 * Failure paths are checked through NRV::DebugCapture, whose Messages and Contains are read after
 * the call. A bad access must leave the buffer unchanged, return false or zero and report exactly
 * one message.
 */
#include "util/ByteBuffer.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using NRV::IO::ByteBuffer;

namespace {

// The vector dies on return, so this relies on the constructor keeping its own bytes. The size is
// narrowed to std::uint32_t.
ByteBuffer Bytes(std::vector<std::uint8_t> bytes) {
    return ByteBuffer(bytes.data(), std::uint32_t(bytes.size()));
}

TEST(ByteBufferTest, ConstructionFromNullOrZeroLengthIsEmpty) {
    std::uint8_t byte = 7;
    // A null pointer gives an empty buffer even with a nonzero length.
    EXPECT_TRUE(ByteBuffer(nullptr, 4).Empty());
    EXPECT_TRUE(ByteBuffer(&byte, 0).Empty());
    // The size-only constructor gives that many zero bytes, with capacity equal to size.
    ByteBuffer zeros(3);
    EXPECT_EQ(zeros.ToHexString(), "000000");
    EXPECT_EQ(zeros.Capacity(), 3u);
}

TEST(ByteBufferTest, AppendsAreLittleEndianUnlessNamedForNetworkOrder) {
    ByteBuffer b;
    b.AppendU16(0x1234);
    b.AppendU16NetworkOrder(0x1234);
    b.AppendU32(0x01020304);
    b.AppendU32NetworkOrder(0x01020304);
    b.AppendU64(0x0102030405060708ull);
    // 0x1234 is 34 12 little-endian and 12 34 in network order. The five values sit back to back
    // in 2 + 2 + 4 + 4 + 8 = 20 bytes.
    EXPECT_EQ(b.ToHexString(), "34121234"
                               "0403020101020304"
                               "0807060504030201");
    // Offsets follow the append sizes: 0, 2, 4 and 8, then 12 for the 64-bit value.
    EXPECT_EQ(b.U16At(0), 0x1234);
    EXPECT_EQ(b.U16NetworkOrderAt(2), 0x1234);
    EXPECT_EQ(b.U32At(4), 0x01020304u);
    EXPECT_EQ(b.U32NetworkOrderAt(8), 0x01020304u);
    EXPECT_EQ(b.U64At(12), 0x0102030405060708ull);
}

TEST(ByteBufferTest, StringsAreLengthPrefixed) {
    ByteBuffer b;
    b.AppendString("abc");
    b.AppendWString(u"ab");
    // Each string is a 32-bit little-endian count of characters followed by the characters. u"ab"
    // has count 2 and four bytes of UTF-16LE.
    EXPECT_EQ(b.ToHexString(), "03000000616263"
                               "0200000061006200");
}

TEST(ByteBufferTest, AppendGrowsToExactlyTheSizeNeeded) {
    ByteBuffer b = Bytes({1, 2, 3});
    // Appending a buffer to itself doubles it, and the capacity grows only to the 6 bytes needed.
    b.Append(b);
    EXPECT_EQ(b.ToHexString(), "010203010203");
    EXPECT_EQ(b.Capacity(), 6u);
    // A null source adds nothing, whatever the length.
    b.Append(nullptr, 5);
    EXPECT_EQ(b.Size(), 6u);
}

TEST(ByteBufferTest, CopyHoldsTheBytesWithCapacityEqualToSize) {
    ByteBuffer b;
    b.Reserve(100);
    b.AppendU8(9);
    // The copy's capacity is its size, 1, not the 100 reserved by the original. The write below
    // shows that it holds its own bytes.
    ByteBuffer copy = b;
    EXPECT_EQ(copy.Capacity(), 1u);
    EXPECT_EQ(copy, b);
    copy.SetByteAt(0, 1);
    EXPECT_EQ(b.ByteAt(0), 9);
}

TEST(ByteBufferTest, AddedBytesAreZeroEvenWhereOldDataWas) {
    ByteBuffer b = Bytes({1, 2, 3, 4});
    b.Truncate(1);
    // Truncate(1) removes the last byte, leaving 01 02 03. Resizing back to 4 must write a zero,
    // not bring back the old 04.
    b.Resize(4);
    EXPECT_EQ(b.ToHexString(), "01020300");
    b.Reserve(6);
    b.Grow(2, true);
    EXPECT_EQ(b.Capacity(), 8u);
    EXPECT_EQ(b.ToHexString(), "0102030000000000");
}

TEST(ByteBufferTest, GrowingPastFourGigabytesIsRefused) {
    NRV::DebugCapture capture;
    ByteBuffer b = Bytes({1});
    // Growing by the uint32 maximum would overflow the 32-bit size, so the buffer must stay at one
    // byte and report the refusal.
    b.Grow(std::numeric_limits<std::uint32_t>::max(), true);
    EXPECT_EQ(b.Size(), 1u);
    EXPECT_EQ(b.Capacity(), 1u);
    EXPECT_TRUE(capture.Contains("ByteBuffer::Grow"));
}

TEST(ByteBufferTest, TruncationsRemoveTheirPartOrReportWithoutChange) {
    ByteBuffer b = Bytes({1, 2, 3, 4, 5});
    EXPECT_TRUE(b.TruncateFront(2));
    EXPECT_EQ(b.ToHexString(), "030405");
    EXPECT_TRUE(b.Truncate(1));
    EXPECT_EQ(b.ToHexString(), "0304");
    EXPECT_TRUE(b.TruncateAt(1));
    EXPECT_EQ(b.ToHexString(), "03");

    struct Case {
        std::function<bool(ByteBuffer&)> op;
        const char* message;
    };
    // Each message shows the requested count and the current size. TruncateAt gives the current
    // size first and the target second.
    const Case cases[] = {
        {[](ByteBuffer& x) { return x.TruncateFront(5); },
         "ByteBuffer::TruncateFront Trying to trunc 5 bytes of 3\n"},
        {[](ByteBuffer& x) { return x.Truncate(5); },
         "ByteBuffer::Truncate Trying to trunc 5 bytes of 3\n"},
        {[](ByteBuffer& x) { return x.TruncateAt(5); },
         "ByteBuffer::TruncateAt Trying to trunc 3 to 5 bytes\n"},
    };
    // A fresh buffer and capture per case let exactly one message per failure be counted.
    for (const Case& c : cases) {
        NRV::DebugCapture capture;
        ByteBuffer x = Bytes({7, 8, 9});
        EXPECT_FALSE(c.op(x));
        EXPECT_EQ(x.ToHexString(), "070809");
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0], c.message);
    }
}

TEST(ByteBufferTest, AccessOutsideTheBufferReportsAndChangesNothing) {
    struct Case {
        std::function<std::uint64_t(ByteBuffer&)> op;
        const char* message;
    };
    std::uint8_t two[2] = {1, 2};
    // The buffer holds 4 bytes: each access starts inside but reaches past
    // the end by one byte.
    const Case cases[] = {
        {[&](ByteBuffer& b) { return b.SetDataAt(3, two, 2); },
         "ByteBuffer::SetDataAt Index zu hoch (3 > 4)\n"},
        {[](ByteBuffer& b) { return b.SetByteAt(4, 1); },
         "ByteBuffer::SetByteAt Index zu hoch (4 > 4)\n"},
        {[](ByteBuffer& b) { return b.SetU16At(3, 1); },
         "ByteBuffer::SetU16At Index zu hoch (3 > 4)\n"},
        {[](ByteBuffer& b) { return b.SetU16NetworkOrderAt(3, 1); },
         "ByteBuffer::SetU16At Index zu hoch (3 > 4)\n"},
        {[](ByteBuffer& b) { return b.SetU32At(1, 1); },
         "ByteBuffer::SetU32At Index zu hoch (1 > 4)\n"},
        {[](ByteBuffer& b) { return b.ByteAt(4); }, "ByteBuffer::ByteAt Index zu hoch (4 > 4)\n"},
        {[](ByteBuffer& b) { return b.U16At(3); }, "ByteBuffer::U16At Index zu hoch (3 > 4)\n"},
        {[](ByteBuffer& b) { return b.U16NetworkOrderAt(3); },
         "ByteBuffer::U16NetworkOrderAt Index zu hoch (3 > 4)\n"},
        {[](ByteBuffer& b) { return b.U32At(1); }, "ByteBuffer::U32At Index zu hoch (1 > 4)\n"},
        {[](ByteBuffer& b) { return b.U32NetworkOrderAt(1); },
         "ByteBuffer::U32At Index zu hoch (1 > 4)\n"},
        {[](ByteBuffer& b) { return b.U64At(0); }, "ByteBuffer::U64At Index zu hoch (0 > 4)\n"},
        {[](ByteBuffer& b) { return b.U32At(0xFFFFFFFF); },
         "ByteBuffer::U32At Index zu hoch (-1 > 4)\n"},
    };
    for (const Case& c : cases) {
        NRV::DebugCapture capture;
        ByteBuffer b = Bytes({0xAA, 0xBB, 0xCC, 0xDD});
        // Setters return false and getters 0; both compare equal to 0u through the uint64 return.
        EXPECT_EQ(c.op(b), 0u) << c.message;
        EXPECT_EQ(b.ToHexString(), "AABBCCDD") << c.message;
        ASSERT_EQ(capture.Messages().size(), 1u) << c.message;
        EXPECT_EQ(capture.Messages()[0], c.message);
    }
}

TEST(ByteBufferTest, AccessEndingOnTheLastByteIsInside) {
    NRV::DebugCapture capture;
    ByteBuffer b = Bytes({0, 0, 0, 0});
    EXPECT_TRUE(b.SetU32At(0, 0x11223344));
    // SetU32At(0) ends exactly on byte 3. The little-endian 11223344 lands as 44 33 22 11, then
    // the network-order write at 2 puts AB before CD over the last two bytes.
    EXPECT_TRUE(b.SetU16NetworkOrderAt(2, 0xABCD));
    EXPECT_EQ(b.ToHexString(), "4433ABCD");
    EXPECT_EQ(b.DataAt(3), b.Data() + 3);
    // One past the end gives null rather than an end pointer, yet no message is written.
    EXPECT_EQ(b.DataAt(4), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(ByteBufferTest, FindAndSubBuffer) {
    ByteBuffer b = Bytes({1, 2, 3, 2, 3});
    EXPECT_EQ(b.FindByte(2), 1);
    // The second argument is a start index, so starting at 2 skips the first 2. Starting at the
    // size, 5, finds nothing.
    EXPECT_EQ(b.FindByte(2, 2), 3);
    EXPECT_EQ(b.FindByte(9), -1);
    EXPECT_EQ(b.FindByte(1, 5), -1);
    EXPECT_EQ(b.Find(Bytes({2, 3})), 1);
    EXPECT_EQ(b.Find(Bytes({3, 1})), -1);
    // A needle longer than the buffer is not found.
    EXPECT_EQ(b.Find(Bytes({1, 2, 3, 2, 3, 4})), -1);
    // SubBuffer(start) takes the rest, and SubBuffer(start, length) takes that many bytes. A range
    // reaching past the end, even by a length that would wrap, gives an empty buffer rather than a
    // shorter one.
    EXPECT_EQ(b.SubBuffer(3).ToHexString(), "0203");
    EXPECT_TRUE(b.SubBuffer(5).Empty());
    EXPECT_EQ(b.SubBuffer(1, 2).ToHexString(), "0203");
    EXPECT_TRUE(b.SubBuffer(4, 2).Empty());
    EXPECT_TRUE(b.SubBuffer(1, 0xFFFFFFFF).Empty());
    EXPECT_EQ((Bytes({1}) + Bytes({2})).ToHexString(), "0102");
}

TEST(ByteBufferTest, HexTextConversion) {
    ByteBuffer b = Bytes({0x00, 0xAB, 0x7F, 0xF0});
    EXPECT_EQ(b.ToHexString(), "00AB7FF0");
    EXPECT_EQ(b.ToHexString(1, 2), "AB7F");
    // The count is clipped at the end: from 2 with 100 gives the last two bytes, and a start equal
    // to the size gives an empty string.
    EXPECT_EQ(b.ToHexString(2, 100), "7FF0");
    EXPECT_EQ(b.ToHexString(4), "");

    ByteBuffer parsed;
    // FromHexString appends to what is already there, accepts either case and prints back in
    // uppercase.
    EXPECT_TRUE(parsed.FromHexString("00aBcd"));
    EXPECT_TRUE(parsed.FromHexString("Ff"));
    EXPECT_EQ(parsed.ToHexString(), "00ABCDFF");
    // An odd length, a non-hex digit, a 0x prefix and a leading blank are each rejected, and the
    // earlier content stays as it was.
    for (const char* bad : {"ABC", "0G", "0x12", " 1"}) {
        ByteBuffer x = Bytes({1});
        EXPECT_FALSE(x.FromHexString(bad)) << bad;
        EXPECT_EQ(x.ToHexString(), "01") << bad;
    }
    // The string_view constructor parses hex, so four digits make two bytes.
    EXPECT_EQ(ByteBuffer(std::string_view("0102")).Size(), 2u);
}

TEST(ByteBufferTest, OrderingPutsEmptyFirstThenShorterThenBytes) {
    ByteBuffer empty;
    EXPECT_LT(empty, Bytes({0}));
    // Length decides first, whatever the content: FF is less than 00 00. Equal lengths then
    // compare byte by byte.
    EXPECT_LT(Bytes({0xFF}), Bytes({0, 0}));
    EXPECT_LT(Bytes({1, 2}), Bytes({1, 3}));
    EXPECT_EQ(Bytes({1, 2}), Bytes({1, 2}));
    EXPECT_NE(Bytes({1, 2}), Bytes({1, 3}));
    // A strict ordering: sorting and map keys stay sound with empty buffers.
    EXPECT_FALSE(empty < ByteBuffer());
    EXPECT_EQ(empty, ByteBuffer());
}

} // namespace
