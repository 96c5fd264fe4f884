/*
 * Tests the operations that IIOStream builds on ReadBlock and WriteBlock, using StringStream,
 * which implements only those two. Covered are little-endian typed reads and writes, line reading
 * and writing with their CR LF rules, zero-terminated strings and strings with a 32-bit length
 * prefix. Each typed read signals a shortfall by returning zero and setting EndOfData. A length
 * claim larger than the bytes present yields only what arrived, without reserving the claimed
 * size.
 */
#include "util/IIOStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using NRV::IO::IIOStream;

namespace {

// The smallest stream: bytes in a string, no size or position, so every
// typed operation runs on the interface's own code and length-prefixed reads
// cannot lean on a known size.
class StringStream : public IIOStream {
public:
    explicit StringStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    std::uint32_t ReadBlock(void* buffer, std::uint32_t count) override {
        // The min caps the copy at the unread bytes; read_ never exceeds the size, so the
        // subtraction cannot wrap.
        std::size_t n = std::min<std::size_t>(count, bytes_.size() - read_);
        std::memcpy(buffer, bytes_.data() + read_, n);
        read_ += n;
        // endOfData_ is inherited from IIOStream; each read sets or clears it, so a full read
        // after a short one clears the flag.
        endOfData_ = n < count;
        return std::uint32_t(n);
    }
    // Writes always append to the end, whatever has been read.
    std::uint32_t WriteBlock(const void* data, std::uint32_t count) override {
        bytes_.append(static_cast<const char*>(data), count);
        return count;
    }
    const std::string& Bytes() const { return bytes_; }
    // Rest is the unread tail, which lets the tests check how many bytes a read consumed.
    std::string Rest() const { return bytes_.substr(read_); }

private:
    std::string bytes_;
    std::size_t read_ = 0;
};

std::string U32(std::uint32_t v) {
    // The value's bytes are copied in host order, which matches the little-endian length prefix on
    // a little-endian host.
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

TEST(IIOStreamTest, TypedReadsAreLittleEndian) {
    StringStream s(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\xFE\xFF\xFF\xFF", 12));
    // The first byte is the least significant, so 01 02 reads as 0x0201.
    EXPECT_EQ(s.ReadU16(), 0x0201);
    EXPECT_EQ(s.ReadU8(), 0x03);
    EXPECT_EQ(s.ReadU8(), 0x04);
    EXPECT_EQ(s.ReadU32(), 0x08070605u);
    // FE FF FF FF is -2 in two's complement.
    EXPECT_EQ(s.ReadI32(), -2);
    EXPECT_FALSE(s.EndOfData());
}

TEST(IIOStreamTest, TypedReadAtEndOfDataReturnsZeroAndSetsTheFlag) {
    StringStream s("\x01\x02\x03");
    // Only 3 of the 4 bytes exist, so the result is 0, not a partial value.
    EXPECT_EQ(s.ReadU32(), 0u);
    EXPECT_TRUE(s.EndOfData());
}

TEST(IIOStreamTest, TypedWritesRoundTrip) {
    StringStream s;
    EXPECT_EQ(s.WriteU8(0xAB), 1u);
    EXPECT_EQ(s.WriteU16(0x1234), 2u);
    EXPECT_EQ(s.WriteU32(0xDEADBEEF), 4u);
    EXPECT_EQ(s.WriteU64(0x0102030405060708ull), 8u);
    EXPECT_EQ(s.WriteLong(-7), 4u);
    EXPECT_EQ(s.WriteF32(1.5f), 4u);
    StringStream r(s.Bytes());
    EXPECT_EQ(r.ReadU8(), 0xAB);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadU64(), 0x0102030405060708ull);
    EXPECT_EQ(r.ReadLong(), -7);
    EXPECT_EQ(r.ReadF32(), 1.5f);
    // The first three bytes show the U16 value stored low byte first, as 34 12 after AB.
    EXPECT_EQ(s.Bytes().substr(0, 3), "\xAB\x34\x12");
}

TEST(IIOStreamTest, WrittenLayoutsOfLinesAndStrings) {
    struct Case {
        std::function<std::uint32_t(IIOStream&)> write;
        std::string bytes;
    };
    // The expected bytes encode these layouts: WriteLine appends CR LF, and a null pointer writes
    // only the line end. WriteString and WriteAString put a 32-bit length before the bytes.
    // WriteWString counts UTF-16 units and writes each as two bytes, low byte first. WriteZString
    // adds a zero byte at the end.
    const Case cases[] = {
        {[](IIOStream& s) { return s.WriteLine(std::string("abc")); }, "abc\r\n"},
        {[](IIOStream& s) { return s.WriteLine("abc"); }, "abc\r\n"},
        {[](IIOStream& s) { return s.WriteLine(static_cast<const char*>(nullptr)); }, "\r\n"},
        {[](IIOStream& s) { return s.WriteString("abc"); }, std::string("\x03\0\0\0abc", 7)},
        {[](IIOStream& s) { return s.WriteAString(""); }, std::string(4, '\0')},
        {[](IIOStream& s) { return s.WriteWString(u"ab"); }, std::string("\x02\0\0\0a\0b\0", 8)},
        {[](IIOStream& s) { return s.WriteZString("ab"); }, std::string("ab\0", 3)},
    };
    for (const Case& c : cases) {
        StringStream s;
        EXPECT_EQ(c.write(s), c.bytes.size()) << c.bytes;
        EXPECT_EQ(s.Bytes(), c.bytes);
    }
}

TEST(IIOStreamTest, ReadLineEndsAtLineFeedAndKeepsLoneCarriageReturns) {
    struct Case {
        std::string input;
        std::string line;
        bool result;
    };
    // ReadLine stops at LF and drops only a CR just before it or at the very end of the input; a
    // CR elsewhere in the line is kept. Empty input returns false and empties the line.
    const Case cases[] = {
        {"abc\r\nx", "abc", true}, {"ab\rc\n", "ab\rc", true}, {"ab\r\r\n", "ab\r", true},
        {"\nx", "", true},         {"abc", "abc", true},       {"ab\r", "ab", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        StringStream s(c.input);
        std::string line = "old";
        EXPECT_EQ(s.ReadLine(line), c.result) << c.input;
        EXPECT_EQ(line, c.line) << c.input;
    }
}

TEST(IIOStreamTest, ReadLineWDropsEveryCarriageReturn) {
    // ReadLineW drops a CR even in the middle of a line, so a CR b gives ab.
    StringStream s(std::string("a\0\r\0b\0\n\0c\0", 10));
    std::u16string line;
    EXPECT_TRUE(s.ReadLineW(line));
    EXPECT_EQ(line, u"ab");
    EXPECT_TRUE(s.ReadLineW(line));
    EXPECT_EQ(line, u"c");
    EXPECT_FALSE(s.ReadLineW(line));
}

TEST(IIOStreamTest, ReadLineIntoBufferStopsWhenFull) {
    StringStream s("ab\rcdef\ng");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A capacity of 4 holds three characters plus the terminator, and the CR is dropped, so the
    // first call gives abc. The next call continues with def, the following LF then yields an
    // empty line, and capacity 0 returns false.
    EXPECT_TRUE(s.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(s.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "def");
    EXPECT_TRUE(s.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(s.ReadLine(buffer, 4));
    EXPECT_STREQ(buffer, "g");
    EXPECT_FALSE(s.ReadLine(buffer, 0));
}

TEST(IIOStreamTest, ReadZStringDropsTheByteThatNoLongerFits) {
    struct Case {
        std::string input;
        std::uint32_t capacity;
        const char* text;
        std::uint32_t result;
        std::string rest;
    };
    // The result is the stored length plus one. Reading stops at a zero byte or after one byte
    // that no longer fits, and that byte is consumed and dropped: abcdef with capacity 4 stores
    // abc, consumes d and leaves ef. Capacity 0 reads nothing and leaves the buffer as it was.
    const Case cases[] = {
        {std::string("abcdef\0", 7), 4, "abc", 4, std::string("ef\0", 3)},
        {std::string("abc\0d", 5), 4, "abc", 4, "d"},
        {std::string("ab\0cd", 5), 4, "ab", 3, "cd"},
        {"ab", 10, "ab", 3, ""},
        {"abc", 1, "", 1, "bc"},
        {"abc", 0, "?", 0, "abc"},
    };
    for (const Case& c : cases) {
        StringStream s(c.input);
        char buffer[16] = "?";
        EXPECT_EQ(s.ReadZString(buffer, c.capacity), c.result) << c.input;
        EXPECT_STREQ(buffer, c.text) << c.input;
        EXPECT_EQ(s.Rest(), c.rest) << c.input;
    }
}

TEST(IIOStreamTest, LengthPrefixedStringsRoundTrip) {
    StringStream s;
    s.WriteString("hello");
    s.WriteWString(u"h\u00E9\u4E2D");
    s.WriteString("");
    StringStream r(s.Bytes());
    EXPECT_EQ(r.ReadString(), "hello");
    std::u16string wide;
    // The count is in UTF-16 units, so the three characters give 3, including the non-ASCII ones.
    EXPECT_EQ(r.ReadWString(wide), 3u);
    EXPECT_EQ(wide, u"h\u00E9\u4E2D");
    EXPECT_EQ(r.ReadAString(), "");
    // Reading the empty string consumes its zero length prefix exactly, so no read has fallen
    // short.
    EXPECT_FALSE(r.EndOfData());
}

TEST(IIOStreamTest, ShortStringReturnsWhatArrivedWithoutReservingTheClaim) {
    StringStream s(U32(0xFFFFFFFF) + "abc");
    std::string text;
    // The prefix claims 0xFFFFFFFF bytes but only 3 follow; all 3 are returned, and the string's
    // capacity stays small.
    EXPECT_EQ(s.ReadString(text), 3u);
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(s.EndOfData());
    EXPECT_LT(text.capacity(), 1u << 20);

    StringStream w(U32(0x7FFFFFFF) + std::string("a\0b", 3));
    std::u16string wide;
    // The wide claim is 0x7FFFFFFF units; the 3 bytes hold one whole unit and a stray byte, so one
    // unit is returned.
    EXPECT_EQ(w.ReadWString(wide), 1u);
    EXPECT_EQ(wide, u"a");
    EXPECT_TRUE(w.EndOfData());
    EXPECT_LT(wide.capacity(), 1u << 20);
}

TEST(IIOStreamTest, StringWithoutItsLengthReadsNothing) {
    StringStream s("\x05\x00");
    std::string text = "old";
    // Only 2 of the 4 length bytes exist, so nothing is read and the old text is cleared.
    EXPECT_EQ(s.ReadString(text), 0u);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(s.EndOfData());
}

} // namespace
