/*
 * Checks SimpleTable, a list of numbered texts kept once per language. Adding, inserting and
 * removing keep every language at the same count, so a number names the matching entry in each. In
 * GetText and SetText, language 0 means the current language; Count and IsValid look at the
 * current language only. Save writes a count-prefixed binary form. Load refuses data too short for
 * the counts it declares, and LoadOldFormat reads an older single-language list.
 */
#include "framework/SimpleTable.h"

#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Database::SimpleTable;
using NRV::IO::ByteBuffer;
using NRV::IO::MemoryStream;

// Languages 1 (texts a, b, c) and 7 (texts A, B, C); current language 1.
class SimpleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.AddLanguage(1, 0));
        table.SetCurrentLanguage(1);
        for (const char* text : {"a", "b", "c"}) {
            // Count() grows with each call, so each SetText appends at the end, giving texts 0, 1
            // and 2.
            table.SetText(static_cast<std::int32_t>(table.Count()), text);
        }
        ASSERT_TRUE(table.AddLanguage(7, 1));
        for (int i = 0; i < 3; ++i) {
            table.SetText(i, std::string(1, static_cast<char>('A' + i)), 7);
        }
    }

    // Joins every text of one language with a trailing comma, so empty texts still show as ",,"
    // and the count can be read off.
    std::string Texts(std::uint32_t language) const {
        std::string out;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(table.Count()); ++i) {
            out += table.GetText(i, language) + ",";
        }
        return out;
    }

    SimpleTable table;
};

TEST_F(SimpleTableTest, LooksUpTextsByNumberAndLanguage) {
    EXPECT_EQ(table.Kind(), 0u);
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(Texts(0), "a,b,c,");
    EXPECT_EQ(Texts(7), "A,B,C,");
    table.SetCurrentLanguage(7);
    EXPECT_EQ(table.GetText(1, 0), "B");
    // An unknown current language gives a count of 0, so even index 0 is invalid.
    table.SetCurrentLanguage(9);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.IsValid(0));
}

TEST_F(SimpleTableTest, UnknownNumbersAndLanguagesReadAsInvalidIndex) {
    // Numbers past either end and an unknown language (3) all read back as a message naming the
    // number asked for.
    EXPECT_EQ(table.GetText(5, 0), "Invalid Index (5)");
    EXPECT_EQ(table.GetText(-1, 0), "Invalid Index (-1)");
    EXPECT_EQ(table.GetText(0, 3), "Invalid Index (0)");
    EXPECT_TRUE(table.IsValid(2));
    EXPECT_FALSE(table.IsValid(3));
    EXPECT_FALSE(table.IsValid(-1));
}

TEST_F(SimpleTableTest, SetTextAppendsOnlyAtTheEnd) {
    // SetText adds a text only when the number equals Count(): 5 lies past the end and language 3
    // does not exist, so both calls change nothing. Appending at 3 in language 7 also gives
    // language 1 that text, keeping the counts equal.
    table.SetText(5, "far", 0);
    table.SetText(0, "x", 3);
    EXPECT_EQ(Texts(0), "a,b,c,");
    table.SetText(3, "d", 7);
    EXPECT_EQ(Texts(1), "a,b,c,d,");
    EXPECT_EQ(Texts(7), "A,B,C,d,");
}

TEST_F(SimpleTableTest, InsertAndRemoveKeepLanguagesAligned) {
    // Inserting at 1 in the current language puts an empty text at 1 in language 7. Below, 9 lies
    // past the end and is ignored, while 4, equal to the count, appends.
    table.InsertText(1, "new");
    EXPECT_EQ(Texts(1), "a,new,b,c,");
    EXPECT_EQ(Texts(7), "A,,B,C,");
    table.InsertText(9, "ignored");
    table.InsertText(4, "end");
    EXPECT_EQ(Texts(7), "A,,B,C,,");
    // Removal drops the number from every language; -1 and 40 are out of range and change nothing.
    table.RemoveText(0);
    EXPECT_EQ(Texts(1), "new,b,c,end,");
    EXPECT_EQ(Texts(7), ",B,C,,");
    table.RemoveText(-1);
    table.RemoveText(40);
    EXPECT_EQ(table.Count(), 4u);
}

TEST_F(SimpleTableTest, ManagesLanguages) {
    EXPECT_EQ(table.LanguageCount(), 2u);
    EXPECT_EQ(table.LanguageAt(1), 7u);
    // Positions past the last language read as 0.
    EXPECT_EQ(table.LanguageAt(2), 0u);
    EXPECT_FALSE(table.AddLanguage(7, 1));
    EXPECT_TRUE(table.AddLanguage(3, 99)); // missing source: the first language
    EXPECT_EQ(Texts(3), "a,b,c,");
    // Renaming fails when the new id is already taken (7) or the old one is missing (4).
    EXPECT_FALSE(table.RenameLanguage(3, 7));
    EXPECT_FALSE(table.RenameLanguage(4, 5));
    EXPECT_TRUE(table.RenameLanguage(3, 4));
    EXPECT_FALSE(table.HasLanguage(3));
    EXPECT_TRUE(table.HasLanguage(4));
    table.RemoveLanguage(4);
    EXPECT_EQ(table.LanguageCount(), 2u);

    SimpleTable empty;
    // A table with no languages accepts a missing source too.
    EXPECT_TRUE(empty.AddLanguage(2, 1));
    EXPECT_EQ(empty.LanguageCount(), 1u);
}

TEST_F(SimpleTableTest, SaveAndLoadRoundTrip) {
    ByteBuffer data;
    MemoryStream out(data, NRV::IO::STREAM_WRITE);
    table.Save(out);
    // format, languages, count, then id and three texts per language
    EXPECT_EQ(data.U32At(0), 1u);
    EXPECT_EQ(data.U32At(4), 2u);
    EXPECT_EQ(data.U32At(8), 3u);
    EXPECT_EQ(data.U32At(12), 1u);
    // Each one-letter text takes 5 bytes, so 12 header bytes + 2 languages × (4-byte id + 3 × 5) =
    // 50 bytes.
    EXPECT_EQ(data.Size(), 12u + 2 * (4 + 3 * 5));

    SimpleTable loaded;
    MemoryStream in(data);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.CurrentLanguage(), 1u);
    EXPECT_EQ(loaded.GetText(2, 7), "C");
    EXPECT_EQ(loaded.GetText(0, 0), "a");
}

// Each case is a list of 32-bit words. A failed load must log a message, and no case may leave a
// language behind.
TEST(SimpleTableLoadTest, RefusesDataThatCannotBackItsCounts) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> words;
        bool result;
    };
    // An unknown format (2) is not an error: Load returns true but reads nothing. The other cases
    // declare more than the bytes can hold: 0xFFFFFFFF languages, 0x40000000 texts or a
    // 0xFFFFFF00-byte text. {1,1,0} promises one language but ends before its id.
    const std::vector<Case> cases = {
        {"unknown format", {2, 1, 1}, true},
        {"empty", {}, false},
        {"languages beyond the data", {1, 0xFFFFFFFF, 0}, false},
        {"texts beyond the data", {1, 1, 0x40000000, 0}, false},
        {"text longer than the data", {1, 1, 1, 5, 0xFFFFFF00}, false},
        {"cut in the language id", {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        ByteBuffer data;
        for (std::uint32_t word : c.words) {
            data.AppendU32(word);
        }
        NRV::DebugCapture capture;
        SimpleTable table;
        MemoryStream in(data);
        EXPECT_EQ(table.Load(in), c.result) << c.what;
        EXPECT_EQ(table.LanguageCount(), 0u) << c.what;
        if (!c.result) {
            EXPECT_FALSE(capture.Messages().empty()) << c.what;
        }
    }
}

TEST(SimpleTableLoadTest, OldFormatFillsLanguageZeroAndDropsSecondTexts) {
    ByteBuffer data;
    // The old form is a count of 2, then two strings per entry; only the first string of each pair
    // is kept, in language 0.
    data.AppendU32(2);
    for (const char* text : {"a", "x", "b", "y"}) {
        data.AppendString(text);
    }
    SimpleTable table;
    MemoryStream in(data);
    ASSERT_TRUE(table.LoadOldFormat(in));
    EXPECT_EQ(table.LanguageCount(), 1u);
    EXPECT_EQ(table.GetText(0, 0), "a");
    EXPECT_EQ(table.GetText(1, 0), "b");
    EXPECT_EQ(table.Count(), 2u);

    // One byte is shorter than the count word, so loading fails.
    data.Truncate(1);
    MemoryStream cut(data);
    EXPECT_FALSE(table.LoadOldFormat(cut));
}

} // namespace
