/*
 * Passes the GUI's text requests to the named table of the database, looking it up on every call.
 * An empty name or a missing table gives empty texts, and a language change is then ignored.
 */
#include "framework/TableTextSource.h"

#include "framework/Table.h"

namespace NRV::Gamebase {

TableTextSource::TableTextSource(Database::Database& database, std::string tableName)
    : database_(database), tableName_(std::move(tableName)) {}

Database::Table* TableTextSource::Table() const {
    return tableName_.empty() ? nullptr : database_.GetTable(tableName_);
}

std::string TableTextSource::GetText(std::int32_t id) {
    Database::Table* table = Table();
    return table != nullptr ? table->GetText(id) : std::string();
}

void TableTextSource::SetLanguage(std::int32_t language) {
    if (Database::Table* table = Table()) {
        table->SetCurrentLanguage(std::uint32_t(language));
    }
}

} // namespace NRV::Gamebase
