#pragma once

// The GUI's view of one text table of a database: captions by number in the
// table's current language. The table is looked up by name on every call, so
// reloading the database never leaves a dangling table behind; while the
// database has no table of that name every text is empty.
//
// The database is used, not owned, and must outlive this object.

#include "framework/Database.h"
#include "gui/ISettings.h"

#include <string>

namespace NRV::Gamebase {

class TableTextSource : public GUI::ITextSource {
public:
    TableTextSource(Database::Database& database, std::string tableName = {});

    void SetTableName(std::string name) { tableName_ = std::move(name); }
    const std::string& TableName() const { return tableName_; }
    // The table, or null when the database has none of that name.
    Database::Table* Table() const;

    std::string GetText(std::int32_t id) override;
    void SetLanguage(std::int32_t language) override;

private:
    Database::Database& database_;
    std::string tableName_;
};

} // namespace NRV::Gamebase
