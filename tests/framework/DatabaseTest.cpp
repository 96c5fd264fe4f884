/*
 * Tests the text Database's binary format and table management. Files are read at versions 0 to 4,
 * where the header language exists only from version 2 and the table layout changes with the
 * version. Version 4 skips tables of unknown kind and saves with a byte-exact round trip. Damaged
 * files fail, log a message and leave no tables. By name, tables are listed in sorted order,
 * renamed only to unused names, set to one language together, and removed once.
 */
#include "framework/Database.h"

#include "framework/KeyTable.h"
#include "framework/SimpleTable.h"
#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using NRV::Database::Database;
using NRV::Database::KeyTable;
using NRV::Database::SimpleTable;
using NRV::Database::Table;
using NRV::IO::ByteBuffer;
using NRV::IO::MemoryStream;

// The header of a file of that version: magic, version, language (2 and up).
ByteBuffer Header(std::uint32_t version, std::uint32_t language = 3) {
    // Tables follow in each test, starting with their count.
    ByteBuffer data;
    data.AppendU32(Database::MAGIC);
    data.AppendU32(version);
    if (version >= 2) {
        data.AppendU32(language);
    }
    return data;
}

void AppendTexts(ByteBuffer& data, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        data.AppendString(text);
    }
}

class DatabaseTest : public ::testing::Test {
protected:
    bool Load(const ByteBuffer& data) {
        MemoryStream in(data.Data(), data.Size());
        return database.Load(in);
    }

    Database database;
    // Collects the debug output, so tests can check the messages a failed load or rename writes.
    NRV::DebugCapture capture;
};

TEST_F(DatabaseTest, VersionOneAndTwoReadTheOldTableFormat) {
    for (std::uint32_t version : {1u, 2u}) {
        ByteBuffer data = Header(version);
        data.AppendU32(1);
        data.AppendString("Menu");
        data.AppendU32(2);
        AppendTexts(data, {"a", "x", "b", "y"});
        ASSERT_TRUE(Load(data)) << version;
        Table* menu = database.GetTable("Menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Kind(), 0u);
        EXPECT_EQ(menu->GetText(0, 0), "a");
        EXPECT_EQ(menu->GetText(1, 0), "b");
        EXPECT_EQ(menu->Count(), 2u);
        // Version 2 carries the header language 3; version 1 has none and reports 0.
        EXPECT_EQ(database.GetLanguage(), version >= 2 ? 3u : 0u);
    }
}

TEST_F(DatabaseTest, VersionThreeReadsCurrentSimpleTables) {
    ByteBuffer data = Header(3, 9);
    data.AppendU32(1);
    data.AppendString("T");
    for (std::uint32_t word : {1u, 2u, 1u, 4u}) { // format, 2 languages, 1 text, id 4
        data.AppendU32(word);
    }
    data.AppendString("four");
    data.AppendU32(2);
    data.AppendString("two");
    ASSERT_TRUE(Load(data));
    Table* table = database.GetTable("T");
    ASSERT_NE(table, nullptr);
    // The stored language does not reach the tables; they start at the smallest.
    EXPECT_EQ(database.GetLanguage(), 9u);
    EXPECT_EQ(table->CurrentLanguage(), 2u);
    EXPECT_EQ(table->GetText(0, 0), "two");
    EXPECT_EQ(table->GetText(0, 4), "four");
}

TEST_F(DatabaseTest, VersionZeroHasNoTables) {
    database.SetTable("old", std::make_unique<SimpleTable>());
    ByteBuffer data = Header(0);
    // Any tables held before the load are cleared, even though the file has no table data.
    data.AppendU32(5); // not read
    EXPECT_TRUE(Load(data));
    EXPECT_EQ(database.TableCount(), 0u);
}

TEST_F(DatabaseTest, VersionFourSkipsUnknownKindsAndRoundTrips) {
    ByteBuffer data = Header(4, 1);
    data.AppendU32(3);
    data.AppendU32(7); // unknown kind: name only
    data.AppendString("Odd");
    data.AppendU32(1);
    data.AppendString("Keys");
    for (std::uint32_t word : {256u, 1u, 1u, 1u}) {
        data.AppendU32(word);
    }
    AppendTexts(data, {"12", "twelve"});
    data.AppendU32(0);
    data.AppendString("Plain");
    for (std::uint32_t word : {1u, 1u, 1u, 1u}) {
        data.AppendU32(word);
    }
    data.AppendString("first");
    ASSERT_TRUE(Load(data));
    // Three tables are declared, but only the two of known kind remain.
    EXPECT_EQ(database.TableCount(), 2u);
    EXPECT_EQ(database.GetTable("Odd"), nullptr);
    EXPECT_EQ(database.GetTable("Keys")->GetText(12, 0), "twelve");
    EXPECT_EQ(database.GetTable("Plain")->GetText(0, 1), "first");
    // An id with no text gives this message instead of failing.
    EXPECT_EQ(database.GetTable("Plain")->GetText(3, 1), "Invalid Index (3)");

    ByteBuffer saved;
    MemoryStream out(saved, NRV::IO::STREAM_WRITE);
    database.Save(out);
    // The version sits in the word after the magic; a save always writes 4 here, even for a file
    // read at an older version.
    EXPECT_EQ(saved.U32At(4), 4u);
    // The unknown kind is gone; everything else comes back byte for byte.
    Database again;
    MemoryStream in(saved.Data(), saved.Size());
    ASSERT_TRUE(again.Load(in));
    ByteBuffer resaved;
    MemoryStream out2(resaved, NRV::IO::STREAM_WRITE);
    again.Save(out2);
    EXPECT_EQ(resaved, saved);
    EXPECT_EQ(again.GetLanguage(), 1u);
}

TEST_F(DatabaseTest, WrongMagicLeavesTheDatabaseEmpty) {
    database.SetTable("old", std::make_unique<SimpleTable>());
    ByteBuffer data;
    data.AppendU32(0xBEEF);
    EXPECT_FALSE(Load(data));
    EXPECT_EQ(database.TableCount(), 0u);
    EXPECT_TRUE(capture.Contains("Database::Load Missing Magic Number (Read beef)"));
}

TEST_F(DatabaseTest, DamagedFilesFailAndLeaveTheDatabaseEmpty) {
    std::vector<ByteBuffer> files;
    // Four damaged files: a header cut after six bytes, a table count of 0x10000000, a name length
    // of 0x7FFFFFFF, and a version 1 table that declares three entries but holds only two strings.
    files.push_back(Header(4).SubBuffer(0, 6));
    ByteBuffer manyTables = Header(4);
    manyTables.AppendU32(0x10000000);
    files.push_back(manyTables);
    ByteBuffer longName = Header(4);
    longName.AppendU32(1);
    longName.AppendU32(0);
    longName.AppendU32(0x7FFFFFFF);
    longName.AppendU32(0);
    files.push_back(longName);
    ByteBuffer cutTable = Header(1);
    cutTable.AppendU32(1);
    cutTable.AppendString("T");
    cutTable.AppendU32(3);
    AppendTexts(cutTable, {"a", "b"});
    files.push_back(cutTable);
    for (const auto& file : files) {
        // A table is added before each load, to show that a failed load also drops what was there.
        database.SetTable("old", std::make_unique<SimpleTable>());
        capture.Clear();
        EXPECT_FALSE(Load(file)) << file.ToHexString();
        EXPECT_EQ(database.TableCount(), 0u) << file.ToHexString();
        EXPECT_FALSE(capture.Messages().empty());
    }
}

TEST_F(DatabaseTest, ManagesTablesByName) {
    database.SetTable("b", std::make_unique<SimpleTable>());
    database.SetTable("a", std::make_unique<KeyTable>());
    Table* b = database.GetTable("b");
    // Tables are ordered by name, so "a" comes first though it was added second; index 2 is past
    // the end.
    EXPECT_EQ(database.TableAt(0), database.GetTable("a"));
    EXPECT_EQ(database.TableNameAt(1), "b");
    EXPECT_EQ(database.TableAt(2), nullptr);
    EXPECT_EQ(database.TableNameAt(2), "");
    std::vector<std::string> names{"x"};
    database.TableNames(names);
    // TableNames appends, keeping the "x" already in the vector.
    EXPECT_EQ(names, (std::vector<std::string>{"x", "a", "b"}));

    EXPECT_FALSE(database.RenameTable(b, "a"));
    EXPECT_TRUE(capture.Contains("Database::RenameTable denied, target name already used"));
    EXPECT_TRUE(database.RenameTable(b, "c"));
    EXPECT_EQ(database.GetTable("c"), b);
    EXPECT_EQ(database.GetTable("b"), nullptr);

    database.SetLanguage(6);
    // SetLanguage reaches every table, whether simple or keyed.
    EXPECT_EQ(b->CurrentLanguage(), 6u);
    EXPECT_EQ(database.GetTable("a")->CurrentLanguage(), 6u);

    EXPECT_TRUE(database.RemoveTable(b));
    // The table is gone after the first removal, so the second returns false.
    EXPECT_FALSE(database.RemoveTable(b));
    EXPECT_EQ(database.TableCount(), 1u);
    database.Clear();
    EXPECT_EQ(database.TableCount(), 0u);
}

} // namespace
