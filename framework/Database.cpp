/*
 * Reads and writes the table database's stream format and keeps the named tables in a name-ordered
 * map that owns them. Load checks the magic and reads the version and language through a
 * TableReader. LoadTables then builds each table by kind or by version and hands it to SetTable,
 * and any failure after the header clears the map again. Save writes the same layout at the
 * current version. Lookups by pointer scan the map through Find, which RemoveTable and RenameTable
 * share.
 */
#include "framework/Database.h"

#include "framework/KeyTable.h"
#include "framework/SimpleTable.h"
#include "framework/TableReader.h"
#include "platform/DebugOutput.h"
#include "util/IIOStream.h"

#include <iterator>

namespace NRV::Database {

namespace {

// Every stored table has at least a name (its length field) and one more
// number (kind, format or text count).
constexpr std::uint64_t MIN_TABLE_BYTES = 8;

} // namespace

bool Database::Load(IO::IIOStream& stream) {
    // Clearing first means every failing path below returns with no tables.
    Clear();
    std::uint32_t magic = stream.ReadU32();
    if (magic != MAGIC) {
        stream.Close();
        NRV::DebugPrint("Database::Load Missing Magic Number (Read %x)", magic);
        return false;
    }
    TableReader reader(stream);
    std::uint32_t version = 0;
    // The short-circuit reads language_ only for version 2 and up; a cut-off header fails before
    // any table is read.
    if (!reader.ReadU32(version) || (version >= 2 && !reader.ReadU32(language_))) {
        stream.Close();
        NRV::DebugPrint("Database::Load Data ends in the header");
        return false;
    }
    // Version 0 stores no tables, so it succeeds without reading further; versions above 4 are
    // read as version 4.
    bool ok = version == 0 || LoadTables(stream, version);
    stream.Close();
    // LoadTables may have stored some tables before it failed, so the map is emptied again.
    if (!ok) {
        Clear();
    }
    return ok;
}

bool Database::LoadTables(IO::IIOStream& stream, std::uint32_t version) {
    TableReader reader(stream);
    std::uint32_t count = 0;
    // The count is checked against at least MIN_TABLE_BYTES per table before any table is built,
    // so a damaged count fails here rather than deep inside the loop.
    if (!reader.ReadU32(count) || !reader.CanHold(count, MIN_TABLE_BYTES)) {
        NRV::DebugPrint("Database::Load %u tables do not fit the data", count);
        return false;
    }
    // Reused for every table; ReadText overwrites it each time.
    std::string name;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t kind = 0;
        if (version >= 4 && !reader.ReadU32(kind)) {
            NRV::DebugPrint("Database::Load Data ends at table %u", i);
            return false;
        }
        if (!reader.ReadText(name)) {
            NRV::DebugPrint("Database::Load Data ends at table %u", i);
            return false;
        }
        // Stays null for an unknown kind; loaded is then true and the table is skipped, since such
        // an entry has no further data.
        std::unique_ptr<Table> table;
        bool loaded = true;
        if (version >= 4) {
            if (kind == 0) {
                table = std::make_unique<SimpleTable>();
            } else if (kind == 1) {
                table = std::make_unique<KeyTable>();
            }
            loaded = !table || table->Load(stream);
        } else {
            auto simple = std::make_unique<SimpleTable>();
            // Before version 4 every table is a SimpleTable: version 3 uses the current format,
            // versions 1 and 2 the old one.
            loaded = version == 3 ? simple->Load(stream) : simple->LoadOldFormat(stream);
            table = std::move(simple);
        }
        if (!loaded) {
            NRV::DebugPrint("Database::Load Table %s is damaged", name.c_str());
            return false;
        }
        if (table) {
            // A name that appears twice keeps only the later table; SetTable destroys the earlier
            // one.
            SetTable(name, std::move(table));
        }
    }
    return true;
}

void Database::Save(IO::IIOStream& stream) const {
    // Always writes VERSION, whatever version was loaded; the map's order makes the tables come
    // out sorted by name.
    stream.WriteU32(MAGIC);
    stream.WriteU32(VERSION);
    stream.WriteU32(language_);
    stream.WriteU32(static_cast<std::uint32_t>(tables_.size()));
    for (const auto& [name, table] : tables_) {
        stream.WriteU32(table->Kind());
        stream.WriteString(name);
        table->Save(stream);
    }
}

Table* Database::GetTable(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

Table* Database::TableAt(std::size_t index) const {
    // std::next walks the map node by node, so positional access costs time linear in index.
    return index < tables_.size() ? std::next(tables_.begin(), index)->second.get() : nullptr;
}

std::string Database::TableNameAt(std::size_t index) const {
    return index < tables_.size() ? std::next(tables_.begin(), index)->first : std::string();
}

void Database::TableNames(std::vector<std::string>& names) const {
    for (const auto& [name, table] : tables_) {
        names.push_back(name);
    }
}

// Because a null table is never stored, every table in the map is non-null, which Find and
// SetLanguage rely on.
void Database::SetTable(const std::string& name, std::unique_ptr<Table> table) {
    if (!table) {
        tables_.erase(name);
        return;
    }
    tables_[name] = std::move(table);
}

// Linear scan by pointer identity; returns end when the table is not owned here.
std::map<std::string, std::unique_ptr<Table>>::const_iterator
Database::Find(const Table* table) const {
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->second.get() == table) {
            return it;
        }
    }
    return tables_.end();
}

bool Database::RemoveTable(Table* table) {
    auto it = Find(table);
    if (it == tables_.end()) {
        return false;
    }
    tables_.erase(it);
    return true;
}

bool Database::RenameTable(Table* table, const std::string& newName) {
    // The name is checked before the table, so renaming a table to its own current name fails as
    // taken.
    if (tables_.contains(newName)) {
        NRV::DebugPrint("Database::RenameTable denied, target name already used");
        return false;
    }
    auto it = Find(table);
    if (it == tables_.end()) {
        NRV::DebugPrint("Database::RenameTable Table not in this database");
        return false;
    }
    // Extracting and reinserting the node keeps the same unique_ptr, so the caller's Table pointer
    // stays valid under the new key.
    auto node = tables_.extract(it);
    node.key() = newName;
    tables_.insert(std::move(node));
    return true;
}

void Database::SetLanguage(std::uint32_t language) {
    language_ = language;
    // Load stores language_ without calling this, so the tables' current languages change only
    // here.
    for (auto& [name, table] : tables_) {
        table->SetCurrentLanguage(language);
    }
}

} // namespace NRV::Database
