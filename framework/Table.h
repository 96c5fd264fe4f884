#pragma once

// A table of translatable texts, addressed by number, in one or more
// languages (see Database.h). Two kinds exist: SimpleTable (kind 0), whose
// numbers are positions in a list, and KeyTable (kind 1), whose numbers are
// looked up as decimal keys.
//
// A language argument of 0 means the table's current language. Every table
// reads and writes its own part of a table database file; Load refuses data
// whose counts or lengths the remaining bytes cannot back, before anything
// is allocated, and leaves the table empty then.

#include <cstdint>
#include <string>

namespace NRV::IO {
class IIOStream;
}

namespace NRV::Database {

class Table {
public:
    virtual ~Table() = default;

    // Texts (SimpleTable) or keys (KeyTable) in the current language.
    virtual std::uint32_t Count() const = 0;
    virtual void SetText(std::int32_t number, const std::string& text,
                         std::uint32_t language = 0) = 0;
    virtual std::string GetText(std::int32_t number, std::uint32_t language = 0) const = 0;
    virtual bool IsValid(std::int32_t number) const = 0;
    virtual void InsertText(std::int32_t number, const std::string& text) = 0;
    virtual void RemoveText(std::int32_t number) = 0;
    // False (table left empty) for data that is cut short or cannot be
    // backed; an unknown format number gives an empty table and true.
    virtual bool Load(IO::IIOStream& stream) = 0;
    virtual void Save(IO::IIOStream& stream) const = 0;
    virtual std::uint32_t LanguageCount() const = 0;
    // The id at that position in ascending order; 0 out of range.
    virtual std::uint32_t LanguageAt(std::uint32_t index) const = 0;
    // Only when from exists and to does not.
    virtual bool RenameLanguage(std::uint32_t from, std::uint32_t to) = 0;
    // False when newId exists. Otherwise the new language copies the source
    // language, or the first language when the source does not exist.
    virtual bool AddLanguage(std::uint32_t newId, std::uint32_t sourceId) = 0;
    virtual void RemoveLanguage(std::uint32_t id) = 0;
    virtual bool HasLanguage(std::uint32_t id) const = 0;
    // 0 for SimpleTable, 1 for KeyTable.
    virtual std::uint32_t Kind() const = 0;

    std::uint32_t CurrentLanguage() const { return language_; }
    void SetCurrentLanguage(std::uint32_t language) { language_ = language; }

protected:
    std::uint32_t Resolve(std::uint32_t language) const {
        return language == 0 ? language_ : language;
    }

    std::uint32_t language_ = 0;
};

} // namespace NRV::Database
