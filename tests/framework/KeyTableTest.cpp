/*
 * Checks KeyTable, which stores texts per language under keys given as decimal numbers. The
 * fixture builds languages 2 and 5; the tests cover lookups, the saved byte layout and loading it
 * back, keeping language 0 when loading into a table with another current language, and refusing
 * data whose counts cannot be backed. A Load that fails leaves the table with no languages and no
 * keys.
 */
#include "framework/KeyTable.h"

#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Database::KeyTable;
using NRV::IO::ByteBuffer;
using NRV::IO::MemoryStream;

// Language 2 holds keys 12 and 40; language 5 holds key 12 only.
class KeyTableTest : public ::testing::Test {
protected:
    // The RemoveText and SetText pair on 40 leaves Count at 2 and language 5's text for 40 empty,
    // as the tests check.
    void SetUp() override {
        ASSERT_TRUE(table.AddLanguage(2, 0));
        table.SetCurrentLanguage(2);
        table.SetText(12, "twelve");
        table.SetText(40, "forty");
        ASSERT_TRUE(table.AddLanguage(5, 99));
        table.SetText(12, "zwoelf", 5);
        table.SetKeyText("40", "", 5);
        table.RemoveText(40);
        table.SetText(40, "forty");
    }

    KeyTable table;
};

TEST_F(KeyTableTest, LooksUpNumbersAsDecimalKeys) {
    EXPECT_EQ(table.Kind(), 1u);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.GetText(12, 0), "twelve");
    EXPECT_EQ(table.GetText(12, 5), "zwoelf");
    EXPECT_EQ(table.GetText(40, 5), "");
    EXPECT_EQ(table.GetText(13, 0), "");
    // Language 9 does not exist, so reads give "" and writing key 7 to it creates no valid key.
    EXPECT_EQ(table.GetText(12, 9), "");
    EXPECT_TRUE(table.IsValid(40));
    EXPECT_FALSE(table.IsValid(13));
    table.SetText(7, "missing language", 9);
    EXPECT_FALSE(table.IsValid(7));
}

TEST_F(KeyTableTest, SaveWritesEveryKeyForEveryLanguageAndLoadsBack) {
    ByteBuffer data;
    MemoryStream out(data, NRV::IO::STREAM_WRITE);
    // Saved as three four-byte header words, then for each language a four-byte word followed by
    // one length-prefixed key and text per key, each a four-byte length plus its bytes, for 77
    // bytes in all here.
    table.Save(out);
    EXPECT_EQ(data.U32At(0), 256u);
    EXPECT_EQ(data.U32At(4), 2u);
    EXPECT_EQ(data.U32At(8), 2u);
    // language 2: "12" "twelve" "40" "forty"; language 5: "12" "zwoelf" "40" ""
    EXPECT_EQ(data.Size(), 12u + 4 + (4 + 2) + (4 + 6) + (4 + 2) + (4 + 5) + 4 + (4 + 2) + (4 + 6) +
                               (4 + 2) + 4);

    KeyTable loaded;
    MemoryStream in(data);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.CurrentLanguage(), 2u);
    EXPECT_EQ(loaded.GetText(40, 0), "forty");
    EXPECT_EQ(loaded.GetText(12, 5), "zwoelf");
    EXPECT_EQ(loaded.Count(), 2u);
}

TEST(KeyTableLoadTest, KeepsLanguageZeroWhenTheTableLoadedIntoHasAnotherCurrentLanguage) {
    KeyTable saved;
    ASSERT_TRUE(saved.AddLanguage(0, 0));
    ASSERT_TRUE(saved.AddLanguage(1, 0));
    saved.SetKeyText("7", "seven", 0);
    saved.SetKeyText("7", "sieben", 1);
    ByteBuffer data;
    MemoryStream out(data, NRV::IO::STREAM_WRITE);
    saved.Save(out);

    KeyTable loaded;
    // Loading must not let the loading table's current language 1 displace the saved language 0.
    loaded.SetCurrentLanguage(1);
    MemoryStream in(data);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetText(7, 0), "seven");
    EXPECT_EQ(loaded.GetText(7, 1), "sieben");
}

TEST(KeyTableLoadTest, RefusesDataThatCannotBackItsCounts) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> words;
        bool result;
    };
    // Each case is written as four-byte words; a first word other than 256 loads nothing yet
    // reports success, while truncated data or counts and lengths larger than the remaining bytes
    // make Load return false.
    const std::vector<Case> cases = {
        {"unknown format", {1, 1, 1}, true},
        {"cut before the format", {}, false},
        {"keys beyond the data", {256, 1, 0x20000000, 3}, false},
        {"key longer than the data", {256, 1, 1, 3, 100, 0}, false},
        {"text missing", {256, 1, 1, 3, 0}, false},
    };
    for (const auto& c : cases) {
        ByteBuffer data;
        for (std::uint32_t word : c.words) {
            data.AppendU32(word);
        }
        KeyTable table;
        MemoryStream in(data);
        EXPECT_EQ(table.Load(in), c.result) << c.what;
        EXPECT_EQ(table.LanguageCount(), 0u) << c.what;
        EXPECT_EQ(table.Count(), 0u) << c.what;
    }
}

} // namespace
