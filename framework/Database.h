#pragma once

// The table database: the program's translatable texts in named tables (see
// Table.h), registered as a service and filled from the "Textbase" file.
//
// File format (numbers U32 little-endian, texts length-prefixed): magic
// 0x1234, version, the language id (versions 2 and up), then the tables:
//   - version 4 and up: count, then per table its kind (0 SimpleTable,
//     1 KeyTable), name and the table in its kind's format; an unknown kind
//     has no further data;
//   - versions 1 to 3: count, then per table name and a SimpleTable, in the
//     current format (version 3) or the old one (1 and 2);
//   - version 0: no tables.
// Save always writes version 4, tables in name order.
//
// Loading first destroys every table. A wrong magic closes the stream and
// fails; damaged data (cut short, counts the data cannot back) fails too and
// leaves the database empty. Every failure writes a debug message.
//
// The stored language does not change the tables' current languages when
// loaded; SetLanguage sets every table's.

#include "core/Service.h"
#include "framework/Table.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NRV::IO {
class IIOStream;
}

namespace NRV::Database {

class Database : public NRV::Service::Service {
public:
    static constexpr std::uint32_t MAGIC = 0x1234;
    static constexpr std::uint32_t VERSION = 4;

    bool Load(IO::IIOStream& stream);
    void Save(IO::IIOStream& stream) const;

    // Null when there is no such table.
    Table* GetTable(const std::string& name) const;
    std::size_t TableCount() const { return tables_.size(); }
    // In name order; null or empty out of range.
    Table* TableAt(std::size_t index) const;
    std::string TableNameAt(std::size_t index) const;
    // Appends every name in order.
    void TableNames(std::vector<std::string>& names) const;

    // Replaces (destroys) a table stored under the same name; a null table
    // only removes it.
    void SetTable(const std::string& name, std::unique_ptr<Table> table);
    // Destroys the table; false when it is not in this database.
    bool RemoveTable(Table* table);
    // False, with a debug message, when the new name is taken or the table
    // is not in this database.
    bool RenameTable(Table* table, const std::string& newName);
    void Clear() { tables_.clear(); }

    void SetLanguage(std::uint32_t language);
    std::uint32_t GetLanguage() const { return language_; }

private:
    bool LoadTables(IO::IIOStream& stream, std::uint32_t version);
    std::map<std::string, std::unique_ptr<Table>>::const_iterator Find(const Table* table) const;

    std::map<std::string, std::unique_ptr<Table>> tables_;
    std::uint32_t language_ = 0;
};

} // namespace NRV::Database
